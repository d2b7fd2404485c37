#pragma once

#include <string>
#include <string_view>

#include "analysis/DemoInfo.h"

namespace kv {

// Reads the demo file at `path` whole, in one piece, and walks it, in the
// format its extension names (see ScanDemoBytesOfFile), for its
// server settings, music, long map name, players and score lines; also fills
// the size and recorded-time texts. A file that cannot be opened or read gives
// an empty DemoInfo whose `readable` flag is false.
DemoInfo ScanDemo(const std::string& path);

// The walk over a demo's bytes as NUL-terminated strings: fills `server_info`,
// `music`, `real_map_name`, `player_strings` and `score_lines`. Leaves the
// file texts empty and `readable` set, since the bytes are at hand.
DemoInfo ScanDemoBytes(std::string_view bytes);

}  // namespace kv
