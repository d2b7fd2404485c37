/*
 * Turns a text into a 32-bit integer, or gives no value.
 */
#include "analysis/DecimalText.h"

#include <charconv>

namespace kv {

std::optional<std::int32_t> ParseDecimal(std::string_view text) {
  const std::string_view digits = text.starts_with('-') ? text.substr(1) : text;
  if (digits.empty() || digits.front() < '0' || digits.front() > '9') return std::nullopt;
  std::int32_t value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // A number out of range sets error; trailing characters, as in "12a", leave stop before end.
  if (error != std::errc() || stop != end) return std::nullopt;
  return value;
}

}  // namespace kv
