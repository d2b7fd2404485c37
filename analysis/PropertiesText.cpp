#include "analysis/PropertiesText.h"

#include <algorithm>

#include "core/DecimalText.h"

namespace kv {

std::string MusicMemberName(std::string_view music) {
  std::string name(music.substr(0, music.find(' ')));
  std::replace(name.begin(), name.end(), '/', '\\');
  return name;
}

std::string MusicLabelText(std::string_view member_name) {
  const std::size_t slash = member_name.find('\\');
  if (slash == std::string_view::npos) return std::string(member_name);
  return std::string(member_name.substr(slash + 1, 100));
}

std::string GameTypeText(std::string_view value) {
  static constexpr std::string_view kNames[] = {"Free for All", "Tournament", "Singleplayer",
                                                "Team Deathmatch", "Capture the Flag"};
  const std::optional<std::int32_t> type = ParseDecimal(value);
  if (type && *type >= 0 && *type <= 4) return std::string(kNames[*type]);
  return std::string(value);
}

}  // namespace kv
