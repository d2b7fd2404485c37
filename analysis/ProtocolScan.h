#pragma once

// The full scan of a later protocol's demo (".dm_48" to ".dm_71", and Quake
// Live's ".dm_73" to ".dm_91"): its messages are decoded and its
// configstrings and server commands followed to the end.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "analysis/DemoInfo.h"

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

// The same scan fed the file while it is read: each message is walked as soon
// as it lies whole in the bytes read so far, while they are still in the
// processor's caches.
class ProtocolScan {
 public:
  // `file` spans the whole file; its bytes are read into it in order.
  ProtocolScan(std::string_view file, int protocol);
  ~ProtocolScan();
  ProtocolScan(const ProtocolScan&) = delete;
  ProtocolScan& operator=(const ProtocolScan&) = delete;

  // Walks the messages within the first `available` bytes of the file; false
  // once the walk has ended, so that the rest of the file is not needed.
  bool Walk(std::size_t available);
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
