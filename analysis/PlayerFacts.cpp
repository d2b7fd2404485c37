/*
 * Turns the values of one player record into the texts, colours and archive member names shown for
 * that player. The functions keep no state. The team text depends on the game type's displayed
 * name, so the list of team games here has to match the names GameTypeText gives.
 */
#include "analysis/PlayerFacts.h"

#include <algorithm>
#include <iterator>

namespace kv {

std::string PlayerClassText(std::int32_t skill) {
  switch (skill) {
    case -1: return "HUMAN";
    case 1: return "BOT (I Can Win)";
    case 2: return "BOT (Bring It On)";
    case 3: return "BOT (Hurt Me Plenty)";
    case 4: return "BOT (Hardcore)";
    case 5: return "BOT (Nightmare)";
    // Skill 0 ends here too, since the named levels begin at 1.
    default: return "UNKNOWN";
  }
}

std::string PlayerScoreText(std::int32_t score) {
  if (score == NoScore || score == SpectatorScore) return "N/A";
  return std::to_string(score);
}

bool IsTeamGameType(std::string_view game_type_text) {
  // By the names GameTypeText gives: the base game's, Quake Live's and the
  // mods' team modes (OpenArena's eliminations and double domination, CPMA's
  // 2v2 and round modes, OSP's ClanBase team deathmatch).
  static constexpr std::string_view kTeamGames[] = {
      "Team Deathmatch", "Capture the Flag", "Clan Arena",     "One Flag CTF",      "Overload",
      "Harvester",       "Freeze Tag",       "Domination",     "Attack & Defend",   "Red Rover",
      "Elimination",     "CTF Elimination",  "Double Domination", "Capture Strike", "Not Team Fortress",
      "2v2",             "ClanBase TDM"};
  // The comparison is exact, so a type shown as a bare number counts as no team game.
  return std::find(std::begin(kTeamGames), std::end(kTeamGames), game_type_text) != std::end(kTeamGames);
}

TeamText PlayerTeamText(const PlayerInf& player, std::string_view game_type_text) {
  constexpr Rgb kRed{255, 0, 0};
  constexpr Rgb kBlue{0, 0, 255};
  constexpr Rgb kYellow{255, 255, 0};
  if (IsTeamGameType(game_type_text)) {
    if (player.team == 1) return {"RED", kRed};
    if (player.team == 2) return {"BLUE", kBlue};
    // The score is not looked at in a team game, so SpectatorScore does not give "SPECTATOR" here.
    return {"N/A", kYellow};
  }
  return {player.score == SpectatorScore ? "SPECTATOR" : "N/A", kYellow};
}

ModelMembers PlayerModelMembers(std::string_view model) {
  constexpr std::size_t kSkinLimit = 100;
  std::string_view directory = model;
  std::string icon = "icon_default.tga";
  const std::size_t slash = model.find('/');
  // "sarge/blue" gives the directory "sarge" and "icon_blue.tga"; plain "sarge" keeps
  // "icon_default.tga". With nothing after the slash the skin is empty and the icon becomes
  // "icon_.tga".
  if (slash != std::string_view::npos && slash != 0) {
    directory = model.substr(0, slash);
    icon = "icon_" + std::string(model.substr(slash + 1, kSkinLimit)) + ".tga";
  }
  const std::string dir(directory);
  return {"models\\players\\" + dir + "\\" + icon, "sound\\player\\" + dir + "\\taunt.wav"};
}

}  // namespace kv
