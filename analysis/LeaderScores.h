#pragma once

// Final scores of a duel or free-for-all whose demo goes on after the last
// score command: the live scores of the two leading places, kept in
// configstrings, are newer and replace the command's scores of the players
// who hold those places.

#include <optional>
#include <vector>

#include "analysis/DemoInfo.h"
#include "analysis/ScoreCommands.h"

namespace kv {

// `board` is the last score command's ranking, `newer` the leader scores that
// changed after it, `in_game` the client numbers of the players in the game
// at the end, and `viewed` the score of the client whose view the demo shows,
// when the demo tells it.
//
// Who holds a place: the viewed client holds the place whose newer score is
// its own; the other places go to the other players in the board's ranking,
// or, with two players and the viewed one placed, to the other player. A
// place that nobody can be told to hold changes no score.
// Returns the board with the newer scores put in.
ScoreBoard WithNewerLeaderScores(ScoreBoard board, const LeaderScores& newer, const std::vector<int>& in_game,
                                 const std::optional<ClientScore>& viewed);

}  // namespace kv
