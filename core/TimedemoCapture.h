#pragma once

// Reading the timedemo results of a played chain out of the game's console
// output. The engine prints one result line when a demo ends under
// "timedemo 1":
//   Quake III 1.32:           "N frames, S seconds: F fps"
//   ioquake3 and OpenArena:   "N frames S seconds F fps min/avg/max/stddev ms"
// The line does not name the demo, and a demo that fails to load prints none,
// so a timed chain makes the console print a marker line before each demo
// ("kinoreel-vezidir-demo N"); a result belongs to the demo of the marker before
// it. Results therefore never shift onto the wrong demo: a demo that fails, a
// chain that stops early or an engine that crashes only leaves demos without
// a result.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

// One demo's figures as the engine printed them.
struct TimedemoFigures {
  long frames = 0;
  double seconds = 0;
  double fps = 0;
  // Frame durations in milliseconds, printed by ioquake3 and OpenArena only.
  bool has_frame_times = false;
  double min_ms = 0;
  double avg_ms = 0;
  double max_ms = 0;
  double stddev_ms = 0;
};

// The figures of a console line that is a result line of either form (a
// trailing CR or blanks allowed), else no value.
std::optional<TimedemoFigures> ParseTimedemoLine(std::string_view line);

// The console command that prints the marker of the chain's demo number n
// (from 1), and the number a console line marks, if it is such a marker.
std::string ChainMarkerCommand(std::size_t n);
std::optional<std::size_t> ParseChainMarker(std::string_view line);

// Takes the console output of one timed chain of demo_count demos in pieces
// of any size, as it arrives, and keeps each demo's first result. Lines are
// kept only up to a length no console line of interest reaches, so any amount
// of output costs bounded memory. When the chain loops, the second pass ends
// the capture: a run is one pass over the list.
class TimedemoCapture {
 public:
  explicit TimedemoCapture(std::size_t demo_count);

  void Feed(std::string_view bytes);
  // Reads a last line that ended without a line break.
  void Finish();

  // One entry per demo of the chain, in chain order.
  const std::vector<std::optional<TimedemoFigures>>& Results() const { return results_; }
  // Whether every demo has its result, or the chain began a second pass:
  // nothing more can arrive for this run.
  bool Complete() const;

 private:
  void TakeLine(std::string_view line);

  std::vector<std::optional<TimedemoFigures>> results_;
  std::string line_;
  bool line_too_long_ = false;
  std::size_t current_ = 0;  // the demo whose marker came last (from 1); 0: none yet
  bool second_pass_ = false;
};

}  // namespace kv
