#include "analysis/PropertiesText.h"

#include <algorithm>
#include <span>

#include "analysis/InfoText.h"
#include "core/DecimalText.h"
#include "protocol/DemoProtocol.h"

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

std::string GameTypeText(std::string_view value, bool quake_live) {
  static constexpr std::string_view kNames[] = {"Free for All", "Tournament", "Singleplayer",
                                                "Team Deathmatch", "Capture the Flag"};
  static constexpr std::string_view kQuakeLiveNames[] = {
      "Free for All", "Duel",      "Race",      "Team Deathmatch", "Clan Arena",      "Capture the Flag", "One Flag CTF",
      "Overload",     "Harvester", "Freeze Tag", "Domination",     "Attack & Defend", "Red Rover"};
  const std::optional<std::int32_t> type = ParseDecimal(value);
  const std::span<const std::string_view> names =
      quake_live ? std::span<const std::string_view>(kQuakeLiveNames) : std::span<const std::string_view>(kNames);
  if (type && *type >= 0 && static_cast<std::size_t>(*type) < names.size()) return std::string(names[*type]);
  return std::string(value);
}

bool IsQuakeLiveDemo(const DemoInfo& info) {
  const protocol::ProtocolFacts* facts = protocol::FactsOf(info.protocol);
  return facts != nullptr && facts->quake_live;
}

std::string GameNameText(const DemoInfo& info) {
  return IsQuakeLiveDemo(info) ? "Quake Live" : ServerInfoValue(info, "gamename");
}

}  // namespace kv
