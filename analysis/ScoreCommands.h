#pragma once

// The server commands that carry the scores the game shows on its scoreboard:
// Quake III's "scores" (also sent by OSP), CPMA's "dmscores" (duel and
// free-for-all) and "xscores" (team modes), and Quake Live's command of each
// game type (see QuakeLiveScores.h). Each gives one ranking of the
// clients with their scores; the last one before the demo's end (or the first
// once the intermission began) is the final one.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "analysis/DemoInfo.h"
#include "protocol/DemoProtocol.h"

namespace kv {

// The game's mark for "no player holds this place" in its live scores.
inline constexpr std::int32_t kNobodyScore = -9999;

// The live scores of the two leading places (a duel or a free-for-all), as the
// game keeps them in configstrings; no value for a place nobody holds.
struct LeaderScores {
  std::optional<std::int32_t> first;
  std::optional<std::int32_t> second;

  bool operator==(const LeaderScores&) const = default;
};

// One score command as the scan meets it.
struct ScoreCommand {
  // The command's words after its verb.
  const std::vector<std::string_view>& fields;
  const protocol::ProtocolFacts& facts;
  // The live leader scores at the time of the command (CPMA's "dmscores"
  // names the leading clients and leaves their scores to these).
  const LeaderScores& leaders;
};

// Clients with their scores, in the order the command gives them: the game's
// ranking, leader first.
using ScoreBoard = std::vector<ClientScore>;

// The reader of the score command whose verb is `verb`; nullptr when `verb`
// names no score command. A reader gives no value for fields that do not
// hold a board.
using ScoreCommandReader = std::optional<ScoreBoard> (*)(const ScoreCommand&);
ScoreCommandReader ScoreCommandReaderOf(std::string_view verb);

// A live score configstring's value read as a number: no value for an empty
// or malformed text and for kNobodyScore.
std::optional<std::int32_t> LiveScoreValue(std::string_view text);

}  // namespace kv
