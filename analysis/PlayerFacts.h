#pragma once

// What the player description dialog shows of one roster record: its class,
// score and team texts, and the archive members of its model's icon and taunt.

#include <string>
#include <string_view>

#include "analysis/ColourText.h"
#include "analysis/Roster.h"

namespace kv {

// "HUMAN" for skill -1, "BOT (...)" with the level's name for 1 to 5,
// "UNKNOWN" for any other value.
std::string PlayerClassText(std::int32_t skill);

// "N/A" for NoScore and SpectatorScore, else the score in decimal.
std::string PlayerScoreText(std::int32_t score);

struct TeamText {
  std::string text;
  Rgb colour;

  bool operator==(const TeamText&) const = default;
};

// Whether the game type, as the properties dialog names it, is played in
// teams: "Team Deathmatch", "Capture the Flag", or one of Quake Live's team
// games ("Clan Arena", "One Flag CTF", "Overload", "Harvester", "Freeze Tag",
// "Domination", "Attack & Defend", "Red Rover").
bool IsTeamGameType(std::string_view game_type_text);

// In a team game (see IsTeamGameType): "RED" in red for team 1, "BLUE" in blue for
// team 2, else "N/A" in yellow. In any other game: "SPECTATOR" for a player
// with SpectatorScore, else "N/A", both in yellow.
TeamText PlayerTeamText(const PlayerInf& player, std::string_view game_type_text);

struct ModelMembers {
  std::string icon;   // models\players\<model>\icon_<skin or "default">.tga
  std::string taunt;  // sound\player\<model>\taunt.wav
};

// The model text is a model directory, optionally followed by "/" and a skin
// (of which at most the first 100 characters count). A text that begins with
// "/" is a model directory whole, with the default icon.
ModelMembers PlayerModelMembers(std::string_view model);

}  // namespace kv
