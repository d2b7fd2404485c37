#pragma once

// Texts of the demo properties dialog made from a demo's values.

#include <string>
#include <string_view>

#include "analysis/DemoInfo.h"

namespace kv {

// The music member to play from the map music string: every "/" turned into
// "\", then cut at the first blank (a second name after it is dropped).
std::string MusicMemberName(std::string_view music);

// The music label: the member name after its first "\" (at most 100
// characters), or the whole name when it holds no "\".
std::string MusicLabelText(std::string_view member_name);

// The game type of "g_gametype" (`value`, read as a decimal integer) by the
// names of the game or mod that the server info's "gamename" names: 0 "Free
// for All", 1 "Tournament", 2 "Singleplayer", 3 "Team Deathmatch", 4 "Capture
// the Flag" everywhere, and the further types of OpenArena ("baseoa"), CPMA
// ("cpma") and OSP (a game name holding "osp"), which gives 2 a meaning of its
// own. Quake Live numbers its game types its own way and names them as it
// does: 0 "Free for All", 1 "Duel", 2 "Race", 3 "Team Deathmatch", 4 "Clan
// Arena", 5 "Capture the Flag", 6 "One Flag CTF", 7 "Overload", 8
// "Harvester", 9 "Freeze Tag", 10 "Domination", 11 "Attack & Defend", 12 "Red
// Rover". A number the game does not name (a missing "-1" too) shows as it
// stands.
std::string GameTypeText(std::string_view game_name, std::string_view value, bool quake_live = false);

// The game name that tells the mod: the value of the last "gamename" in the
// server info, for a server may send the engine's own ("Quake3Arena") before
// the mod's ("cpma"); "-1" when there is none.
std::string ModGameName(std::string_view server_info);

// Whether the demo was recorded by Quake Live.
bool IsQuakeLiveDemo(const DemoInfo& info);

// The game the demo belongs to: "Quake Live" for a Quake Live demo, whose
// server info names only its base folder; else ModGameName.
std::string GameNameText(const DemoInfo& info);
// The same, of a demo whose ModGameName and IsQuakeLiveDemo are known.
std::string GameNameText(std::string mod_game_name, bool quake_live);

}  // namespace kv
