/*
 * Makes display texts from a demo's raw values: the music's member name and label, the game type
 * and the game name. A game type number is looked up in tables chosen by the game name, with the
 * mod's table before the base game's, while Quake Live has a table of its own. The game name is
 * read from the server info unless the protocol marks the demo as Quake Live.
 */
#include "analysis/PropertiesText.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <span>

#include "analysis/InfoText.h"
#include "core/DecimalText.h"
#include "protocol/DemoProtocol.h"

namespace kv {

std::string MusicMemberName(std::string_view music) {
  // Without a blank, find gives npos and substr keeps the whole text. "music/a.wav music/b.wav"
  // becomes "music\a.wav".
  std::string name(music.substr(0, music.find(' ')));
  std::replace(name.begin(), name.end(), '/', '\\');
  return name;
}

std::string MusicLabelText(std::string_view member_name) {
  const std::size_t slash = member_name.find('\\');
  if (slash == std::string_view::npos) return std::string(member_name);
  // Only the first folder is cut off: "music\x\a.wav" gives "x\a.wav".
  return std::string(member_name.substr(slash + 1, 100));
}

namespace {

struct NamedType {
  std::int32_t number;
  std::string_view name;
};

constexpr NamedType kBaseTypes[] = {{0, "Free for All"},
                                    {1, "Tournament"},
                                    {2, "Singleplayer"},
                                    {3, "Team Deathmatch"},
                                    {4, "Capture the Flag"}};

// OpenArena keeps the base types and adds Team Arena's and its own.
constexpr NamedType kOpenArenaTypes[] = {{5, "One Flag CTF"},       {6, "Overload"},
                                         {7, "Harvester"},          {8, "Elimination"},
                                         {9, "CTF Elimination"},    {10, "Last Man Standing"},
                                         {11, "Double Domination"}, {12, "Domination"}};

// CPMA calls the tournament a duel and adds round and team modes. (Its
// Hoonymode, -1, stays a number: a missing value reads as -1 too.)
constexpr NamedType kCpmaTypes[] = {
    {1, "Duel"},           {5, "Clan Arena"},        {6, "Freeze Tag"},
    {7, "Capture Strike"}, {8, "Not Team Fortress"}, {9, "2v2"}};

// OSP plays ClanBase's team deathmatch where the base game has its single
// player.
constexpr NamedType kOspTypes[] = {{2, "ClanBase TDM"}};

// Quake Live numbers its game types its own way.
constexpr NamedType kQuakeLiveTypes[] = {
    {0, "Free for All"}, {1, "Duel"},       {2, "Race"},        {3, "Team Deathmatch"},
    {4, "Clan Arena"},   {5, "Capture the Flag"}, {6, "One Flag CTF"}, {7, "Overload"},
    {8, "Harvester"},    {9, "Freeze Tag"}, {10, "Domination"}, {11, "Attack & Defend"},
    {12, "Red Rover"}};

bool ContainsNoCase(std::string_view text, std::string_view part) {
  const auto lower = [](char c) {
    // The cast to unsigned char is needed because tolower is undefined for negative values other
    // than EOF, which bytes above 127 become where char is signed.
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  };
  return std::search(text.begin(), text.end(), part.begin(), part.end(),
                     [&](char a, char b) { return lower(a) == lower(b); }) != text.end();
}

// The spans point at constant tables that live as long as the program. "baseoa" and "cpma" must
// match exactly, while "osp" may stand anywhere in the name and in either letter case. An unlisted
// game gets an empty span, which leaves the base types alone to apply.
std::span<const NamedType> ModTypes(std::string_view game_name) {
  if (game_name == "baseoa") return kOpenArenaTypes;
  if (game_name == "cpma") return kCpmaTypes;
  if (ContainsNoCase(game_name, "osp")) return kOspTypes;
  return {};
}

std::optional<std::string_view> TypeName(std::span<const NamedType> types, std::int32_t number) {
  for (const NamedType& type : types)
    if (type.number == number) return type.name;
  return std::nullopt;
}

}  // namespace

std::string GameTypeText(std::string_view game_name, std::string_view value, bool quake_live) {
  const std::optional<std::int32_t> number = ParseDecimal(value);
  // A value that is no number is shown unchanged.
  if (!number) return std::string(value);
  if (quake_live) {
    const auto name = TypeName(kQuakeLiveTypes, *number);
    // There is no fallback to the base table here, because the same numbers mean other games: 4 is
    // "Clan Arena" in Quake Live but "Capture the Flag" in the base game.
    return name ? std::string(*name) : std::string(value);
  }
  // The mod's table must be asked first so that it can override a base type: 2 under OSP gives
  // "ClanBase TDM", while 3 is not in its table and falls through to "Team Deathmatch".
  if (const auto name = TypeName(ModTypes(game_name), *number)) return std::string(*name);
  if (const auto name = TypeName(kBaseTypes, *number)) return std::string(*name);
  return std::string(value);
}

std::string ModGameName(std::string_view server_info) {
  // The whole key, so that "com_gamename" is not taken for it; the last one counts.
  InfoKeyLookup game_name[] = {{"\\gamename", true, {}}};
  FindInfoValues(server_info, game_name);
  // The value found is a view into server_info, so it is copied before returning.
  return std::string(game_name[0].value.value_or("-1"));
}

bool IsQuakeLiveDemo(const DemoInfo& info) {
  const protocol::ProtocolFacts* facts = protocol::FactsOf(info.protocol);
  // A protocol without known facts counts as not Quake Live.
  return facts != nullptr && facts->quake_live;
}

std::string GameNameText(const DemoInfo& info) {
  return GameNameText(ModGameName(info.server_info), IsQuakeLiveDemo(info));
}

std::string GameNameText(std::string mod_game_name, bool quake_live) {
  return quake_live ? "Quake Live" : std::move(mod_game_name);
}

}  // namespace kv
