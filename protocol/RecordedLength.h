#pragma once

// The recorded length of a demo: the server time its snapshots span, each
// game state counted on its own, since every map the server loads starts a
// clock of its own.

#include <cstdint>
#include <optional>

namespace kv::protocol {

// Takes the demo's game states and snapshot server times in file order.
//
// Stale snapshots count nowhere. When the server loads a new map, it keeps
// sending the recording client the old map's clock (the new map's time plus
// where the old one stood) until the client has taken the new game state;
// then the time jumps back to the new map's clock. So within one game state,
// a snapshot whose server time is below the one before it starts the game
// state's span afresh: the snapshots before it carried a clock that is gone.
class RecordedLength {
 public:
  // A new game state: the span so far is closed.
  void GameState() {
    if (!first_) return;
    closed_ = closed_.value_or(0) + (std::int64_t{last_} - *first_);
    first_.reset();
  }
  void Snapshot(std::int32_t server_time) {
    if (!first_ || server_time < last_) first_ = server_time;
    last_ = server_time;
  }

  // The sum of the game states' spans in milliseconds; no value before the
  // first snapshot.
  std::optional<std::int64_t> Milliseconds() const;

 private:
  std::optional<std::int64_t> closed_;  // the spans of the game states before
  std::optional<std::int32_t> first_;   // the current game state's span
  std::int32_t last_ = 0;
};

}  // namespace kv::protocol
