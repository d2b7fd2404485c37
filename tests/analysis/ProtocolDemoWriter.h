#pragma once

// Writes demos of the later protocols in exact shapes for the tests: messages
// coded with the game's fixed code (or plain, as protocol 48 sends them),
// framed as the game frames them in a demo file.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "protocol/HuffmanCode.h"
#include "protocol/MessageBits.h"

namespace kv::test {

// One server message as the game writes it: bits least significant first,
// whole bytes coded, the last byte always partly used; or, in a plain
// message, every bit as it stands.
class MessageWriter {
 public:
  explicit MessageWriter(protocol::MessageCoding coding = protocol::MessageCoding::kHuffman)
      : plain_(coding == protocol::MessageCoding::kPlainBytes) {}

  MessageWriter& Bits(std::uint32_t value, int count) {
    const int plain = plain_ ? count : count & 7;
    for (int i = 0; i < plain; ++i) bits_.push_back((value >> i) & 1);
    for (int shift = plain; shift < count; shift += 8) Symbol(shift < 32 ? (value >> shift) & 0xFF : 0);
    return *this;
  }
  MessageWriter& Byte(int value) { return Bits(static_cast<std::uint32_t>(value), 8); }
  MessageWriter& Short(int value) { return Bits(static_cast<std::uint32_t>(value) & 0xFFFF, 16); }
  MessageWriter& Long(std::int32_t value) { return Bits(static_cast<std::uint32_t>(value), 32); }
  MessageWriter& String(std::string_view text) {
    for (const char c : text) Byte(static_cast<unsigned char>(c));
    return Byte(0);
  }
  // The code of any symbol, the empty leaf (256) included.
  MessageWriter& Symbol(int symbol) {
    const auto [code, length] = protocol::HuffmanCode::Messages().CodeOf(symbol);
    for (int i = 0; i < length; ++i) bits_.push_back((code >> i) & 1);
    return *this;
  }
  // The bytes so far, with the game's partly used last byte (a plain
  // message ends on a whole byte).
  std::string Bytes() const {
    std::string bytes(plain_ ? (bits_.size() + 7) / 8 : bits_.size() / 8 + 1, '\0');
    for (std::size_t i = 0; i < bits_.size(); ++i) {
      if (bits_[i]) bytes[i / 8] = static_cast<char>(bytes[i / 8] | (1 << (i % 8)));
    }
    return bytes;
  }

 private:
  std::vector<bool> bits_;
  bool plain_;
};

// Server-to-client command bytes.
inline constexpr int kSvcGameState = 2, kSvcConfigString = 3, kSvcBaseline = 4, kSvcServerCommand = 5,
                     kSvcSnapshot = 7, kSvcEnd = 8;

// A demo file of messages; ends with the end marker unless told otherwise.
class ProtocolDemoWriter {
 public:
  explicit ProtocolDemoWriter(protocol::MessageCoding coding = protocol::MessageCoding::kHuffman) : coding_(coding) {}

  // The first message: a game state with these configstrings (index order as
  // given) and one baseline.
  ProtocolDemoWriter& GameState(const std::vector<std::pair<int, std::string>>& config_strings) {
    MessageWriter message(coding_);
    message.Long(0).Byte(kSvcGameState).Long(0);
    for (const auto& [index, text] : config_strings) message.Byte(kSvcConfigString).Short(index).String(text);
    message.Byte(kSvcBaseline).Bits(1, 10).Byte(0);
    return Frame(message.Bytes());
  }
  // A message of server commands, then a snapshot at `server_time` (none
  // when negative).
  ProtocolDemoWriter& Commands(const std::vector<std::string>& commands, std::int32_t server_time = -1) {
    MessageWriter message(coding_);
    message.Long(0);
    for (const std::string& command : commands) message.Byte(kSvcServerCommand).Long(++command_sequence_).String(command);
    if (server_time >= 0) {
      message.Byte(kSvcSnapshot).Long(server_time).Long(0).Long(0);  // the rest of the snapshot
    } else {
      message.Byte(kSvcEnd);
    }
    return Frame(message.Bytes());
  }
  ProtocolDemoWriter& Snapshot(std::int32_t server_time) { return Commands({}, server_time); }
  // A snapshot whose player state shows `view` (a delta against the snapshot
  // before unless `whole`): the fields given are sent, the others unchanged.
  struct View {
    std::optional<int> client;
    std::optional<int> score;
    bool following = false;
    bool whole = false;
  };
  ProtocolDemoWriter& ViewSnapshot(std::int32_t server_time, const View& view) {
    constexpr int kMovementFlagsField = 19, kClientField = 40, kFollowing = 4096;
    MessageWriter message;
    message.Long(0).Byte(kSvcSnapshot).Long(server_time).Byte(view.whole ? 0 : 1).Byte(0).Byte(0);
    message.Byte(kClientField + 1);
    for (int field = 0; field <= kClientField; ++field) {
      if (field == kMovementFlagsField) {
        message.Bits(1, 1).Bits(view.following ? kFollowing : 0, 16);
      } else if (field == kClientField && view.client) {
        message.Bits(1, 1).Bits(static_cast<std::uint32_t>(*view.client), 8);
      } else {
        message.Bits(0, 1);
      }
    }
    message.Bits(1, 1).Bits(0, 1);  // arrays: no stats
    if (view.score) {
      message.Bits(1, 1).Bits(1, 16).Short(*view.score);
    } else {
      message.Bits(0, 1);
    }
    message.Bits(0, 1).Bits(0, 1).Byte(kSvcEnd);  // no ammo, no powerups; no entities
    return Frame(message.Bytes());
  }
  // A framed message of any bytes.
  ProtocolDemoWriter& Frame(std::string_view body) {
    Int(++sequence_);
    Int(static_cast<std::int32_t>(body.size()));
    bytes_.append(body);
    return *this;
  }
  // A header whose length field is `length`, with no body.
  ProtocolDemoWriter& Header(std::int32_t length) {
    Int(++sequence_);
    Int(length);
    return *this;
  }
  std::string Bytes() const { return bytes_ + std::string(8, '\xFF'); }
  std::string BytesWithoutEnd() const { return bytes_; }

 private:
  void Int(std::int32_t value) {
    for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<char>((static_cast<std::uint32_t>(value) >> (8 * i)) & 0xFF));
  }
  std::string bytes_;
  protocol::MessageCoding coding_;
  std::int32_t sequence_ = 0;
  std::int32_t command_sequence_ = 0;
};

}  // namespace kv::test
