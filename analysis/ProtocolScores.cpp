#include "analysis/ProtocolScores.h"

#include <string_view>
#include <unordered_map>

#include "analysis/Roster.h"
#include "protocol/DemoProtocol.h"
#include "core/DecimalText.h"

namespace kv {

std::vector<std::int32_t> ProtocolScores(const DemoInfo& info) {
  std::vector<std::int32_t> scores(info.player_strings.size(), NoScore);
  const protocol::ProtocolFacts* facts = protocol::FactsOf(info.protocol);
  if (info.score_lines.empty() || facts == nullptr) return scores;

  const std::vector<std::string_view> fields = SplitScoreFields(info.score_lines.back());
  const long groups = ParseDecimal(fields[0]).value_or(-1);
  const protocol::ScoreLayout layout = protocol::ScoreLayoutOf(*facts, fields.size(), groups);

  std::unordered_map<std::int32_t, std::int32_t> by_client;
  for (std::size_t at = static_cast<std::size_t>(layout.header_fields); at + 1 < fields.size();
       at += static_cast<std::size_t>(layout.fields_per_client)) {
    const std::optional<std::int32_t> client = ParseDecimal(fields[at]);
    const std::optional<std::int32_t> score = ParseDecimal(fields[at + 1]);
    if (client) by_client.emplace(*client, score.value_or(NoScore));
  }
  for (std::size_t i = 0; i < scores.size(); ++i) {
    const std::int32_t client =
        i < info.player_clients.size() ? info.player_clients[i] : static_cast<std::int32_t>(i);
    if (const auto found = by_client.find(client); found != by_client.end()) scores[i] = found->second;
  }
  return scores;
}

}  // namespace kv
