#include "analysis/ScoreTracker.h"

#include <algorithm>
#include <array>
#include <string>

#include "analysis/InfoText.h"
#include "analysis/LeaderScores.h"
#include "analysis/Roster.h"
#include "core/DecimalText.h"
#include "protocol/DemoMessages.h"
#include "protocol/PlayerState.h"

namespace kv {
namespace {

// Configstrings of the live scores: Quake III's leading places (or red and
// blue team scores in team games), and CPMA's game and round information,
// whose "sb" and "sr" hold the first and second place (blue and red in team
// modes).
constexpr int kFirstPlaceIndex = 6;
constexpr int kSecondPlaceIndex = 7;
constexpr int kCpmaGameInfoIndex = 672;
constexpr int kCpmaRoundInfoIndex = 710;
constexpr std::int32_t kFirstTeamGame = 3;
constexpr std::int32_t kFirstScorelessTeam = 3;

// The game reads the intermission configstring as a number: any non-zero
// number means the intermission is on.
bool IsOn(std::string_view value) {
  std::size_t i = value.find_first_not_of(" \t");
  if (i == std::string_view::npos) return false;
  if (value[i] == '-' || value[i] == '+') ++i;
  for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i) {
    if (value[i] != '0') return true;
  }
  return false;
}

// The value of `key` in an info text whose first key has no leading
// backslash, as CPMA writes them; no value when the key is absent.
std::optional<std::string> CpmaValue(std::string_view text, std::string_view key) {
  const std::string info = "\\" + std::string(text) + "\\";
  const std::string pattern = "\\" + std::string(key) + "\\";
  if (info.find(pattern) == std::string::npos) return std::nullopt;
  return InfoValue(info, pattern.substr(0, pattern.size() - 1));
}

bool IsCpma(const DemoInfo& info) { return InfoValue(info.server_info, "\\gamename") == "cpma"; }

bool IsTeamGame(const DemoInfo& info) {
  return ParseDecimal(InfoValue(info.server_info, "\\g_gametype")).value_or(0) >= kFirstTeamGame;
}

}  // namespace

ScoreTracker::ScoreTracker(protocol::MessageSource& messages, const protocol::ProtocolFacts& facts)
    : messages_source_(&messages), facts_(facts), knows_views_(protocol::KnowsPlayerState(facts.protocol)) {}

void ScoreTracker::NewGameState() {
  NewMatch();
  quake3_ = {};
  cpma_ = {};
  first_snapshot_pending_ = true;
}

void ScoreTracker::NewMatch() {
  board_.reset();
  final_line_.reset();
  intermission_ = false;
  awaiting_final_ = false;
  final_taken_ = false;
  over_at_message_.reset();
  quake3_.newer = {};
  cpma_.newer = {};
}

void ScoreTracker::MatchOver() {
  if (!over_at_message_) over_at_message_ = messages_;
}

void ScoreTracker::ConfigString(int index, std::string_view text) {
  if (index == facts_.intermission_index) {
    const bool on = IsOn(text);
    if (on && !intermission_ && !final_taken_) {
      awaiting_final_ = true;
      MatchOver();
    }
    intermission_ = on;
  } else if (index == kFirstPlaceIndex) {
    SetLive(quake3_, text, std::nullopt);
  } else if (index == kSecondPlaceIndex) {
    SetLive(quake3_, std::nullopt, text);
  } else if (index == kCpmaRoundInfoIndex) {
    SetCpmaLive(text);
  } else if (index == kCpmaGameInfoIndex) {
    // "tw" 0 means a match is on; anything else is a warm-up or its count-down.
    const bool in_match = CpmaValue(text, "tw") == "0";
    if (in_match && !cpma_in_match_) NewMatch();
    cpma_in_match_ = in_match;
    if (in_match) SetCpmaLive(text);
  }
}

void ScoreTracker::SetCpmaLive(std::string_view text) {
  const std::optional<std::string> first = CpmaValue(text, "sb");
  const std::optional<std::string> second = CpmaValue(text, "sr");
  SetLive(cpma_, first, second);
}

void ScoreTracker::SetLive(Live& live, std::optional<std::string_view> first, std::optional<std::string_view> second) {
  const std::array<std::optional<std::string_view>, 2> texts = {first, second};
  const std::array<std::optional<std::int32_t> LeaderScores::*, 2> places = {&LeaderScores::first,
                                                                             &LeaderScores::second};
  for (std::size_t place = 0; place < places.size(); ++place) {
    if (texts[place]) live.now.*places[place] = LiveScoreValue(*texts[place]);
  }
  if (over_at_message_) return;
  // A place left empty after the board ranked two players: one of them left
  // the game (a forfeit), which ends the match.
  for (const std::optional<std::string_view>& text : texts) {
    if (text && board_ && board_->size() >= 2 && ParseDecimal(*text) == kNobodyScore) {
      MatchOver();
      return;
    }
  }
  for (std::size_t place = 0; place < places.size(); ++place) {
    if (texts[place]) live.newer.*places[place] = live.now.*places[place];
  }
}

void ScoreTracker::ServerCommand(const std::vector<std::string_view>& words, std::string_view text) {
  if (words.empty()) return;
  const std::string_view verb = words[0];
  if (verb == "map_restart") {
    NewMatch();
    return;
  }
  const ScoreCommandReader reader = ScoreCommandReaderOf(verb);
  if (reader == nullptr || final_taken_ || (over_at_message_ && !awaiting_final_)) return;
  fields_.assign(words.begin() + 1, words.end());
  std::optional<ScoreBoard> board = reader(ScoreCommand{fields_, facts_, cpma_.now});
  if (!board) return;
  board_ = std::move(*board);
  const std::size_t fields_start = std::min(text.find(verb) + verb.size() + 1, text.size());
  final_line_ = std::string(text.substr(fields_start));
  board_message_ = messages_;
  quake3_.newer = {};
  cpma_.newer = {};
  if (awaiting_final_) {
    final_taken_ = true;
    MatchOver();
  }
}

void ScoreTracker::FirstSnapshot(std::string_view message) {
  // The first snapshot of a game state is whole: unless its view follows
  // another player, its client is the recording one.
  first_snapshot_pending_ = false;
  recorder_.reset();
  if (!knows_views_) return;
  const auto player = protocol::ReadSnapshotPlayer(message);
  if (player && player->whole && (player->movement_flags.value_or(0) & protocol::kFollowingFlag) == 0) {
    recorder_ = player->client.value_or(0);
  }
}

std::optional<ClientScore> ScoreTracker::ViewedScore(const std::vector<int>& in_game) const {
  if (!knows_views_) return std::nullopt;
  std::optional<int> client;
  std::optional<std::int32_t> score;
  // A recording player sees its own view; a recording spectator follows others.
  if (recorder_ && std::find(in_game.begin(), in_game.end(), *recorder_) != in_game.end()) client = recorder_;

  const std::size_t limit = over_at_message_.value_or(messages_);
  const std::size_t oldest = messages_ - std::min(messages_, lengths_.size());
  std::uint64_t end = end_;
  for (std::size_t i = messages_; i-- > oldest;) {
    const std::size_t length = lengths_[i % kKeptMessages];
    const std::string_view message = messages_source_->MessageEndingAt(end, length);
    end -= length + protocol::kMessageHeaderBytes;
    if (i >= limit) continue;
    // Before the board the view's score is the board's: only its client is
    // still sought there.
    const bool after_board = !board_ || i > board_message_;
    if (!after_board && client) break;
    const std::optional<protocol::SnapshotPlayer> player = protocol::ReadSnapshotPlayer(message);
    if (!player) continue;
    if (!client) client = player->client;
    if (!score && after_board) score = player->score;
    if (player->whole) {
      client = client.value_or(0);
      if (after_board) score = score.value_or(0);
    }
    if (client && score) break;
  }
  if (!client) return std::nullopt;
  if (!score && board_) {
    const auto named = std::find_if(board_->begin(), board_->end(), [&](const ClientScore& e) { return e.client == *client; });
    if (named != board_->end()) score = named->score;
  }
  if (!score) return std::nullopt;
  return ClientScore{*client, *score};
}

std::optional<TeamScores> ScoreTracker::FinalTeamScores(const DemoInfo& info) const {
  if (!IsTeamGame(info)) return std::nullopt;
  // Quake III keeps red first and blue second; CPMA keeps blue ("sb") first.
  const bool cpma = IsCpma(info);
  const LeaderScores& live = cpma ? cpma_.now : quake3_.now;
  if (!live.first || !live.second) return std::nullopt;
  return cpma ? TeamScores{*live.second, *live.first} : TeamScores{*live.first, *live.second};
}

std::vector<ClientScore> ScoreTracker::FinalScores(const DemoInfo& info) const {
  ScoreBoard board = board_.value_or(ScoreBoard{});
  const bool cpma = IsCpma(info);
  const bool team_game = IsTeamGame(info);
  const Live& live = cpma ? cpma_ : quake3_;
  if (team_game || (!live.newer.first && !live.newer.second)) return board;

  std::vector<int> in_game;
  for (std::size_t i = 0; i < info.player_strings.size() && i < info.player_clients.size(); ++i) {
    if (PlayerTeam(info.player_strings[i]) < kFirstScorelessTeam) in_game.push_back(info.player_clients[i]);
  }
  return WithNewerLeaderScores(std::move(board), live.newer, in_game, ViewedScore(in_game));
}

}  // namespace kv
