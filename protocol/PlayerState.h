#pragma once

// The player state that a snapshot carries: the game sends it as a delta
// against an earlier snapshot, so a field appears only in the snapshots where
// it changed. The analysis needs two of its fields: the number of the client
// whose view the demo shows, and that client's score.

#include <cstdint>
#include <optional>
#include <string_view>

namespace kv::protocol {

struct SnapshotPlayer {
  std::optional<int> client;           // sent when the viewed client changed
  std::optional<std::int32_t> score;   // sent when the viewed score changed
  std::optional<int> movement_flags;   // sent when they changed
  // True when the snapshot is not a delta: a field it does not send is 0.
  bool whole = false;
};

// The movement flag that marks a spectator's view following a player.
inline constexpr int kFollowingFlag = 4096;

// Whether the player state of `protocol` has the layout that ReadSnapshotPlayer
// knows (the protocols of 1.30 and later: 66, 67, 68, 71).
bool KnowsPlayerState(int protocol);

// The player state fields of the message's snapshot; no value when the message
// holds no snapshot (a game state, or only server commands) or is broken.
std::optional<SnapshotPlayer> ReadSnapshotPlayer(std::string_view message);

}  // namespace kv::protocol
