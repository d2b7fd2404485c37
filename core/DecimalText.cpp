#include "core/DecimalText.h"

#include <charconv>

namespace kv {

std::optional<std::int32_t> ParseDecimal(std::string_view text) {
  // from_chars takes exactly an optional minus and digits, and reports a value
  // out of range; an empty text or a lone minus is no number.
  std::int32_t value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || stop != end) return std::nullopt;
  return value;
}

}  // namespace kv
