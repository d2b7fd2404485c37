#pragma once

// Follows the scores of a Huffman-coded demo through the scan: the score
// commands, the live scores kept in configstrings, and the events that start
// a new match or end one; gives the final score of each client at the end.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/DemoInfo.h"
#include "analysis/ScoreCommands.h"
#include "protocol/DemoMessages.h"
#include "protocol/DemoProtocol.h"

namespace kv {

class ScoreTracker {
 public:
  // `messages` gives the demo's messages again at the end, when the viewed
  // player's score has to be looked up.
  ScoreTracker(protocol::MessageSource& messages, const protocol::ProtocolFacts& facts);

  // A game state begins: a new map or a reconnection, so a new match.
  void NewGameState();
  void ConfigString(int index, std::string_view text);
  // A server command split into words (the verb first) and its whole text.
  void ServerCommand(const std::vector<std::string_view>& words, std::string_view text);
  // Called after each message the scan walked: where it ends in the file, its
  // bytes, and whether it held a snapshot.
  void MessageWalked(std::uint64_t end, std::string_view message, bool snapshot) {
    if (knows_views_) {
      const auto kept = static_cast<std::uint16_t>(message.size());  // at most the game's longest message
      if (lengths_.size() < kKeptMessages) {
        lengths_.push_back(kept);
      } else {
        lengths_[messages_ % kKeptMessages] = kept;
      }
    }
    ++messages_;
    end_ = end;
    if (snapshot && first_snapshot_pending_) FirstSnapshot(message);
  }

  // The same for a run of `count` messages that each held a snapshot alone.
  void SnapshotsWalked(const std::uint64_t* ends, const std::string_view* messages, std::size_t count) {
    if (first_snapshot_pending_ || knows_views_) {
      for (std::size_t k = 0; k < count; ++k) MessageWalked(ends[k], messages[k], true);
      return;
    }
    messages_ += count;
    end_ = ends[count - 1];
  }

  // The final score line's text (the fields after the command's verb), if any
  // score command was taken.
  const std::optional<std::string>& FinalLine() const { return final_line_; }
  // The final score of each scored client. `info` holds the final server info
  // and player strings with their client numbers.
  std::vector<ClientScore> FinalScores(const DemoInfo& info) const;
  // The teams' live scores at the end, in a team game whose demo kept both.
  std::optional<TeamScores> FinalTeamScores(const DemoInfo& info) const;

 private:
  // Live scores of one game family: what they say now, and what changed
  // after the last score command while its match went on.
  struct Live {
    LeaderScores now;
    LeaderScores newer;
  };

  // How many message lengths are kept to find the messages again from the
  // end: hours of play, in 2 MiB.
  static constexpr std::size_t kKeptMessages = std::size_t{1} << 20;

  void FirstSnapshot(std::string_view message);
  void NewMatch();
  void MatchOver();
  // New texts of the first and second place's live score (no value: unchanged).
  void SetLive(Live& live, std::optional<std::string_view> first, std::optional<std::string_view> second);
  void SetCpmaLive(std::string_view text);
  void TakeBoard(ScoreBoard board, std::string_view text, std::size_t verb_length);
  // The score of the client whose view the demo shows when the match ended,
  // read from the snapshots' player states, walking back from the end.
  std::optional<ClientScore> ViewedScore(const std::vector<int>& in_game) const;

  protocol::MessageSource* messages_source_;
  const protocol::ProtocolFacts& facts_;
  const bool knows_views_;  // the protocol's player state can be read

  std::optional<ScoreBoard> board_;
  std::optional<std::string> final_line_;
  std::size_t board_message_ = 0;
  bool intermission_ = false;
  bool awaiting_final_ = false;
  bool final_taken_ = false;
  // Set when the match ended (intermission, a leader left, final board):
  // later live scores and views belong to what comes after it.
  std::optional<std::size_t> over_at_message_;
  Live quake3_;  // configstrings 6 and 7
  Live cpma_;    // CPMA's round and game information
  bool cpma_in_match_ = false;
  std::vector<std::string_view> fields_;  // scratch: a score command's fields

  // The lengths of the messages walked (the latest ones, as a ring once it is
  // full), to find them again from the end; the first snapshot's view tells
  // the recording client.
  std::vector<std::uint16_t> lengths_;
  std::size_t messages_ = 0;
  std::uint64_t end_ = 0;
  bool first_snapshot_pending_ = true;
  std::optional<int> recorder_;
};

}  // namespace kv
