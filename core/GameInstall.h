#pragma once

// The installed game as the program sees it: the engine command, the base
// path with its base folder, the user's home game folder; the start-up check
// with one chance to point at the game, and the paths derived from it.

#include <optional>
#include <string>
#include <vector>

#include "core/Platform.h"
#include "core/ProgramFolders.h"
#include "core/Settings.h"

namespace kv {

// Where the game's Linux releases install.
inline constexpr char kDefaultGameDir[] = "/usr/local/games/quake3";

inline constexpr char kQuake3BaseFolder[] = "baseq3";
inline constexpr char kOpenArenaBaseFolder[] = "baseoa";

// One game installation.
struct GameInstall {
  std::string engine;                    // the program that starts the game
  std::vector<std::string> engine_args;  // fixed arguments, before the program's own
  std::string base_path;                 // holds the base folder; the game's working directory
  std::string base_folder = kQuake3BaseFolder;  // "baseq3" or "baseoa"
  std::string home_dir;  // the user's own game folder (~/.q3a); empty when none is known

  bool operator==(const GameInstall&) const = default;
};

// base_path + "/" + base_folder: the game's archives and its own demo folder.
std::string BaseDir(const GameInstall& game);

// home_dir + "/" + base_folder, which the engine searches before the base
// folder and where it records demos; empty without a home folder.
std::string HomeBaseDir(const GameInstall& game);

// The demos folder of the home base folder when it exists, else the one of
// the base folder.
std::string DefaultDemoDir(const GameInstall& game);

// "OpenArena (<base path>)" for a "baseoa" game, "Quake III Arena (<base
// path>)" for any other: the game's entry in the "Game" menu.
std::string GameTitle(const GameInstall& game);

// The home game folder the engines of this base folder use inside the user's
// home: ".openarena" for "baseoa", ".q3a" for any other. Empty without a
// user home.
std::string UsualHomeDir(const std::string& base_folder, const std::string& user_home);

// Whether path is a regular file the user may run (a link to one counts).
bool IsExecutableFile(const std::string& path);

// The full path of the first executable of the game of this base folder that
// is an executable file in dir: for "baseoa" "openarena.x86_64", "openarena",
// "openarena.i386"; for any other "quake3", "ioquake3.x86_64", "ioquake3",
// "quake3e.x64", "quake3.x86".
std::optional<std::string> FindGameExecutable(const std::string& dir,
                                              const std::string& base_folder = kQuake3BaseFolder);

// The installation the settings describe. Without game_engine the engine is
// the executable found in q3a_dir, or q3a_dir + "/quake3" when none is.
GameInstall InstallFromSettings(const Settings& settings);

// Makes `game` the settings' installation (q3a_dir is its base path); the
// demo directory becomes its DefaultDemoDir.
void UseGame(Settings& settings, const GameInstall& game);

// Whether the settings' installation is there: its engine is an executable
// file (without game_engine: an executable of the game in q3a_dir).
bool ConfiguredGamePresent(const Settings& settings);

// A self-contained game folder (executable and base folder side by side), as
// the user may point at it: Quake III Arena when one of its executables is
// there, else OpenArena when one of OpenArena's is. `user_home` gives the
// usual home game folder.
std::optional<GameInstall> GameInFolder(const std::string& dir, const std::string& user_home);

// What start-up knows besides the settings: the games found in the usual
// places, best first; the user's home folder; whether the settings file
// holds a demo directory.
struct GameSearch {
  std::vector<GameInstall> detected;
  std::string user_home;
  bool demos_dir_stored = true;
};

// The start-up game check. The configured installation is kept when it is
// there (without a stored demo directory, the demo directory becomes its
// DefaultDemoDir); else the first detected game is taken; else the user gets
// one chance to choose a game folder. A chosen folder with the game becomes
// the installation and its demo folder the demo directory. Otherwise the
// "not found" message is shown and false is returned: the program must then
// end. A found game without a home folder gets its usual one.
bool CheckGame(Settings& settings, FolderBrowser& browser, MessageBoxes& boxes,
               const GameSearch& search = {});

// The paths derived once from the program's folders and the installation.
GamePaths DeriveGamePaths(const ProgramFolders& folders, const GameInstall& game);

// Creates data_dir/description and the map and player description
// directories, each only when missing. Failures are ignored.
void CreateDescriptionDirs(const GamePaths& paths);

// "Kinoreel Vezidir (" + demos_dir + ")"
std::string MainWindowCaption(const std::string& demos_dir);

}  // namespace kv
