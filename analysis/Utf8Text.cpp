#include "analysis/Utf8Text.h"

#include <climits>
#include <cstdint>
#include <cwchar>

namespace kv {
namespace {

// The code point of the UTF-8 sequence at `at` and its length; length 0 for a
// malformed sequence (a stray continuation byte, a sequence cut short, an
// overlong form, a surrogate or a value past U+10FFFF).
std::pair<char32_t, std::size_t> DecodeAt(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  std::size_t length = 0;
  char32_t value = 0;
  if (lead < 0x80) return {lead, 1};
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    value = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    value = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    value = lead & 0x07;
  } else {
    return {0, 0};
  }
  if (text.size() - at < length) return {0, 0};
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[at + i]);
    if ((next & 0xC0) != 0x80) return {0, 0};
    value = value << 6 | (next & 0x3F);
  }
  constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (value < kSmallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return {0, 0};
  return {value, length};
}

}  // namespace

std::string Utf8ToLocal(std::string_view text) {
  std::string local;
  local.reserve(text.size());
  std::mbstate_t state{};
  char bytes[MB_LEN_MAX];
  std::size_t at = 0;
  while (at < text.size()) {
    const auto [value, length] = DecodeAt(text, at);
    if (length == 0) {
      local.push_back('?');
      ++at;
      continue;
    }
    at += length;
    if (value < 0x80) {
      local.push_back(static_cast<char>(value));
      continue;
    }
    const std::size_t written = std::wcrtomb(bytes, static_cast<wchar_t>(value), &state);
    if (written == static_cast<std::size_t>(-1)) {
      state = std::mbstate_t{};
      local.push_back('?');
    } else {
      local.append(bytes, written);
    }
  }
  return local;
}

}  // namespace kv
