#pragma once

// The demos of the sample installation: who played, where, and the demo files.

#include <string>
#include <vector>

namespace kv::sample {

struct SamplePlayer {
  std::string name;   // with the game's colour codes
  std::string model;  // "model" or "model/skin"
  int skill;          // bot skill 1 to 7, or 0 for a human
  int team;           // 0 free, 1 red, 2 blue, 3 spectator
  int score;          // final score (not used for spectators)
};

struct SampleDemo {
  std::string file_name;  // without ".dm3"
  std::string map;
  std::string long_name;
  std::string music;      // one name, or an intro and a loop separated by a blank
  int game_type;
  std::string referenced_paks;
  std::string hostname;
  std::vector<SamplePlayer> players;
  bool ended;             // intermission reached; otherwise stopped early
  int size;               // file size in bytes, for the length estimate
};

const std::vector<SampleDemo>& SampleDemos();

// The bytes of one demo file.
std::string DemoBytes(const SampleDemo& demo);

}  // namespace kv::sample
