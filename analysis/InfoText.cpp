#include "analysis/InfoText.h"

#include <string.h>  // memmem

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
  // A key occurs where the bytes after a backslash, up to the next one, are
  // the key's name; the value runs from there to the backslash after it.
  for (std::size_t at = text.find('\\'); at != std::string_view::npos;) {
    const std::size_t end = text.find('\\', at + 1);
    if (end == std::string_view::npos) return;
    const std::string_view name = text.substr(at + 1, end - at - 1);
    for (InfoKeyLookup& lookup : lookups) {
      if ((lookup.last || !lookup.value) && lookup.key.substr(1) == name) {
        const std::size_t value_end = text.find('\\', end + 1);
        lookup.value = text.substr(end + 1, value_end == std::string_view::npos ? value_end : value_end - end - 1);
      }
    }
    at = end;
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
