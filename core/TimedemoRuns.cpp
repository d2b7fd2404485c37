/*
 * Converts timedemo runs between memory, a tab-separated text file and CSV. RunsText and ParseRuns
 * are the two directions of the file format and must change together; the pending file puts a pid
 * line before the same text. Saving hands the whole text to ReplaceFileWhole, while loading reads
 * the whole file and accepts or refuses it as a unit. A damaged runs file throws, but a damaged
 * pending file counts as no pending run. The CSV is written only, with its own quoting.
 */
#include "core/TimedemoRuns.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <stdexcept>
#include <string_view>

#include "core/FileRead.h"
#include "core/FileReplace.h"

namespace kv {
namespace {

// Leaves no raw tab or line break in a field, which is what lets ParseRuns split at line breaks
// and Fields at tabs before anything is unescaped.
std::string Escaped(std::string_view field) {
  std::string out;
  for (const char c : field) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      case '\n': out += "\\n"; break;
      default: out += c;
    }
  }
  return out;
}

std::string Unescaped(std::string_view field) {
  std::string out;
  for (std::size_t i = 0; i < field.size(); ++i) {
    // A lone backslash at the end of the field has nothing to escape and is kept.
    if (field[i] != '\\' || i + 1 == field.size()) {
      out += field[i];
      continue;
    }
    const char next = field[++i];
    // Any other escaped character stands for itself, which is also how a doubled backslash becomes
    // a single one.
    out += next == 't' ? '\t' : next == 'r' ? '\r' : next == 'n' ? '\n' : next;
  }
  return out;
}

// The result has at least one entry, even for an empty line, so fields[0] can be read without a
// check. The entries are views into the caller's text and must not outlive it.
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  for (;;) {
    const std::size_t tab = line.find('\t');
    fields.push_back(line.substr(0, tab));
    if (tab == std::string_view::npos) return fields;
    line.remove_prefix(tab + 1);
  }
}

// Shortest text that reads back as the same double, independent of the locale.
std::string NumberText(double value) {
  // The shortest form of a double takes at most 24 characters, so the conversion cannot run out of
  // room.
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

std::optional<double> NumberOf(std::string_view text) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text has to be the number: "12x" stops early at the "x" and gives no value.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<TimedemoFigures> FiguresOf(const std::vector<std::string_view>& fields) {
  // The words "demo", name and map take three fields; three figures make 6, and the four frame
  // times make 10. Other counts are refused.
  if (fields.size() != 6 && fields.size() != 10) return std::nullopt;
  std::vector<double> values;
  for (std::size_t i = 3; i < fields.size(); ++i) {
    const std::optional<double> value = NumberOf(fields[i]);
    if (!value) return std::nullopt;
    values.push_back(*value);
  }
  TimedemoFigures figures;
  figures.frames = static_cast<long>(values[0]);
  figures.seconds = values[1];
  figures.fps = values[2];
  if (values.size() == 7) {
    figures.has_frame_times = true;
    figures.min_ms = values[3];
    figures.avg_ms = values[4];
    figures.max_ms = values[5];
    figures.stddev_ms = values[6];
  }
  return figures;
}

// A CSV field: quoted when it holds a separator, a quote or a line break; a
// text a spreadsheet would run as a formula is kept as text with a leading "'".
std::string CsvText(std::string_view text) {
  std::string field(text);
  // A sign alone does not make a formula: "-12.5" reads as a number and stays, "-fast" becomes
  // "'-fast". NumberOf takes no leading plus, so "+5" gets the mark too.
  const bool signed_text = !field.empty() && (field.front() == '+' || field.front() == '-') && !NumberOf(field);
  if (signed_text || (!field.empty() && std::string_view("=@\t\r").find(field.front()) != std::string_view::npos))
    field.insert(field.begin(), '\'');
  if (field.find_first_of(",\"\r\n") == std::string::npos) return field;
  std::string quoted = "\"";
  for (const char c : field) {
    // A quote inside a quoted field is doubled, so a"b is written as "a""b".
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

std::string RunsText(const std::vector<TimedemoRun>& runs) {
  std::string text;
  for (const TimedemoRun& run : runs) {
    text += "run\t" + Escaped(run.started) + "\t" + Escaped(run.game) + "\t" + Escaped(run.note) + "\n";
    for (const TimedemoRow& row : run.rows) {
      text += "demo\t" + Escaped(row.demo) + "\t" + Escaped(row.map);
      if (const auto& f = row.figures) {
        text += "\t" + std::to_string(f->frames) + "\t" + NumberText(f->seconds) + "\t" + NumberText(f->fps);
        if (f->has_frame_times)
          text += "\t" + NumberText(f->min_ms) + "\t" + NumberText(f->avg_ms) + "\t" + NumberText(f->max_ms) +
                  "\t" + NumberText(f->stddev_ms);
      }
      text += "\n";
    }
  }
  return text;
}

std::string RunsFileText(const std::string& path) {
  const std::optional<std::string> contents = ReadFileWhole(path, kMaxTimedemoRunsFileSize);
  if (contents) return *contents;
  // A missing file counts as an empty one, so the first start needs no file. errno must be tested
  // before another call can overwrite it.
  if (errno == ENOENT) return {};
  if (errno == EFBIG) throw std::runtime_error("\"" + path + "\" is too large for a file of timedemo runs.");
  throw std::runtime_error("Cannot read \"" + path + "\".");
}

// The runs of text; no value when it is not a runs file.
std::optional<std::vector<TimedemoRun>> ParseRuns(std::string_view text) {
  std::vector<TimedemoRun> runs;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    // A last line without a line break takes all the remaining text, which ends the loop.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.empty()) continue;
    const std::vector<std::string_view> fields = Fields(line);
    if (fields[0] == "run" && fields.size() == 4) {
      runs.push_back({Unescaped(fields[1]), Unescaped(fields[2]), Unescaped(fields[3]), {}});
    } else if (fields[0] == "demo" && !runs.empty() && fields.size() >= 3) {
      TimedemoRow row{Unescaped(fields[1]), Unescaped(fields[2]), std::nullopt};
      if (fields.size() > 3) {
        // Once a row has more than three fields they must form complete figures; otherwise the
        // whole text is refused, not just this row.
        row.figures = FiguresOf(fields);
        if (!row.figures) return std::nullopt;
      }
      runs.back().rows.push_back(std::move(row));
    } else {
      // Unknown words, wrong field counts and a demo line ahead of the first run line all end
      // here.
      return std::nullopt;
    }
  }
  return runs;
}

constexpr std::string_view kPidField = "pid\t";

}  // namespace

std::vector<TimedemoRun> LoadTimedemoRuns(const std::string& path) {
  std::optional<std::vector<TimedemoRun>> runs = ParseRuns(RunsFileText(path));
  if (!runs) throw std::runtime_error("\"" + path + "\" is not a file of timedemo runs.");
  return std::move(*runs);
}

void SaveTimedemoRuns(const std::string& path, const std::vector<TimedemoRun>& runs) {
  ReplaceFileWhole(path, RunsText(runs));
}

std::optional<PendingTimedemoRun> LoadPendingTimedemoRun(const std::string& path) {
  std::string text;
  try {
    text = RunsFileText(path);
  } catch (const std::runtime_error&) {
    return std::nullopt;
  }
  const std::string_view view = text;
  const std::size_t end = view.find('\n');
  // The line break after the pid is required, so a file cut off within its first line is not taken
  // for a pending run.
  if (view.substr(0, kPidField.size()) != kPidField || end == std::string_view::npos) return std::nullopt;
  PendingTimedemoRun pending;
  const std::string_view pid = view.substr(kPidField.size(), end - kPidField.size());
  const auto [stop, error] = std::from_chars(pid.data(), pid.data() + pid.size(), pending.pid);
  // The number must fill the rest of the line and be positive; "123 " and "0" are refused.
  if (error != std::errc() || stop != pid.data() + pid.size() || pending.pid <= 0) return std::nullopt;
  std::optional<std::vector<TimedemoRun>> runs = ParseRuns(view.substr(end + 1));
  // A pending file describes exactly one chain, so no run or several runs make it invalid.
  if (!runs || runs->size() != 1) return std::nullopt;
  pending.run = std::move(runs->front());
  return pending;
}

void SavePendingTimedemoRun(const std::string& path, const PendingTimedemoRun& pending) {
  ReplaceFileWhole(path, std::string(kPidField) + std::to_string(pending.pid) + "\n" + RunsText({pending.run}));
}

std::string TimedemoRunsCsv(const std::vector<TimedemoRun>& runs) {
  std::string csv = "run,started,game,note,demo,map,frames,seconds,fps,min_ms,avg_ms,max_ms,stddev_ms\r\n";
  for (std::size_t r = 0; r < runs.size(); ++r) {
    const TimedemoRun& run = runs[r];
    // Each row repeats its run's number and label; a run without rows adds no line.
    for (const TimedemoRow& row : run.rows) {
      csv += std::to_string(r + 1) + "," + CsvText(run.started) + "," + CsvText(run.game) + "," +
             CsvText(run.note) + "," + CsvText(row.demo) + "," + CsvText(row.map);
      if (const auto& f = row.figures) {
        csv += "," + std::to_string(f->frames) + "," + NumberText(f->seconds) + "," + NumberText(f->fps);
        // Four commas stand for the empty frame times, so the line still has the header's 13
        // columns.
        csv += f->has_frame_times ? "," + NumberText(f->min_ms) + "," + NumberText(f->avg_ms) + "," +
                                        NumberText(f->max_ms) + "," + NumberText(f->stddev_ms)
                                  : std::string(",,,,");
      } else {
        // Seven commas: three for the missing figures and four for the frame times.
        csv += ",,,,,,,";
      }
      csv += "\r\n";
    }
  }
  return csv;
}

}  // namespace kv
