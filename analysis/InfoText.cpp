#include "analysis/InfoText.h"

#include <string.h>  // memmem

namespace kv {

std::size_t FindPattern(std::string_view text, std::string_view pattern, std::size_t from) {
  if (from > text.size()) return std::string_view::npos;
  if (pattern.empty()) return from;
  const void* found = ::memmem(text.data() + from, text.size() - from, pattern.data(), pattern.size());
  return found == nullptr ? std::string_view::npos : static_cast<std::size_t>(static_cast<const char*>(found) - text.data());
}

std::string InfoValue(std::string_view text, std::string_view key) {
  std::string pattern(key);
  pattern.push_back('\\');
  const std::size_t found = FindPattern(text, pattern);
  if (found == std::string_view::npos) return "-1";
  const std::size_t start = found + pattern.size();
  const std::size_t end = text.find('\\', start);
  return std::string(text.substr(start, end == std::string_view::npos ? end : end - start));
}

std::string ServerInfoValue(const DemoInfo& info, std::string_view key) {
  std::string whole_key = "\\";
  whole_key += key;
  return InfoValue(info.server_info, whole_key);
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
