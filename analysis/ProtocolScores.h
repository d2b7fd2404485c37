#pragma once

// Final scores of a Huffman-coded demo's players.

#include <cstdint>
#include <vector>

#include "analysis/DemoInfo.h"

namespace kv {

// The score of each player string of `info` (a demo of a protocol above 0),
// same order: looked up by the player's client number in the last score line,
// read with the layout that line fits (see protocol::ScoreLayoutOf), each
// score read whole. The first group naming a client decides; NoScore for a
// player that no group names, or when there is no score line.
std::vector<std::int32_t> ProtocolScores(const DemoInfo& info);

}  // namespace kv
