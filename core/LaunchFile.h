#pragma once

// The launch file "~demos.cfg": the play list the game is started with. It
// goes where the game reads it and the user may write.

#include <string>
#include <vector>

#include "core/DemoEntry.h"
#include "core/GameInstall.h"
#include "core/Settings.h"

namespace kv {

inline constexpr char kLaunchFileName[] = "~demos.cfg";

// The base folder when the user may create files in it; else the home base
// folder, which the engine searches first (the base folder when the game has
// no home folder). Saved play lists start here too.
std::string LaunchFileDir(const GameInstall& game);

// LaunchFileDir + "/~demos.cfg"
std::string LaunchFilePath(const GameInstall& game);

// Writes the play list as the launch file and gives its path. The home base
// folder is created when it is the place and missing. When the base folder
// takes the file, a launch file in the home base folder is removed: the engine
// would read that one first. A file that cannot be written throws
// std::runtime_error naming the file, the reason and what to do.
std::string WriteLaunchFile(const GameInstall& game, const std::vector<DemoEntry>& play_list,
                            const Settings& settings);

}  // namespace kv
