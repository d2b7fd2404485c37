/*
 * Turns a stream of console bytes into one optional set of figures per demo of a chain. Feed joins
 * the pieces into lines and hands each finished line to TakeLine, which tries it as a marker first
 * and as a result line second. A marker moves current_, and a result goes into the slot current_
 * stands for. Finish has to follow the last Feed, or a final line without a line break is not
 * read. Once second_pass_ is set, further lines change no result.
 */
#include "core/TimedemoCapture.h"

#include <charconv>

namespace kv {
namespace {

constexpr std::string_view kMarker = "kinoreel-vezidir-demo ";
// Longer than any result or marker line the engines print; a longer line is
// neither, whatever it holds.
constexpr std::size_t kLongestLine = 256;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads the console line's fields from the front, blank-tolerant where the
// engine's printf widths may pad.
class LineCursor {
 public:
  explicit LineCursor(std::string_view text) : text_(text) {}

  void SkipBlanks() {
    while (!text_.empty() && text_.front() == ' ') text_.remove_prefix(1);
  }
  // A mismatch leaves the text untouched, so a caller can test for an optional word and carry on,
  // as ParseTimedemoLine does with the comma.
  bool Take(std::string_view word) {
    if (text_.substr(0, word.size()) != word) return false;
    text_.remove_prefix(word.size());
    return true;
  }
  // Digits with an optional fraction ("12", "12.5"): what %i and %f print.
  std::optional<double> Number() {
    std::size_t n = 0;
    while (n < text_.size() && IsDigit(text_[n])) ++n;
    // A number needs a leading digit, so ".5" and "-3" give no value; at most 12 digits keep a
    // whole number exact in a double.
    if (n == 0 || n > 12) return std::nullopt;
    if (n < text_.size() && text_[n] == '.') {
      const std::size_t fraction = n + 1;
      n = fraction;
      while (n < text_.size() && IsDigit(text_[n])) ++n;
      if (n == fraction || n - fraction > 6) return std::nullopt;
    }
    double value = 0;
    std::from_chars(text_.data(), text_.data() + n, value);
    text_.remove_prefix(n);
    return value;
  }
  bool AtEnd() {
    while (!text_.empty() && (text_.back() == ' ' || text_.back() == '\r')) text_.remove_suffix(1);
    return text_.empty();
  }

 private:
  std::string_view text_;
};

bool ReadFrameTimes(LineCursor& cursor, TimedemoFigures& figures) {
  double* const fields[] = {&figures.min_ms, &figures.avg_ms, &figures.max_ms, &figures.stddev_ms};
  for (std::size_t i = 0; i < 4; ++i) {
    if (i > 0 && !cursor.Take("/")) return false;
    const std::optional<double> value = cursor.Number();
    if (!value) return false;
    *fields[i] = *value;
  }
  figures.has_frame_times = true;
  return cursor.Take(" ms");
}

}  // namespace

std::optional<TimedemoFigures> ParseTimedemoLine(std::string_view line) {
  LineCursor cursor(line);
  TimedemoFigures figures;
  const std::optional<double> frames = cursor.Number();
  if (!frames || *frames != static_cast<long>(*frames) || !cursor.Take(" frames")) return std::nullopt;
  figures.frames = static_cast<long>(*frames);

  // Quake III 1.32 puts a comma after the frames and a colon after the
  // seconds; the later engines put blanks and add the frame times.
  const bool old_form = cursor.Take(",");
  cursor.SkipBlanks();
  const std::optional<double> seconds = cursor.Number();
  // In "1260 frames, 10.5 seconds: 120.0 fps" the comma has set old_form, so the colon is required
  // here and no frame times are read below.
  if (!seconds || !cursor.Take(" seconds") || (old_form && !cursor.Take(":"))) return std::nullopt;
  cursor.SkipBlanks();
  const std::optional<double> fps = cursor.Number();
  if (!fps || !cursor.Take(" fps")) return std::nullopt;
  figures.seconds = *seconds;
  figures.fps = *fps;
  if (!old_form) {
    cursor.SkipBlanks();
    if (!ReadFrameTimes(cursor, figures)) return std::nullopt;
  }
  if (!cursor.AtEnd()) return std::nullopt;
  return figures;
}

std::string ChainMarkerCommand(std::size_t n) { return "echo " + std::string(kMarker) + std::to_string(n); }

std::optional<std::size_t> ParseChainMarker(std::string_view line) {
  while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.remove_suffix(1);
  if (line.substr(0, kMarker.size()) != kMarker) return std::nullopt;
  line.remove_prefix(kMarker.size());
  // Nine digits fit a 32-bit number. Refusing a leading zero also refuses "0", as markers count
  // from 1.
  if (line.empty() || line.size() > 9 || line.front() == '0') return std::nullopt;
  std::size_t n = 0;
  const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), n);
  if (error != std::errc() || end != line.data() + line.size()) return std::nullopt;
  return n;
}

TimedemoCapture::TimedemoCapture(std::size_t demo_count) : results_(demo_count) {}

void TimedemoCapture::Feed(std::string_view bytes) {
  while (!bytes.empty()) {
    const std::size_t end = bytes.find('\n');
    const std::string_view piece = bytes.substr(0, end);
    if (!line_too_long_) {
      // 200 bytes kept plus a piece of 57 make 257 and drop the line; exactly 256 still fit. The
      // flag then skips the line's other pieces up to its line break.
      if (line_.size() + piece.size() > kLongestLine) {
        line_too_long_ = true;
        line_.clear();
      } else {
        line_.append(piece);
      }
    }
    // The unfinished line stays in line_ for the next Feed or for Finish.
    if (end == std::string_view::npos) return;
    if (!line_too_long_) TakeLine(line_);
    line_.clear();
    line_too_long_ = false;
    bytes.remove_prefix(end + 1);
  }
}

void TimedemoCapture::Finish() {
  if (!line_too_long_ && !line_.empty()) TakeLine(line_);
  line_.clear();
  line_too_long_ = false;
}

bool TimedemoCapture::Complete() const {
  if (second_pass_) return true;
  for (const auto& result : results_)
    if (!result) return false;
  return true;
}

void TimedemoCapture::TakeLine(std::string_view line) {
  if (second_pass_) return;
  if (const std::optional<std::size_t> marker = ParseChainMarker(line)) {
    // Numbers outside the chain are ignored, which keeps current_ - 1 a valid index into results_.
    if (*marker == 0 || *marker > results_.size()) return;
    // A marker at or before the current one: the looped chain started over.
    if (*marker <= current_) {
      // With markers 1, 3, 1 the step to 3 is accepted, and the second 1 ends the capture.
      second_pass_ = true;
      return;
    }
    current_ = *marker;
    return;
  }
  // A result before the first marker belongs to no demo, and a second one after the same marker
  // does not replace the first.
  if (current_ == 0 || results_[current_ - 1]) return;
  if (const std::optional<TimedemoFigures> figures = ParseTimedemoLine(line)) results_[current_ - 1] = figures;
}

}  // namespace kv
