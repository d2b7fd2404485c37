#pragma once

// The listing's view of the later protocols' demos (".dm_48" to ".dm_71"): the
// map name from the first message and a length estimated from the size.

#include <cstdint>
#include <optional>
#include <string>

namespace kv {

// The map name of the demo of `protocol` open at `fd`, read from its start
// only as far as the first message's server info needs; "-1" when the demo
// names no map. No value when the file cannot be read at all (a folder, a
// read error).
std::optional<std::string> ProtocolMapName(int fd, int protocol);

// The play length in whole seconds of a demo of `protocol` and the given
// size, by the protocol's measured rate, rounded to the nearest.
std::uint32_t EstimateProtocolSeconds(std::uint64_t size_in_bytes, int protocol);

}  // namespace kv
