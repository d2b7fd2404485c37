#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kv {

// The score the game gave one client number.
struct ClientScore {
  int client = 0;
  std::int32_t score = 0;

  bool operator==(const ClientScore&) const = default;
};

// The red and the blue team's score of a team game.
struct TeamScores {
  std::int32_t red = 0;
  std::int32_t blue = 0;

  bool operator==(const TeamScores&) const = default;
};

// What one full scan takes out of a demo file. Texts are the file's bytes as
// they stand (8-bit, no conversion); a value the demo lacks stays empty.
struct DemoInfo {
  // False when the file could not be opened or read; every other field is
  // then empty, so the caller can tell a missing file from an empty demo.
  bool readable = false;
  std::string recorded_text;  // last-write time in the user's locale format
  std::string size_text;      // "1.00 MB" or "1023 KB"
  // Server info string + system info string + one closing backslash.
  std::string server_info;
  std::string music;          // map music path, possibly a second name after a blank
  std::string real_map_name;  // the map's long name
  // The latest player record of each client slot, in client order; each
  // begins with the player's name followed by backslash-separated key and
  // value pairs.
  std::vector<std::string> player_strings;
  // The field list of the final score string: the only one kept, since
  // nothing reads the earlier ones and a long demo holds thousands.
  std::vector<std::string> score_lines;

  // The protocol of a later format's demo (48, 66, 67, 68 or 71; Quake Live's
  // 73, 90 or 91); 0 for the
  // plain-byte format of the first releases (".dm3").
  int protocol = 0;
  // The client number of each player string, same order: the slot of the
  // player's configstring (its index less that of client 0).
  std::vector<int> player_clients;
  // The final score of each client number that the game scored, as it showed
  // them at the demo's end (score commands, then the live leader or team
  // scores that came after them). Empty for ".dm3", whose scores are read from
  // the last score line.
  std::vector<ClientScore> client_scores;
  // The recorded length in milliseconds: the last snapshot's server time less
  // the first's, each game state's span counted on its own and stale
  // snapshots in none (see protocol::RecordedLength). No value for ".dm3" or
  // a demo without a snapshot.
  std::optional<std::int64_t> length_ms;
  // The teams' scores at the demo's end, as the game kept them live in a team
  // game; no value in other games, for ".dm3", or when the demo does not tell.
  std::optional<TeamScores> team_scores;

  bool operator==(const DemoInfo&) const = default;
};

}  // namespace kv
