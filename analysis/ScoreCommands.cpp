/*
 * Turns score commands into client and score pairs through a table that maps each verb to a plain
 * function. ScoreTracker::ServerCommand looks up the reader, then calls it with the fields after
 * the verb, the protocol facts and CPMA's live leader scores; the readers keep no state between
 * calls. A result without a value leaves the tracker's board as it was, whereas an empty board
 * replaces it. An entry whose client or score does not parse is skipped without failing the
 * command.
 */
#include "analysis/ScoreCommands.h"

#include <array>
#include <utility>

#include "analysis/QuakeLiveScores.h"
#include "core/DecimalText.h"

namespace kv {
namespace {

// "scores <count> <red> <blue>" (OpenArena adds a field), then per client its
// number, its score and further fields (see protocol::ScoreLayoutOf).
std::optional<ScoreBoard> ReadQuake3Scores(const ScoreCommand& command) {
  const std::vector<std::string_view>& fields = command.fields;
  if (fields.empty()) return std::nullopt;
  // An unreadable count is passed on as -1, so ScoreLayoutOf still picks a layout.
  const long groups = ParseDecimal(fields[0]).value_or(-1);
  const protocol::ScoreLayout layout = protocol::ScoreLayoutOf(command.facts, fields.size(), groups);
  ScoreBoard board;
  // The bound needs a score field after the client number, so a group cut short before its score
  // is dropped.
  for (std::size_t at = static_cast<std::size_t>(layout.header_fields); at + 1 < fields.size();
       at += static_cast<std::size_t>(layout.fields_per_client)) {
    const std::optional<std::int32_t> client = ParseDecimal(fields[at]);
    const std::optional<std::int32_t> score = ParseDecimal(fields[at + 1]);
    if (client && score) board.push_back({*client, *score});
  }
  return board;
}

// CPMA's "dmscores <first> <second> ...": the client numbers of the leading
// places; their scores are the live leader scores.
std::optional<ScoreBoard> ReadCpmaLeaders(const ScoreCommand& command) {
  const std::vector<std::string_view>& fields = command.fields;
  if (fields.size() < 2) return std::nullopt;
  ScoreBoard board;
  const std::array<std::optional<std::int32_t>, 2> scores = {command.leaders.first, command.leaders.second};
  for (std::size_t place = 0; place < scores.size(); ++place) {
    const std::optional<std::int32_t> client = ParseDecimal(fields[place]);
    // A place without a live score is left out, so the board may hold one entry or none.
    if (client && *client >= 0 && scores[place]) board.push_back({*client, *scores[place]});
  }
  return board;
}

// CPMA's "xscores <count>", then per client seven fields: its number, its
// score, a packed text and four numbers.
std::optional<ScoreBoard> ReadCpmaTeamScores(const ScoreCommand& command) {
  constexpr std::size_t kFieldsPerClient = 7;
  const std::vector<std::string_view>& fields = command.fields;
  if (fields.empty() || !ParseDecimal(fields[0])) return std::nullopt;
  ScoreBoard board;
  // The count only has to parse; the fields present set the number of groups. With 15 fields,
  // groups start at 1 and 8, and their scores are at 2 and 9.
  for (std::size_t at = 1; at + 1 < fields.size(); at += kFieldsPerClient) {
    const std::optional<std::int32_t> client = ParseDecimal(fields[at]);
    const std::optional<std::int32_t> score = ParseDecimal(fields[at + 1]);
    if (client && score) board.push_back({*client, *score});
  }
  return board;
}

// Quake Live's command of one game type.
template <QuakeLiveScores kKind>
std::optional<ScoreBoard> ReadQuakeLiveScores(const ScoreCommand& command) {
  return QuakeLiveScoreBoard(kKind, command.fields, command.facts.protocol);
}

// The size is fixed at 10, so a new verb needs it raised along with its entry.
constexpr std::array<std::pair<std::string_view, ScoreCommandReader>, 10> kReaders = {{
    {"scores", ReadQuake3Scores},
    {"dmscores", ReadCpmaLeaders},
    {"xscores", ReadCpmaTeamScores},
    {"scores_ffa", ReadQuakeLiveScores<QuakeLiveScores::kFreeForAll>},
    {"scores_duel", ReadQuakeLiveScores<QuakeLiveScores::kDuel>},
    {"scores_rr", ReadQuakeLiveScores<QuakeLiveScores::kRedRover>},
    {"scores_ca", ReadQuakeLiveScores<QuakeLiveScores::kClanArena>},
    {"scores_tdm", ReadQuakeLiveScores<QuakeLiveScores::kTeamDeathmatch>},
    {"scores_ft", ReadQuakeLiveScores<QuakeLiveScores::kFreezeTag>},
    {"scores_ctf", ReadQuakeLiveScores<QuakeLiveScores::kCaptureTheFlag>},
}};

}  // namespace

ScoreCommandReader ScoreCommandReaderOf(std::string_view verb) {
  for (const auto& [name, reader] : kReaders) {
    if (name == verb) return reader;
  }
  // ServerCommand takes nullptr to mean the command carries no scores and ignores it.
  return nullptr;
}

std::optional<std::int32_t> LiveScoreValue(std::string_view text) {
  const std::optional<std::int32_t> value = ParseDecimal(text);
  if (!value || *value == kNobodyScore) return std::nullopt;
  return value;
}

}  // namespace kv
