#pragma once

// The walk through one server message: the reliable acknowledge, then server
// commands, a game state (its configstrings) and a snapshot (its server time).
// The walk stops at the snapshot, since every server command of a message
// comes before it, and at the first baseline of a game state, since the game
// state's configstrings all come before its baselines.

#include <cstdint>
#include <string>
#include <string_view>

#include "protocol/MessageBits.h"

namespace kv::protocol {

// What a message holds, in message order. A callback returning false stops
// the walk at once.
class MessageVisitor {
 public:
  virtual ~MessageVisitor() = default;
  // A server command's text ("cs 22 \"1\"", "scores ...", "print ...").
  virtual bool ServerCommand(std::string_view text) = 0;
  // A game state begins: every configstring is empty until it is given.
  virtual bool GameStateStart() = 0;
  // One configstring of the game state; the index is 0 to 1023.
  virtual bool ConfigString(int index, std::string_view text) = 0;
  virtual bool Snapshot(std::int32_t server_time) = 0;
};

enum class WalkEnd {
  kFinished,  // end of message, snapshot, or a game state's baselines
  kStopped,   // a callback asked to stop
  kBroken,    // the bits ran out, or a command or index the game would refuse
};

// Walks `message`, whose bits are carried as `coding` says; `text` is scratch
// space for the strings, reused from call to call so that the walk does not
// allocate. `high` tells how the protocol reads bytes above 127 in texts.
WalkEnd WalkServerMessage(std::string_view message, MessageVisitor& visitor, std::string& text,
                          MessageCoding coding = MessageCoding::kHuffman, HighBytes high = HighBytes::kReplaced);

}  // namespace kv::protocol
