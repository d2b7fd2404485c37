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
