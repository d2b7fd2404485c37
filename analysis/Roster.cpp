#include "analysis/Roster.h"

#include <algorithm>
#include <numeric>
#include <unordered_map>

#include "core/DecimalText.h"
#include "analysis/InfoText.h"
#include "analysis/ProtocolScores.h"

namespace kv {
namespace {

constexpr std::size_t kFieldsBeforeGroups = 3;
constexpr std::size_t kFieldsPerGroup = 6;
constexpr std::size_t kScoreFieldChars = 3;
constexpr std::int32_t kFirstScorelessTeam = 3;
constexpr std::int32_t kSpectatorIcon = 5;

std::optional<std::int32_t> FieldValue(const std::vector<std::string_view>& fields,
                                       std::size_t n) {
  if (n < 1 || n > fields.size()) return std::nullopt;
  return ParseDecimal(fields[n - 1].substr(0, kScoreFieldChars));
}

// The score of every player from the last score line, in one pass over its
// groups: the first group naming a player's client number decides. A ".dm3"
// demo's players are numbered by the slots of their configstrings, as the
// later protocols' are; without those numbers, by their position.
std::vector<std::int32_t> ScoresByClient(const DemoInfo& info) {
  if (info.protocol != 0) return ProtocolScores(info);
  const std::size_t players = info.player_strings.size();
  std::vector<std::int32_t> scores(players, NoScore);
  if (info.score_lines.empty()) return scores;
  std::unordered_map<std::int32_t, std::size_t> position_of;
  for (std::size_t i = 0; i < players; ++i) {
    position_of.emplace(i < info.player_clients.size() ? info.player_clients[i] : static_cast<std::int32_t>(i), i);
  }
  const std::vector<std::string_view> fields = SplitScoreFields(info.score_lines.back());
  std::vector<bool> decided(players, false);
  for (std::size_t k = 0; k <= players; ++k) {
    const std::size_t client_field = kFieldsPerGroup * k + kFieldsBeforeGroups + 1;
    if (client_field > fields.size()) break;
    const std::optional<std::int32_t> client = FieldValue(fields, client_field);
    const auto found = client ? position_of.find(*client) : position_of.end();
    if (found == position_of.end() || decided[found->second]) continue;
    decided[found->second] = true;
    scores[found->second] = FieldValue(fields, client_field + 1).value_or(NoScore);
  }
  return scores;
}

// Bots carry their skill as a number with decimals ("4.00"); its whole part is
// the skill level. A plain integer reads as itself.
std::optional<std::int32_t> ParseSkill(std::string_view text) {
  const std::size_t point = text.find('.');
  if (point != std::string_view::npos) {
    const std::string_view decimals = text.substr(point + 1);
    if (decimals.empty() ||
        !std::all_of(decimals.begin(), decimals.end(),
                     [](char c) { return c >= '0' && c <= '9'; })) {
      return std::nullopt;
    }
  }
  return ParseDecimal(text.substr(0, point));
}

// The later games write a bot's skill right-aligned ("%5.2f"), so their
// demos' values may start with blanks.
std::string_view SkillText(std::string_view value, bool right_aligned) {
  if (right_aligned) value.remove_prefix(std::min(value.find_first_not_of(' '), value.size()));
  return value;
}

// The player's name: the player string up to its first backslash.
std::string_view PlayerName(std::string_view player_string) {
  return player_string.substr(0, player_string.find('\\'));
}

// The score a player ranks by: none for the teams without scores.
std::int32_t RankingScore(std::int32_t team, std::int32_t score) {
  return team >= kFirstScorelessTeam ? SpectatorScore : score;
}

// The positions of `scores` from the highest score to the lowest; equal
// scores keep their order.
std::vector<std::size_t> RankOrder(const std::vector<std::int32_t>& scores) {
  std::vector<std::size_t> order(scores.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return scores[a] > scores[b]; });
  return order;
}

// The client number of the player at position `i` of the player strings:
// its slot, or its position when the demo tells none.
int ClientOf(const DemoInfo& info, std::size_t i) {
  return i < info.player_clients.size() ? info.player_clients[i] : static_cast<int>(i);
}

PlayerInf ReadPlayer(const std::string& player_string, bool right_aligned_skill) {
  const std::string text = player_string + "\\";
  PlayerInf player;
  player.name = PlayerName(player_string);
  player.model = InfoValue(text, "\\model");
  const std::optional<std::string_view> skill = FindInfoValue(text, "\\skill");
  player.skill = skill ? ParseSkill(SkillText(*skill, right_aligned_skill)).value_or(-1) : -1;
  player.team = PlayerTeam(player_string);
  if (player.team == kFirstScorelessTeam) {
    player.icon_index = kSpectatorIcon;
  } else if (player.skill >= 0) {
    player.icon_index = player.skill - 1;
  }
  return player;
}

RosterRow MakeRow(const PlayerInf& player) {
  RosterRow row;
  row.text = player.name;
  row.colour_codes = player.colour_codes;
  if (player.team < kFirstScorelessTeam && player.score > NoScore) {
    row.text += " ^1(" + std::to_string(player.score) + ")";
  }
  if (player.icon_index >= 0 && player.icon_index <= 6) row.icon_index = player.icon_index;
  return row;
}

}  // namespace

std::int32_t PlayerTeam(std::string_view player_string) {
  // A "\t" key at the very end has no value, so it reads as missing as well.
  const std::optional<std::string_view> team = FindInfoValue(player_string, "\\t");
  return team ? ParseDecimal(*team).value_or(-1) : -1;
}

std::optional<std::int32_t> ScoreField(std::string_view line, std::size_t n) {
  return FieldValue(SplitScoreFields(line), n);
}

std::int32_t PlayerScore(const DemoInfo& info, std::size_t i) {
  if (i >= info.player_strings.size()) return NoScore;
  return ScoresByClient(info)[i];
}

Roster BuildRoster(const DemoInfo& info) {
  Roster roster;
  const std::vector<std::int32_t> scores = ScoresByClient(info);
  const ColourCodes colour_codes = ColourCodesOf(info);
  roster.players.reserve(info.player_strings.size());
  std::vector<std::int32_t> ranking_scores;
  ranking_scores.reserve(info.player_strings.size());
  for (std::size_t i = 0; i < info.player_strings.size(); ++i) {
    PlayerInf player = ReadPlayer(info.player_strings[i], info.protocol != 0);
    player.score = RankingScore(player.team, scores[i]);
    player.colour_codes = colour_codes;
    ranking_scores.push_back(player.score);
    roster.players.push_back(std::move(player));
  }

  const std::vector<std::size_t> order = RankOrder(ranking_scores);
  roster.rows.reserve(order.size());
  for (const std::size_t i : order) {
    PlayerInf& player = roster.players[i];
    player.placed = 1;
    player.row_index = static_cast<std::int32_t>(roster.rows.size());
    roster.rows.push_back(MakeRow(player));
  }
  return roster;
}

std::vector<std::string_view> SplitScoreFields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t blank = line.find(' ', start);
    if (blank == std::string_view::npos) {
      fields.push_back(line.substr(start));
      return fields;
    }
    fields.push_back(line.substr(start, blank - start));
    start = blank + 1;
  }
}

std::vector<RankedPlayer> PlayersByScore(const DemoInfo& info, const Roster& roster) {
  std::vector<RankedPlayer> players;
  for (std::size_t i = 0; i < roster.players.size(); ++i) players.push_back({&roster.players[i], ClientOf(info, i)});
  std::stable_sort(players.begin(), players.end(), [](const RankedPlayer& a, const RankedPlayer& b) {
    return a.facts->row_index < b.facts->row_index;
  });
  return players;
}

std::vector<PlayerStanding> PlayerStandings(const DemoInfo& info) {
  const std::vector<std::int32_t> scores = ScoresByClient(info);
  std::vector<std::int32_t> teams, ranking_scores;
  teams.reserve(scores.size());
  ranking_scores.reserve(scores.size());
  for (std::size_t i = 0; i < info.player_strings.size(); ++i) {
    teams.push_back(PlayerTeam(info.player_strings[i]));
    ranking_scores.push_back(RankingScore(teams.back(), scores[i]));
  }
  std::vector<PlayerStanding> standings;
  standings.reserve(scores.size());
  for (const std::size_t i : RankOrder(ranking_scores)) {
    standings.push_back({PlayerName(info.player_strings[i]), ClientOf(info, i), teams[i], ranking_scores[i]});
  }
  return standings;
}

}  // namespace kv
