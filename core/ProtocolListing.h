#pragma once

// The listing's view of the later protocols' demos (".dm_48" to ".dm_71"):
// the map name from the first message, and the recorded length from the
// first snapshot at the file's start and the last one at its end.

#include <cstdint>
#include <optional>
#include <string>

namespace kv {

// The map name of the demo of `protocol` open at `fd`, read from its start
// only as far as the first message's server info needs; "-1" when the demo
// names no map. No value when the file cannot be read at all (a folder, a
// read error).
std::optional<std::string> ProtocolMapName(int fd, int protocol);

// What the demo list shows of a demo of a later protocol.
struct ProtocolListing {
  std::string map_name;  // as ProtocolMapName gives it
  std::uint64_t size = 0;
  // The recorded length in whole seconds, rounded to the nearest: the last
  // snapshot's server time less the first's. No value when the ends of the
  // file do not tell it: no snapshot found at either end, or a last snapshot
  // before the first (the demo holds a map change, and each map's clock
  // counts on its own).
  std::optional<std::uint32_t> seconds;
};

// Reads the demo of `protocol` open at `fd`: its first 16 KiB (more only
// while the first message or the first snapshot go on past them, up to
// 64 KiB) and its last 32 KiB, whatever its size. No value when the file
// cannot be read at all.
std::optional<ProtocolListing> ListProtocolDemo(int fd, int protocol);

// The play length in whole seconds of a demo of `protocol` and the given
// size, by the protocol's measured rate, rounded to the nearest.
std::uint32_t EstimateProtocolSeconds(std::uint64_t size_in_bytes, int protocol);

}  // namespace kv
