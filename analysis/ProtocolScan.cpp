/*
 * Walks a demo's messages in file order and gathers its final configstrings, scores and length
 * into a DemoInfo. ProtocolScan hands each piece of the file to its Walker, which collects whole
 * messages into batches and feeds them to a ScanVisitor, either as bare snapshot times or through
 * the full message decoder. The visitor keeps the latest configstrings and passes commands,
 * configstrings and message ends on to the ScoreTracker. Pieces must be given in order, each
 * starting where the last walk stopped, and Finish comes after the last one.
 */
#include "analysis/ProtocolScan.h"

#include <algorithm>
#include <array>
#include <optional>

#include "analysis/ScoreTracker.h"
#include "analysis/ServerCommandText.h"
#include "analysis/Utf8Text.h"
#include "protocol/DemoMessages.h"
#include "protocol/DemoProtocol.h"
#include "protocol/MessageBits.h"
#include "protocol/RecordedLength.h"
#include "protocol/ServerMessage.h"
#include "protocol/SnapshotOpenings.h"
#include "core/DecimalText.h"
#include "core/DemoListing.h"

namespace kv {
namespace {

using protocol::ProtocolFacts;

constexpr std::string_view kPlayerPrefix = "n\\";

// Follows the configstrings the analysis needs and the server commands, message
// by message.
class ScanVisitor final : public protocol::MessageVisitor {
 public:
  ScanVisitor(protocol::MessageSource& messages, const ProtocolFacts& facts) : facts_(facts), scores_(messages, facts) {}

  // A new game state starts the configstrings afresh, so players and map texts of the one before
  // must not linger in slots the new one leaves unset.
  bool GameStateStart() override {
    for (std::string& text : kept_) text.clear();
    scores_.NewGameState();
    length_.GameState();
    return true;
  }

  bool ConfigString(int index, std::string_view text) override {
    SetConfigString(index, text);
    return true;
  }

  bool ServerCommand(std::string_view text) override {
    SplitServerCommand(text, words_);
    // The score tracker gets each command before the word count is checked, so it sees commands of
    // a single word too.
    scores_.ServerCommand(words_, text);
    if (words_.size() < 2) return true;
    const std::string_view verb = words_[0];
    if (verb == "cs") {
      if (const auto index = ParseDecimal(words_[1])) SetConfigString(*index, JoinWordsFrom(words_, 2));
    } else if (verb == "bcs0") {
      // A long configstring comes in pieces: the first, the middle ones, the last.
      big_index_ = ParseDecimal(words_[1]);
      big_text_ = words_.size() > 2 ? words_[2] : std::string_view();
    } else if (verb == "bcs1" && big_index_) {
      AddBigPiece();
    } else if (verb == "bcs2" && big_index_) {
      // The configstring changes only once its last piece has arrived. Clearing the index
      // afterwards keeps a stray later piece from extending a finished string.
      if (AddBigPiece()) SetConfigString(*big_index_, big_text_);
      big_index_.reset();
    }
    return true;
  }

  // Appends a long configstring's next piece; a string that would reach the
  // game's limit for one is dropped, as the game drops it, so pieces cannot
  // grow it without end.
  bool AddBigPiece() {
    const std::string_view piece = words_.size() > 2 ? std::string_view(words_[2]) : std::string_view();
    if (big_text_.size() + piece.size() >= protocol::kBigStringCapacity) {
      // Without an index the remaining pieces of the dropped string are skipped until the next
      // "bcs0".
      big_index_.reset();
      return false;
    }
    big_text_ += piece;
    return true;
  }

  bool Snapshot(std::int32_t server_time) override {
    snapshot_in_message_ = true;
    length_.Snapshot(server_time);
    return true;
  }

  // Builds the result from the state at the end of the walk. The texts and player lists are filled
  // before the score tracker is given info, so keep that order.
  DemoInfo Finish() {
    DemoInfo info;
    info.readable = true;
    info.protocol = facts_.protocol;
    info.server_info = kept_[protocol::kServerInfoIndex] + kept_[protocol::kSystemInfoIndex] + "\\";
    info.music = kept_[protocol::kMusicIndex];
    info.real_map_name = kept_[protocol::kMessageIndex];
    for (int client = 0; client < protocol::kMaxClients; ++client) {
      const std::string& slot = kept_[kFirstPlayerSlot + static_cast<std::size_t>(client)];
      // Empty slots are skipped, so position i in player_strings is not client i; player_clients,
      // filled in step with it, gives the client number.
      if (slot.empty()) continue;
      info.player_strings.push_back(slot.starts_with(kPlayerPrefix) ? slot.substr(kPlayerPrefix.size()) : slot);
      info.player_clients.push_back(client);
    }
    if (facts_.utf8_strings) {
      // Converted only here, on the final texts, rather than at every configstring change.
      for (std::string* text : {&info.server_info, &info.music, &info.real_map_name}) *text = Utf8ToLocal(*text);
      for (std::string& text : info.player_strings) text = Utf8ToLocal(text);
    }
    if (scores_.FinalLine()) info.score_lines.push_back(*scores_.FinalLine());
    info.client_scores = scores_.FinalScores(info);
    info.team_scores = scores_.FinalTeamScores(info);
    info.length_ms = length_.Milliseconds();
    return info;
  }

  // Called for a run of messages that hold a snapshot alone, in place of
  // Snapshot and MessageWalked for each.
  void SnapshotsWalked(const std::optional<std::int32_t>* times, const std::uint64_t* ends,
                       const std::string_view* messages, std::size_t count) {
    // Each time is dereferenced unchecked, so the caller must have made sure that all count
    // entries hold a value.
    for (std::size_t k = 0; k < count; ++k) length_.Snapshot(*times[k]);
    scores_.SnapshotsWalked(ends, messages, count);
  }

  // Called after each message: where it ends in the file and its bytes.
  void MessageWalked(std::uint64_t end, std::string_view message) {
    scores_.MessageWalked(end, message, snapshot_in_message_);
    // Cleared for the next message, since the flag tells the score tracker about this one alone.
    snapshot_in_message_ = false;
  }

 private:
  // Kept configstrings: server info, system info, music, message, then one
  // slot per client.
  static constexpr std::size_t kFirstPlayerSlot = 4;

  // Both the game state's configstrings and those changed by commands come through here. The score
  // tracker sees every index in range, while kept_ stores only the ones Finish needs. For a player
  // the index is shifted: first_player_index + 2 is client 2 and lands in slot 6, after the four
  // fixed texts.
  void SetConfigString(int index, std::string_view text) {
    if (index < 0 || index >= protocol::kMaxConfigStrings) return;  // the game refuses these
    scores_.ConfigString(index, text);
    if (index <= protocol::kMessageIndex) {
      kept_[static_cast<std::size_t>(index)] = text;
    } else if (index >= facts_.first_player_index && index < facts_.first_player_index + protocol::kMaxClients) {
      kept_[kFirstPlayerSlot + static_cast<std::size_t>(index - facts_.first_player_index)] = text;
    }
  }

  const ProtocolFacts& facts_;
  std::array<std::string, kFirstPlayerSlot + protocol::kMaxClients> kept_;
  ScoreTracker scores_;
  bool snapshot_in_message_ = false;
  std::vector<std::string_view> words_;
  std::optional<std::int32_t> big_index_;
  std::string big_text_;
  protocol::RecordedLength length_;
};

}  // namespace

// The messages go in batches: those that hold a snapshot alone are read by
// their openings, the others walked whole, all in file order.
class ProtocolScan::Walker {
 public:
  // Only Huffman-coded messages are tried by their openings. High bytes are kept for protocols
  // with UTF-8 strings, because Finish has to convert them.
  Walker(protocol::MessageSource& messages, const ProtocolFacts& facts)
      : facts_(facts),
        coded_(facts.coding == protocol::MessageCoding::kHuffman),
        high_(facts.utf8_strings ? protocol::HighBytes::kKept : protocol::HighBytes::kReplaced),
        visitor_(messages, facts) {}

  // Walks batch after batch until the piece holds no further whole message or the walk ends, and
  // returns the position reached in the piece.
  std::size_t Walk(std::string_view piece, std::uint64_t offset, bool more_follows) {
    protocol::DemoMessages messages(piece, more_follows);
    while (!ended_) {
      std::size_t count = 0;
      while (count < batch_.size()) {
        const std::optional<std::string_view> message = messages.Next();
        if (!message) break;
        // The batch holds views, not copies, so it has to be walked before Walk returns and the
        // caller lets go of the piece.
        batch_[count] = std::string_view(message->data(), message->size());
        // Positions count from the start of the piece; adding offset makes them positions in the
        // file, as the score tracker is given them.
        ends_[count++] = offset + messages.Position();
      }
      // Messages read before the end was met are still in the batch, so they are walked below even
      // when this sets ended_.
      ended_ = messages.Ended();
      if (count == 0) break;
      if (!WalkBatch(count)) {
        ended_ = true;
        break;
      }
    }
    return messages.Position();
  }

  bool Ended() const { return ended_; }
  DemoInfo Finish() { return visitor_.Finish(); }

 private:
  // False when a message ends the walk.
  bool WalkBatch(std::size_t count) {
    if (coded_) {
      openings_.Times(batch_.data(), count, times_.data());
      // Only the first count entries belong to this batch; those behind them may be left from a
      // fuller one.
      if (std::all_of(times_.begin(), times_.begin() + static_cast<std::ptrdiff_t>(count),
                      [](const std::optional<std::int32_t>& time) { return time.has_value(); })) {
        visitor_.SnapshotsWalked(times_.data(), ends_.data(), batch_.data(), count);
        return true;
      }
    }
    for (std::size_t k = 0; k < count; ++k) {
      protocol::WalkEnd end = protocol::WalkEnd::kFinished;
      // In a mixed batch the order is kept: with times for messages 0 and 2 only, message 1 is
      // decoded whole between the two snapshots. times_ is not filled for uncoded protocols, hence
      // the test of coded_ first.
      if (coded_ && times_[k]) {
        visitor_.Snapshot(*times_[k]);
      } else {
        end = protocol::WalkServerMessage(batch_[k], visitor_, text_, facts_.coding, high_);
      }
      // Reported for a broken message too, before the walk stops, so the tracker still learns
      // where it ended.
      visitor_.MessageWalked(ends_[k], batch_[k]);
      if (end == protocol::WalkEnd::kBroken) return false;
    }
    return true;
  }

  const ProtocolFacts& facts_;
  const bool coded_;
  const protocol::HighBytes high_;
  ScanVisitor visitor_;
  bool ended_ = false;
  std::string text_;
  std::array<std::string_view, protocol::kOpeningBatch> batch_;
  std::array<std::uint64_t, protocol::kOpeningBatch> ends_{};
  std::array<std::optional<std::int32_t>, protocol::kOpeningBatch> times_;
  protocol::SnapshotOpenings openings_;
};

ProtocolScan::ProtocolScan(int protocol, protocol::MessageSource& messages) {
  // An unknown protocol leaves walker_ null, and the other methods test for that.
  if (const ProtocolFacts* facts = protocol::FactsOf(protocol)) walker_ = std::make_unique<Walker>(messages, *facts);
}

// Defined here, where Walker is a complete type, as the unique_ptr needs to delete it.
ProtocolScan::~ProtocolScan() = default;

std::size_t ProtocolScan::Walk(std::string_view piece, std::uint64_t offset, bool more_follows) {
  // Without a walker the whole piece counts as walked, so no rest is left to carry over.
  return walker_ ? walker_->Walk(piece, offset, more_follows) : piece.size();
}

bool ProtocolScan::Ended() const { return !walker_ || walker_->Ended(); }

DemoInfo ProtocolScan::Finish() {
  if (walker_) return walker_->Finish();
  // A protocol without a known layout: readable, with nothing known.
  DemoInfo info;
  info.readable = true;
  // The same text a walk gives when both info strings are empty, so lookups meet one form.
  info.server_info = "\\";
  return info;
}

DemoInfo ScanProtocolDemoBytes(std::string_view bytes, int protocol) {
  // The source is declared before the scan and so outlives it; Finish may still read messages from
  // it. Both use the same bytes from offset 0, so the recorded ends fit.
  protocol::MessagesInMemory messages(bytes);
  ProtocolScan scan(protocol, messages);
  scan.Walk(bytes, 0, false);
  return scan.Finish();
}

std::string RecordedLengthText(const DemoInfo& info) {
  // Tests whether a length is present, not its value: a length of 0 is shown as a time.
  if (!info.length_ms) return "N/A";
  return FormatClock(RoundedSeconds(*info.length_ms));
}

}  // namespace kv
