#pragma once

// Ordering many demo names at once, in the demo list's order.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kv {

// The positions of `names` in DemoNameLess order (the user's collation, byte
// order breaking ties); equal names keep their positions' order. Each name
// is turned into its collation key once and the keys are sorted by their
// bytes, so the cost per name stays flat from a hundred names to a hundred
// thousand, where a comparison sort pays strcoll and a growing number of
// comparisons on names scattered in memory.
std::vector<std::uint32_t> DemoNameOrder(std::span<const std::string* const> names);

}  // namespace kv
