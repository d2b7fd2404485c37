#pragma once

// The full scan of a later protocol's demo (".dm_48" to ".dm_71", and Quake
// Live's ".dm_73" to ".dm_91"): its messages are decoded and its
// configstrings and server commands followed to the end.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "analysis/DemoInfo.h"
#include "protocol/DemoMessages.h"

namespace kv {

// Fills `server_info` (server info + system info + "\"), `music`,
// `real_map_name` from the final configstrings; `player_strings` and
// `player_clients` from the player slots filled at the end (each string
// without its leading "n\", so it begins with the name); `client_scores` with
// the final scores as the game shows them and `score_lines` with the final
// score command's fields alone (see ScoreTracker); `length_ms` and `protocol`.
// The texts of a protocol that records UTF-8 are made into the user's locale
// text.
// The file texts stay empty and `readable` is set. The walk ends where the
// game's playback would: at the end marker, at a message over the maximum
// length or cut short, or at a message the game would refuse.
DemoInfo ScanProtocolDemoBytes(std::string_view bytes, int protocol);

// The same scan fed the file piece by piece while it is read: each message is
// walked as soon as it lies whole in a piece, while the piece is still in the
// processor's caches.
class ProtocolScan {
 public:
  // `messages` gives walked messages again at the end (the viewed player's
  // score is looked up from the last ones).
  ProtocolScan(int protocol, protocol::MessageSource& messages);
  ~ProtocolScan();
  ProtocolScan(const ProtocolScan&) = delete;
  ProtocolScan& operator=(const ProtocolScan&) = delete;

  // Walks the whole messages of `piece`, the file's bytes from `offset` on;
  // `more_follows` unless the file ends with it. Gives how many of its bytes
  // were walked: the next piece starts with the rest.
  std::size_t Walk(std::string_view piece, std::uint64_t offset, bool more_follows);
  // True once the walk has ended, so that the rest of the file is not needed.
  bool Ended() const;
  // What the scan found, as ScanProtocolDemoBytes tells.
  DemoInfo Finish();

 private:
  class Walker;
  std::unique_ptr<Walker> walker_;
};

// The recorded length as the properties show it: "HH:MM:SS", rounded to the
// nearest second; "N/A" when the demo's format does not tell it (".dm3").
std::string RecordedLengthText(const DemoInfo& info);

}  // namespace kv
