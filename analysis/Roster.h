#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/ColourText.h"
#include "analysis/DemoInfo.h"

namespace kv {

// Score markers: no score was found for the player; the player is on team 3
// or above, whose members carry no score.
inline constexpr std::int32_t NoScore = -9999;
inline constexpr std::int32_t SpectatorScore = -10000;

// One player of a demo, in the order of the demo's player strings.
struct PlayerInf {
  std::string name;             // up to the first backslash; colour codes included
  std::string model;            // value of "\model", "-1" when absent
  std::int32_t skill = -1;      // bot skill; -1 for a human player
  std::int32_t team = -1;       // 1 red, 2 blue, 3 and above carry no score; -1 absent
  std::int32_t score = NoScore; // final score, NoScore or SpectatorScore
  std::int32_t icon_index = -1; // row icon 0 to 6, -1 for none
  std::int32_t placed = 0;      // 1 once the player has its row
  std::int32_t row_index = 0;   // position of the player's row, from 0
  ColourCodes colour_codes = ColourCodes::kQuake3;  // how the demo's game reads the name's codes

  bool operator==(const PlayerInf&) const = default;
};

// One displayed row: the name with its score suffix, and the icon if any.
struct RosterRow {
  std::string text;
  std::int32_t icon_index = -1;  // 0 to 6, -1 for no icon
  ColourCodes colour_codes = ColourCodes::kQuake3;  // how the text's codes are read

  bool operator==(const RosterRow&) const = default;
};

struct Roster {
  std::vector<PlayerInf> players;  // same order as the player strings
  std::vector<RosterRow> rows;     // highest score first

  bool operator==(const Roster&) const = default;
};

// The fields of a score line: the texts between single blanks, empty ones
// included.
std::vector<std::string_view> SplitScoreFields(std::string_view line);

// The team of a player string ("\t"): 1 red, 2 blue, 3 and above without
// scores; -1 when the string tells none or no number.
std::int32_t PlayerTeam(std::string_view player_string);

// Field n (from 1) of a score line whose fields are separated by single
// blanks: at most its first three characters, read as a decimal integer with
// an optional minus sign (1234 reads as 123). No value when the line has no
// such field or the characters are not a decimal integer.
std::optional<std::int32_t> ScoreField(std::string_view line, std::size_t n);

// The final score of the player at position `i` of the player strings, whose
// client number is `player_clients[i]` (`i` when the numbers are missing).
// For a ".dm3" demo: the score of the first group, among the first (player
// count + 1), that names the client, read with the three-character cut of
// ScoreField. For a later protocol the score is the scan's final score of
// that client, read whole (see ProtocolScores).
// NoScore when there is no score line, no such group, or no score in it.
std::int32_t PlayerScore(const DemoInfo& info, std::size_t i);

// The players of the demo with their models, skills, teams, scores and icons,
// and the rows ordered by score (ties in order of appearance, players without
// a score after the scored ones, teams 3 and above last).
Roster BuildRoster(const DemoInfo& info);

// A player of a roster with the client number of its slot.
struct RankedPlayer {
  const PlayerInf* facts;
  int client;
};

// The roster's players in the order of its rows (highest score first), each
// with its client number (its position when the demo tells none). The
// players point into `roster`.
std::vector<RankedPlayer> PlayersByScore(const DemoInfo& info, const Roster& roster);

// What a list of many demos keeps of a player: the name, team and final
// score alone, without a roster's models, icons and row texts.
struct PlayerStanding {
  std::string_view name;  // up to the first backslash of the player string
  int client = 0;
  std::int32_t team = -1;
  std::int32_t score = NoScore;  // as PlayerInf::score

  bool operator==(const PlayerStanding&) const = default;
};

// The players in the order of BuildRoster's rows, with the same client
// numbers, teams and scores as PlayersByScore. The names point into `info`.
std::vector<PlayerStanding> PlayerStandings(const DemoInfo& info);

}  // namespace kv
