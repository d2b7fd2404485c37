#include "analysis/InfoText.h"

#include <string.h>  // memmem

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace kv {

std::size_t FindPattern(std::string_view text, std::string_view pattern, std::size_t from) {
  if (from > text.size()) return std::string_view::npos;
  if (pattern.empty()) return from;
  const void* found = ::memmem(text.data() + from, text.size() - from, pattern.data(), pattern.size());
  return found == nullptr ? std::string_view::npos : static_cast<std::size_t>(static_cast<const char*>(found) - text.data());
}

std::optional<std::string_view> FindInfoValue(std::string_view text, std::string_view key) {
  // The first place where the key stands before a backslash.
  std::size_t found = FindPattern(text, key);
  while (found != std::string_view::npos && (found + key.size() >= text.size() || text[found + key.size()] != '\\')) {
    found = FindPattern(text, key, found + 1);
  }
  if (found == std::string_view::npos) return std::nullopt;
  const std::size_t start = found + key.size() + 1;
  const std::size_t end = text.find('\\', start);
  return text.substr(start, end == std::string_view::npos ? end : end - start);
}

void FindInfoValues(std::string_view text, std::span<InfoKeyLookup> lookups) {
  // The lengths of the keys' names, for a quick first test of each name:
  // bit n stands for n bytes, bit 63 for 63 and more.
  constexpr std::size_t kLongName = 63;
  std::uint64_t name_lengths = 0;
  for (const InfoKeyLookup& lookup : lookups) {
    if (!lookup.key.empty()) name_lengths |= std::uint64_t{1} << std::min(lookup.key.size() - 1, kLongName);
  }
  const char* const begin = text.data();
  const char* const end = begin + text.size();
  // A key occurs where the bytes after a backslash, up to the next one, are
  // the key's name; the value runs from there to the backslash after it.
  const char* at = static_cast<const char*>(std::memchr(begin, '\\', text.size()));
  while (at != nullptr) {
    const char* const name = at + 1;
    const char* const name_end = static_cast<const char*>(std::memchr(name, '\\', static_cast<std::size_t>(end - name)));
    if (name_end == nullptr) return;
    const auto name_size = static_cast<std::size_t>(name_end - name);
    at = name_end;
    if ((name_lengths >> std::min(name_size, kLongName) & 1) == 0) continue;
    for (InfoKeyLookup& lookup : lookups) {
      // The key's leading backslash is the one before the name.
      if (lookup.key.size() == name_size + 1 && (lookup.last || !lookup.value) &&
          std::memcmp(lookup.key.data() + 1, name, name_size) == 0) {
        const std::string_view rest(name_end + 1, static_cast<std::size_t>(end - name_end - 1));
        lookup.value = rest.substr(0, rest.find('\\'));
      }
    }
  }
}

std::string InfoValue(std::string_view text, std::string_view key) {
  const std::optional<std::string_view> value = FindInfoValue(text, key);
  return value ? std::string(*value) : std::string("-1");
}

std::string ServerInfoValue(const DemoInfo& info, std::string_view key) {
  // The key and its leading backslash, in place when it is short.
  char pattern[64];
  if (key.size() >= sizeof pattern) return InfoValue(info.server_info, "\\" + std::string(key));
  pattern[0] = '\\';
  key.copy(pattern + 1, key.size());
  return InfoValue(info.server_info, std::string_view(pattern, key.size() + 1));
}

std::string YesNoText(std::string_view value) {
  if (value == "0") return "NO";
  if (value == "1") return "YES";
  return "N/A";
}

std::string LimitText(std::string_view value) {
  if (value == "-1") return "N/A";
  if (value == "0") return "N/S";
  return std::string(value);
}

}  // namespace kv
