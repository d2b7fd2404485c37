// Reads arbitrary bytes as the console output of a timed chain. Fed whole or
// in two pieces split anywhere, the capture must keep the same results, one
// entry per demo of the chain, whatever the lines hold.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "core/TimedemoCapture.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

bool Same(const std::optional<kv::TimedemoFigures>& a, const std::optional<kv::TimedemoFigures>& b) {
  if (a.has_value() != b.has_value()) return false;
  if (!a) return true;
  const auto bits = [](double value) { return std::bit_cast<std::uint64_t>(value); };
  return a->frames == b->frames && bits(a->seconds) == bits(b->seconds) && bits(a->fps) == bits(b->fps) &&
         a->has_frame_times == b->has_frame_times && bits(a->min_ms) == bits(b->min_ms) &&
         bits(a->avg_ms) == bits(b->avg_ms) && bits(a->max_ms) == bits(b->max_ms) &&
         bits(a->stddev_ms) == bits(b->stddev_ms);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::size_t demos = data[0] % 8 + 1;
  const std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);
  const std::size_t split = text.empty() ? 0 : data[1] % (text.size() + 1);

  kv::TimedemoCapture whole(demos);
  whole.Feed(text);
  whole.Finish();
  kv::TimedemoCapture pieces(demos);
  pieces.Feed(text.substr(0, split));
  pieces.Feed(text.substr(split));
  pieces.Finish();

  Check(whole.Results().size() == demos && pieces.Results().size() == demos);
  for (std::size_t i = 0; i < demos; ++i) Check(Same(whole.Results()[i], pieces.Results()[i]));
  Check(whole.Complete() == pieces.Complete());
  return 0;
}
