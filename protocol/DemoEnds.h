#pragma once

// The snapshot server times at the two ends of a demo, read from its first
// and last bytes alone, so the listing can tell a demo's recorded length
// without reading the whole file.

#include <cstdint>
#include <optional>
#include <string_view>

#include "protocol/MessageBits.h"

namespace kv::protocol {

// What the start of a demo file tells of its first snapshot.
struct HeadSnapshot {
  // The first snapshot's server time; no value when `head` holds none.
  std::optional<std::int32_t> server_time;
  // The head ends inside a message before any snapshot: more of the file may
  // tell (false when the messages ended for good: an end marker, a length the
  // game refuses, a message it cannot read).
  bool needs_more = false;
};

// The first snapshot among the messages at the start of `head` (the file's
// first bytes), whose messages carry their bits as `coding` says. Game states
// are passed over without decoding them.
HeadSnapshot FirstSnapshotInHead(std::string_view head, MessageCoding coding);

// The last snapshot's server time of a demo file that ends with `tail`: the
// messages of the tail are found by following their headers to the end of
// the file (see FindMessageChain), then decoded from the last one back until
// one holds a snapshot. No value when no chain of messages reaches the end,
// or when a game state comes after the tail's last snapshot (the demo's last
// game state then has no snapshot of its own), or when the chain holds fewer
// than `min_messages` whole messages (a reader that looked at only the last
// few kilobytes asks for two, so that one long message's bytes cannot pass
// for the chain).
std::optional<std::int32_t> LastSnapshotInTail(std::string_view tail, MessageCoding coding,
                                               std::size_t min_messages = 1);

// The offset in `tail` of the first message header from which the file's
// messages lead to its end, `tail` being the file's last bytes. Following a
// header means: its length is 0 to the maximum, the next header starts right
// after its bytes and carries a higher sequence number (the game numbers the
// messages it records in increasing order). The chain holds at least one
// whole message and ends exactly at the end of the file or at an end marker
// that closes it; only when no such chain exists may it end in a message or
// header that the file cuts short. Each search visits each offset once, so a
// tail of headers that look valid but lead nowhere costs no more than a tail
// of noise.
std::optional<std::size_t> FindMessageChain(std::string_view tail);

}  // namespace kv::protocol
