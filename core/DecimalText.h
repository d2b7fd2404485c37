#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace kv {

// Reads a whole decimal number: an optional minus sign and one or more digits,
// nothing else (no blanks, no plus sign). No value when the text is not of
// that form or lies outside the 32-bit signed range.
std::optional<std::int32_t> ParseDecimal(std::string_view text);

}  // namespace kv
