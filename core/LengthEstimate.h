#pragma once

// The listing's play-length estimates: a file size scaled by a rate.

#include <cstdint>
#include <limits>

namespace kv {

// size × rate / divisor in whole seconds, computed exactly in integers (split
// so no product overflows) and rounded to the nearest: halves to even, or
// halves up. Results beyond 32 bits give the largest 32-bit value.
inline std::uint32_t ScaledSeconds(std::uint64_t size, std::uint64_t rate, std::uint64_t divisor,
                                   bool halves_to_even) {
  const std::uint64_t part = size % divisor * rate;
  std::uint64_t seconds = size / divisor * rate + part / divisor;
  const std::uint64_t rest = part % divisor;
  if (rest * 2 > divisor || (rest * 2 == divisor && (!halves_to_even || seconds % 2 == 1))) ++seconds;
  constexpr auto kMax = std::numeric_limits<std::uint32_t>::max();
  return seconds > kMax ? kMax : static_cast<std::uint32_t>(seconds);
}

}  // namespace kv
