#pragma once

// The demo formats after the first releases: their file extensions and the
// facts of each protocol that the analysis needs.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "protocol/MessageBits.h"

namespace kv::protocol {

// How a "scores" command lays out its fields: the fields before the first
// client's group (the first of them is the number of groups), then one group
// per client, whose first field is the client number and second its score.
struct ScoreLayout {
  int header_fields;
  int fields_per_client;
  bool operator==(const ScoreLayout&) const = default;
};

struct ProtocolFacts {
  int protocol;                  // the number in the extension ".dm_<protocol>"
  int intermission_index;        // configstring that is non-zero during the intermission
  int first_player_index;        // configstring of client 0; client i is this + i
  ScoreLayout scores;            // the layout of the game usually played with this protocol
  // Play length in milliseconds per 1000 bytes of file, for the listing's estimate.
  std::uint32_t ms_per_kilobyte;
  MessageCoding coding = MessageCoding::kHuffman;  // how its messages carry their bits
  // Recorded by Quake Live, which no Quake III engine plays.
  bool quake_live = false;
  // Texts are UTF-8 and sent as they are; the older protocols' engines turn
  // every byte above 127 into a "." before the game sees it.
  bool utf8_strings = false;
};

inline constexpr int kMaxClients = 64;
inline constexpr int kMaxConfigStrings = 1024;
inline constexpr int kServerInfoIndex = 0;
inline constexpr int kSystemInfoIndex = 1;
inline constexpr int kMusicIndex = 2;
inline constexpr int kMessageIndex = 3;

// The protocol named by a file name's extension ".dm_48", ".dm_66", ".dm_67",
// ".dm_68", ".dm_71" or Quake Live's ".dm_73", ".dm_90", ".dm_91", in any
// letter case; no value for any other name (".dm3" included).
std::optional<int> ProtocolOfDemoName(std::string_view file_name);

// The extensions the games try, in this order, for a demo named without one
// (after ".dm3", which the first releases add).
inline constexpr std::string_view kBareNameExtensions[] = {".dm_68", ".dm_71", ".dm_66", ".dm_67", ".dm_48"};

// The facts of a protocol that ProtocolOfDemoName gives; nullptr for others.
const ProtocolFacts* FactsOf(int protocol);

// The layout of one "scores" field list of `field_count` fields whose first
// field says `groups`: the known layout that those numbers fit exactly (games
// differ in their fields per client), else the protocol's usual one (a long
// list that the game cut short fits none). Quake Live's protocols always take
// their own.
ScoreLayout ScoreLayoutOf(const ProtocolFacts& facts, std::size_t field_count, long groups);

}  // namespace kv::protocol
