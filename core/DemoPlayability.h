#pragma once

// Whether the current game can play the demos of a play list, asked before
// anything is written or started: each demo on its own (its name, its folder,
// its format), then the list as a whole (the engine's limits, the files).
// Needs no window, so every command that hands a list to the game asks here.

#include <optional>
#include <string>
#include <vector>

#include "core/DemoEntry.h"
#include "core/EngineRules.h"
#include "core/Settings.h"

namespace kv {

// What the checks know of the game, made once per change of the settings'
// game or demo directory.
struct PlayTarget {
  EngineRules rules;
  std::string engine_name;  // "OpenArena", "ioquake3", ...
  std::string demos_dir;
  // The folders the engine plays demos from: the home base folder's "demos"
  // (when the game has a home folder), then the base folder's.
  std::vector<std::string> engine_demo_dirs;
  bool demos_dir_read = true;  // demos_dir is one of engine_demo_dirs
};

PlayTarget PlayTargetOf(const Settings& settings);

// Why the game cannot play this demo, judged by its name, its folder and its
// format (no file is read): a message for the user naming the demo; no value
// when nothing stands in the way. Fast enough to ask for every row shown.
std::optional<std::string> WhyUnplayable(const DemoEntry& entry, const PlayTarget& target);

// Why the game cannot be given this play list: the first demo WhyUnplayable
// refuses, a list beyond the engine's limits (the message says the limit), or
// the first demo whose file has nothing to play. No value when it can.
std::optional<std::string> PlayListRefusal(const std::vector<DemoEntry>& play_list,
                                           const Settings& settings);

}  // namespace kv
