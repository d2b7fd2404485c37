#pragma once

// Final scores of a Huffman-coded demo's players.

#include <cstdint>
#include <vector>

#include "analysis/DemoInfo.h"

namespace kv {

// The score of each player string of `info` (a demo of a protocol above 0),
// same order: looked up by the player's client number in the final client
// scores of the scan; NoScore for a player they do not name.
std::vector<std::int32_t> ProtocolScores(const DemoInfo& info);

}  // namespace kv
