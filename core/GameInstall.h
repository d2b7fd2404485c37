#pragma once

// The installed game as the program sees it: finding its executable, the
// start-up check with one chance to point at it, and the paths derived from it.

#include <optional>
#include <string>

#include "core/Platform.h"
#include "core/Settings.h"

namespace kv {

// Where the game's Linux releases install.
inline constexpr char kDefaultGameDir[] = "/usr/local/games/quake3";

// The game's base data folder: q3a_dir + "/baseq3".
std::string BaseQ3Dir(const std::string& q3a_dir);

// The game's own demo folder, the only one it plays demos from:
// q3a_dir + "/baseq3/demos".
std::string GameDemoDir(const std::string& q3a_dir);

// The full path of the first of "quake3", "ioquake3.x86_64", "ioquake3",
// "quake3e.x64", "quake3.x86" that exists as a file in q3a_dir. Its presence
// is the test that q3a_dir holds the game.
std::optional<std::string> FindGameExecutable(const std::string& q3a_dir);

// The start-up game check. When settings.q3a_dir holds no game, the user gets
// one chance to choose its folder; a folder with the game becomes q3a_dir and
// its "baseq3/demos" the demo directory. Otherwise the "not found" message is
// shown and false is returned: the program must then end.
bool CheckGame(Settings& settings, FolderBrowser& browser, MessageBoxes& boxes);

// The paths derived once from the program's and the game's directories.
GamePaths DeriveGamePaths(const std::string& program_dir, const std::string& q3a_dir);

// Creates program_dir/description and the map and player description
// directories, each only when missing. Failures are ignored.
void CreateDescriptionDirs(const GamePaths& paths);

// "Kinoreel Vezidir (" + demos_dir + ")"
std::string MainWindowCaption(const std::string& demos_dir);

}  // namespace kv
