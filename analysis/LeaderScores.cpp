/*
 * Puts the newer scores of the two leading places over the last score command's board. The viewed
 * client is placed first, by its own score; the places left go to the board's other players in the
 * game, in rank order. Each newer score is then written to the holder of its place.
 */
#include "analysis/LeaderScores.h"

#include <algorithm>
#include <array>

namespace kv {
namespace {

bool Contains(const std::vector<int>& clients, int client) {
  return std::find(clients.begin(), clients.end(), client) != clients.end();
}

// The players in the game that the board names, best ranked first.
std::vector<int> Ranked(const ScoreBoard& board, const std::vector<int>& in_game) {
  std::vector<int> ranked;
  for (const ClientScore& entry : board) {
    // A client the board lists twice keeps its better rank alone, so it cannot take both places.
    if (Contains(in_game, entry.client) && !Contains(ranked, entry.client)) ranked.push_back(entry.client);
  }
  return ranked;
}

// Changes a score in place or appends a client the board lacks; the board is not sorted again.
void SetScore(ScoreBoard& board, int client, std::int32_t score) {
  const auto entry = std::find_if(board.begin(), board.end(), [&](const ClientScore& e) { return e.client == client; });
  if (entry != board.end()) {
    entry->score = score;
  } else {
    board.push_back({client, score});
  }
}

}  // namespace

ScoreBoard WithNewerLeaderScores(ScoreBoard board, const LeaderScores& newer, const std::vector<int>& in_game,
                                 const std::optional<ClientScore>& viewed) {
  const std::array<std::optional<std::int32_t>, 2> scores = {newer.first, newer.second};
  std::array<std::optional<int>, 2> holders;
  if (viewed && Contains(in_game, viewed->client)) {
    for (std::size_t place = 0; place < scores.size(); ++place) {
      // A place without a newer score never matches, and on equal scores the break leaves the
      // viewed client the first place alone.
      if (scores[place] == viewed->score) {
        holders[place] = viewed->client;
        break;
      }
    }
  }
  std::vector<int> ranked = Ranked(board, in_game);
  for (const std::optional<int>& holder : holders) {
    if (holder) std::erase(ranked, *holder);
  }
  // Two players and the viewed one placed: the other holds the other place,
  // named by the board or not.
  if (ranked.empty() && in_game.size() == 2 && (holders[0] || holders[1])) {
    ranked.push_back(in_game[0] == viewed->client ? in_game[1] : in_game[0]);
  }
  auto next = ranked.begin();
  for (std::size_t place = 0; place < scores.size(); ++place) {
    // With scores 20 and 15, client 3 viewed at 15 and a board of 3 then 5, client 3 holds the
    // second place and 5 gets 20. A place without a newer score still uses up a player.
    if (!holders[place] && next != ranked.end()) holders[place] = *next++;
    if (holders[place] && scores[place]) SetScore(board, *holders[place], *scores[place]);
  }
  return board;
}

}  // namespace kv
