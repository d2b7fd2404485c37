/*
 * Reads a server message command by command and hands its strings and snapshot time to a visitor.
 * WalkServerMessage runs the outer loop and passes a game state to WalkGameState, which works on
 * the same bit reader and scratch text; no value from there lets the outer loop read on. Each
 * string overwrites the text, so a visitor that wants to keep one must copy it.
 */
#include "protocol/ServerMessage.h"

#include <optional>

#include "protocol/DemoProtocol.h"
#include "protocol/MessageBits.h"

namespace kv::protocol {
namespace {

// Server-to-client command bytes.
enum Command : int {
  kNop = 1,
  kGameState = 2,
  kConfigString = 3,
  kBaseline = 4,
  kServerCommand = 5,
  kSnapshot = 7,
  kEndOfMessage = 8,
};

// No value when the message goes on after the game state.
std::optional<WalkEnd> WalkGameState(MessageBits& bits, MessageVisitor& visitor, std::string& text,
                                     HighBytes high) {
  bits.ReadLong();  // the server command sequence
  if (!visitor.GameStateStart()) return WalkEnd::kStopped;
  for (;;) {
    const int command = bits.ReadByte();
    if (command == kEndOfMessage) break;
    // Ends the whole walk: with no value returned here, the caller would read the baseline's bits
    // as commands.
    if (command == kBaseline) return WalkEnd::kFinished;
    if (command != kConfigString) return WalkEnd::kBroken;
    const int index = bits.ReadShort();
    // Both ends are checked first, so a visitor can index an array of kMaxConfigStrings entries
    // directly.
    if (index < 0 || index >= kMaxConfigStrings) return WalkEnd::kBroken;
    bits.ReadString(text, kBigStringCapacity, high);
    // Checked before the callback, so that a string cut off by the message's end is not handed on.
    if (bits.PastEnd()) return WalkEnd::kBroken;
    if (!visitor.ConfigString(index, text)) return WalkEnd::kStopped;
  }
  bits.ReadLong();  // the client number
  bits.ReadLong();  // the checksum feed
  if (bits.PastEnd()) return WalkEnd::kBroken;
  return std::nullopt;
}

}  // namespace

WalkEnd WalkServerMessage(std::string_view message, MessageVisitor& visitor, std::string& text,
                          MessageCoding coding, HighBytes high) {
  MessageBits bits(message, coding);
  bits.ReadLong();  // the reliable acknowledge
  for (;;) {
    const int command = bits.ReadByte();
    switch (command) {
      case kEndOfMessage:
        return WalkEnd::kFinished;
      case kNop:
        break;
      case kServerCommand:
        bits.ReadLong();  // its sequence number
        bits.ReadString(text, kStringCapacity, high);
        if (bits.PastEnd()) return WalkEnd::kBroken;
        if (!visitor.ServerCommand(text)) return WalkEnd::kStopped;
        break;
      case kGameState: {
        if (const std::optional<WalkEnd> end = WalkGameState(bits, visitor, text, high)) return *end;
        break;
      }
      case kSnapshot: {
        const std::int32_t server_time = bits.ReadLong();
        if (bits.PastEnd()) return WalkEnd::kBroken;
        // Whatever the callback answers, the walk ends here and the snapshot's body stays unread.
        return visitor.Snapshot(server_time) ? WalkEnd::kFinished : WalkEnd::kStopped;
      }
      default:
        return WalkEnd::kBroken;
    }
  }
}

}  // namespace kv::protocol
