#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "analysis/DemoInfo.h"

namespace kv {

// The largest demo file the full scan reads: 256 MiB. The game records a few
// kilobytes a second, so even a whole day of play stays far below it; a larger
// file (or a sparse one that claims to be) is refused before any byte is read.
inline constexpr std::uint64_t kMaxDemoBytes = std::uint64_t{256} << 20;

// Reads the demo file at `path` and walks it, in the format its extension
// names, for its server settings, music, long map name, players and score
// lines; also fills the size and recorded-time texts. A ".dm3" file is read
// front to back in pieces, stopping after the final score line; the later
// protocols' message-framed files are read front to back in pieces too, each
// walked as it is read, and end where the game's playback would.
// A file that cannot be opened or read, is no regular file or is larger than
// kMaxDemoBytes gives an empty DemoInfo whose `readable` flag is false.
DemoInfo ScanDemo(const std::string& path);
// The same without the file texts, for a caller that keeps the file's state
// itself.
DemoInfo ScanDemoContents(const std::string& path);

// The walk over a demo's bytes as NUL-terminated strings: fills `server_info`,
// `music`, `real_map_name`, `player_strings`, `player_clients` and
// `score_lines` (the final score line alone). Leaves the
// file texts empty and `readable` set, since the bytes are at hand.
DemoInfo ScanDemoBytes(std::string_view bytes);

}  // namespace kv
