#pragma once

// What the demo library keeps of one demo file: the facts of its full scan,
// under the key that tells whether the file is still the one scanned.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/DemoEntry.h"

namespace kv {

// A demo file as the file system shows it. A file whose size, modification
// time or inode differs from the stored key is scanned again.
struct DemoFileKey {
  std::string folder;     // absolute, without a trailing "/"
  std::string file_name;  // the name in the folder ("duel.dm_68", "old.dm3")
  std::int64_t size = 0;
  std::int64_t modified_ns = 0;  // last write, nanoseconds since the epoch
  std::uint64_t inode = 0;

  bool operator==(const DemoFileKey&) const = default;
};

struct IndexedPlayer {
  std::string name;        // with the game's colour codes
  std::string plain_name;  // the codes stripped, as the game shows it
  int team = 0;            // 0 free, 1 red, 2 blue, 3 spectator
  std::optional<int> score;

  bool operator==(const IndexedPlayer&) const = default;
};

struct IndexedDemo {
  DemoFileKey key;
  std::string demo_name;  // as the demo list names it (DemoEntry::demo_name)
  int protocol = 0;
  std::string map;                       // lower case; "-1" when the demo names none
  std::optional<int> game_type_number;   // g_gametype
  std::string game_type;                 // its name as the properties show it
  std::string game_name;                 // the game or mod ("baseoa", "cpma", "Quake Live")
  std::string server_name;               // sv_hostname, colour codes stripped
  std::vector<IndexedPlayer> players;    // highest score first, as the properties list them
  std::string score_text;                // "18 – 10" (team or duel result) or the leader's score
  std::optional<std::int64_t> length_ms; // the recorded length; none for an estimate
  std::int64_t recorded = 0;             // seconds since the epoch: g_timestamp, else the file time
  // The demo list's entry of the file under this key, as the listing read it
  // from the file's start; a later listing that finds the same key takes it
  // from here instead of reading the file. None when no listing gave it.
  std::optional<DemoEntry> listed;

  bool operator==(const IndexedDemo&) const = default;
};

}  // namespace kv
