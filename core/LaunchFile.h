#pragma once

// The launch file "~demos.cfg": the play list the game is started with. It
// goes where the engine looks first, so nothing else can stand in for it.

#include <string>
#include <vector>

#include "core/DemoEntry.h"
#include "core/GameInstall.h"
#include "core/Settings.h"

namespace kv {

inline constexpr char kLaunchFileName[] = "~demos.cfg";

// The home base folder; the base folder only for a game without a home
// folder. The engine searches the home base folder first, its loose files
// before its archives and before everything of the base folder: an archive
// that holds a "~demos.cfg" of its own (downloads from game servers land in
// the home base folder) can then not replace the play list.
std::string LaunchFileDir(const GameInstall& game);

// LaunchFileDir + "/~demos.cfg"
std::string LaunchFilePath(const GameInstall& game);

// Where the dialogs of saved play lists start: the base folder when the user
// may create files in it; else the home base folder (the base folder when the
// game has no home folder).
std::string PlayListDialogDir(const GameInstall& game);

// Writes the play list as the launch file and gives its path. The home base
// folder is created when missing. A launch file left in the base folder (by
// an earlier version) is removed where the user may remove it. A file that
// cannot be written throws std::runtime_error naming the file, the reason and
// what to do.
std::string WriteLaunchFile(const GameInstall& game, const std::vector<DemoEntry>& play_list,
                            const Settings& settings);

}  // namespace kv
