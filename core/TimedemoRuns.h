#pragma once

// The kept timedemo runs: each run's label and its per-demo results, stored in
// a small text file of the program's own, and exported as CSV.
//
// File format, one record a line, fields separated by tabs, with backslash,
// tab, CR and LF inside a field written as \\, \t, \r and \n:
//   run   <started> <game> <note>
//   demo  <demo name> <map> [<frames> <seconds> <fps> [<min> <avg> <max> <stddev>]]
// A demo line belongs to the run line before it; a demo without figures had no
// result (it failed to load, or the chain stopped before it).
//
// A timed chain that is still playing is kept in a file of the same format
// whose first line is "pid <process id of the game>", so that a run started
// before the program ended (Play & Exit) is read on its next start.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/TimedemoCapture.h"

namespace kv {

// The files of timed runs in the program's own folder: the kept runs, the
// chain still playing, and the game's console output while it plays.
inline constexpr char kTimedemoRunsFileName[] = "timedemo-runs.txt";
inline constexpr char kTimedemoPendingFileName[] = "timedemo-pending.txt";
inline constexpr char kTimedemoConsoleFileName[] = "timedemo-console.log";

struct TimedemoRow {
  std::string demo;  // the demo's file name
  std::string map;
  std::optional<TimedemoFigures> figures;
};

struct TimedemoRun {
  std::string started;  // local date and time the chain was started, "YYYY-MM-DD HH:MM:SS"
  std::string game;     // the game that played it
  std::string note;     // the user's note on the settings of the run
  std::vector<TimedemoRow> rows;
};

// The largest runs file read; far above years of runs.
constexpr std::size_t kMaxTimedemoRunsFileSize = 16u << 20;

// The runs of the file at path, oldest first: none when it does not exist.
// Throws std::runtime_error naming the file when it cannot be read, is larger
// than kMaxTimedemoRunsFileSize, or is not a runs file.
std::vector<TimedemoRun> LoadTimedemoRuns(const std::string& path);

// Replaces the file at path whole with runs. Throws std::runtime_error naming
// the file when it cannot be written; it is then left as it was.
void SaveTimedemoRuns(const std::string& path, const std::vector<TimedemoRun>& runs);

// A started timed chain whose results are still to be read: the game's process
// and the run with its demos, no figures yet.
struct PendingTimedemoRun {
  long long pid = 0;
  TimedemoRun run;
};

// The pending run of the file at path; no value when there is none or the
// file is not one. Writing throws as SaveTimedemoRuns does.
std::optional<PendingTimedemoRun> LoadPendingTimedemoRun(const std::string& path);
void SavePendingTimedemoRun(const std::string& path, const PendingTimedemoRun& pending);

// The runs as CSV (RFC 4180, a header line, one line per demo of each run).
// Text fields that a spreadsheet would take as a formula get a leading "'".
std::string TimedemoRunsCsv(const std::vector<TimedemoRun>& runs);

}  // namespace kv
