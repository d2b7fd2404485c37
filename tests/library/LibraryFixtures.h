#pragma once

// Small demos of the later protocols for the library's tests, and the files
// and folders they live in.

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/analysis/ProtocolDemoWriter.h"
#include "tests/core/ScratchFolder.h"

namespace kv::test {

struct TestPlayer {
  std::string name;  // with colour codes
  int team = 0;
  int score = 0;
};

struct TestDemo {
  std::string map = "q3dm17";
  int game_type = 0;
  std::string server_info_extra;  // more "\key\value" pairs
  std::vector<TestPlayer> players;
  std::optional<std::pair<int, int>> team_scores;  // red, blue: configstrings 6 and 7
  std::int32_t length_ms = 60000;
};

// A protocol 68 demo: a game state, a Quake III 1.32 score command of every
// player, and two snapshots `length_ms` apart.
inline std::string DemoBytes(const TestDemo& spec) {
  constexpr int kFirstPlayerSlot = 544;
  std::vector<std::pair<int, std::string>> strings = {
      {0, "\\sv_hostname\\^1Red ^7Arena\\mapname\\" + spec.map + "\\g_gametype\\" + std::to_string(spec.game_type) +
              spec.server_info_extra},
      {1, "\\sv_serverid\\7"}};
  if (spec.team_scores) {
    strings.emplace_back(6, std::to_string(spec.team_scores->first));
    strings.emplace_back(7, std::to_string(spec.team_scores->second));
  }
  std::string scores = "scores " + std::to_string(spec.players.size()) + " 0 0";
  for (std::size_t client = 0; client < spec.players.size(); ++client) {
    const TestPlayer& player = spec.players[client];
    strings.emplace_back(kFirstPlayerSlot + static_cast<int>(client),
                         "n\\" + player.name + "\\t\\" + std::to_string(player.team));
    scores += " " + std::to_string(client) + " " + std::to_string(player.score) + " 50 3 0 0 0 0 0 0 0 0 0 0";
  }
  ProtocolDemoWriter demo;
  demo.GameState(strings);
  demo.Commands({scores}, 1000);
  demo.Snapshot(1000 + spec.length_ms);
  return demo.Bytes();
}

inline void SetModified(const std::string& path, std::int64_t seconds) {
  const timespec times[2] = {{static_cast<time_t>(seconds), 0}, {static_cast<time_t>(seconds), 0}};
  ::utimensat(AT_FDCWD, path.c_str(), times, 0);
}

}  // namespace kv::test
