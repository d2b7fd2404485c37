/*
 * Resolves each player's client number, with the position standing in where player_clients is too
 * short, and takes the first entry naming it, so later duplicates are ignored.
 */
#include "analysis/ProtocolScores.h"

#include "analysis/Roster.h"

namespace kv {

std::vector<std::int32_t> ProtocolScores(const DemoInfo& info) {
  std::vector<std::int32_t> scores(info.player_strings.size(), NoScore);
  for (std::size_t i = 0; i < scores.size(); ++i) {
    const int client = i < info.player_clients.size() ? info.player_clients[i] : static_cast<int>(i);
    for (const ClientScore& entry : info.client_scores) {
      if (entry.client == client) {
        scores[i] = entry.score;
        break;
      }
    }
  }
  return scores;
}

}  // namespace kv
