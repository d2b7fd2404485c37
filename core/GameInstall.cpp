/*
 * Translates between the stored settings and a game installation, and makes sure at start-up that
 * there is a game to run. CheckGame tries the configured game, then the detected ones, then a
 * folder the user picks, and UseGame writes a newly taken game into the settings.
 * InstallFromSettings goes the other way and rebuilds the installation from them. From that
 * installation come the paths of the game's archives and demos, while the description folders hang
 * below the program's own data folder. Much of this asks the disk at the time of the call, so
 * results can change as files come and go.
 */
#include "core/GameInstall.h"

#include <unistd.h>

#include <filesystem>
#include <span>

#include "core/CommandWords.h"

namespace kv {
namespace {

bool IsOpenArena(const std::string& base_folder) { return base_folder == kOpenArenaBaseFolder; }

}  // namespace

bool IsExecutableFile(const std::string& path) {
  std::error_code ec;
  // X_OK also succeeds for a folder that may be entered, so the test for a regular file is needed
  // as well.
  return std::filesystem::is_regular_file(path, ec) && ::access(path.c_str(), X_OK) == 0;
}

std::string BaseDir(const GameInstall& game) { return game.base_path + "/" + game.base_folder; }

std::string HomeBaseDir(const GameInstall& game) {
  return game.home_dir.empty() ? std::string() : game.home_dir + "/" + game.base_folder;
}

std::string DefaultDemoDir(const GameInstall& game) {
  const std::string home = HomeBaseDir(game);
  std::error_code ec;
  if (!home.empty() && std::filesystem::is_directory(home + "/demos", ec)) return home + "/demos";
  // The fallback is not checked, so the returned folder may not exist.
  return BaseDir(game) + "/demos";
}

std::string GameTitle(const GameInstall& game) {
  return std::string(IsOpenArena(game.base_folder) ? "OpenArena" : "Quake III Arena") + " (" +
         game.base_path + ")";
}

std::string UsualHomeDir(const std::string& base_folder, const std::string& user_home) {
  if (user_home.empty()) return {};
  return user_home + (IsOpenArena(base_folder) ? "/.openarena" : "/.q3a");
}

std::optional<std::string> FindGameExecutable(const std::string& dir,
                                              const std::string& base_folder) {
  static constexpr const char* kQuake3[] = {"quake3", "ioquake3.x86_64", "ioquake3",
                                            "quake3e.x64", "quake3.x86"};
  static constexpr const char* kOpenArena[] = {"openarena.x86_64", "openarena",
                                               "openarena.i386"};
  const bool open_arena = IsOpenArena(base_folder);
  // The two arrays differ in length, and a span lets one loop walk either. The first name that
  // fits wins, so the order of the names is the order of preference.
  const std::span<const char* const> names =
      open_arena ? std::span<const char* const>(kOpenArena) : std::span<const char* const>(kQuake3);
  for (const char* name : names) {
    const std::string path = dir + "/" + name;
    if (IsExecutableFile(path)) return path;
  }
  return std::nullopt;
}

GameInstall InstallFromSettings(const Settings& settings) {
  GameInstall game;
  // An engine named in the settings is taken as it stands, without a look at the disk. The last
  // fallback is a path at which no executable was found, so a filled engine field does not prove
  // that a game is there; ConfiguredGamePresent tests that.
  game.engine = !settings.game_engine.empty()
                    ? settings.game_engine
                    : FindGameExecutable(settings.q3a_dir, settings.base_folder)
                          .value_or(settings.q3a_dir + "/quake3");
  game.engine_args = SplitCommandWords(settings.game_args);
  game.base_path = settings.q3a_dir;
  game.base_folder = settings.base_folder;
  game.home_dir = settings.home_dir;
  return game;
}

void UseGame(Settings& settings, const GameInstall& game) {
  settings.q3a_dir = game.base_path;
  settings.game_engine = game.engine;
  settings.game_args = JoinCommandWords(game.engine_args);
  settings.base_folder = game.base_folder;
  settings.home_dir = game.home_dir;
  settings.demo_protocols.clear();  // named for the game that is left
  // The former game's demo folder is overwritten, even one the user had chosen.
  settings.demos_dir = DefaultDemoDir(game);
}

bool ConfiguredGamePresent(const Settings& settings) {
  // A named engine that is missing counts as no game, even if q3a_dir holds another executable.
  // The base folder and its archives are not looked at in either case.
  if (!settings.game_engine.empty()) return IsExecutableFile(settings.game_engine);
  return FindGameExecutable(settings.q3a_dir, settings.base_folder).has_value();
}

std::optional<GameInstall> GameInFolder(const std::string& dir, const std::string& user_home) {
  // The order settles a folder that holds executables of both games: baseq3 is tried first. Only
  // the executable is tested, not the base folder.
  for (const char* base_folder : {kQuake3BaseFolder, kOpenArenaBaseFolder}) {
    if (const auto engine = FindGameExecutable(dir, base_folder)) {
      return GameInstall{*engine, {}, dir, base_folder, UsualHomeDir(base_folder, user_home)};
    }
  }
  return std::nullopt;
}

// Returning true means the settings describe a game that was found. On false they are unchanged.
bool CheckGame(Settings& settings, FolderBrowser& browser, MessageBoxes& boxes,
               const GameSearch& search) {
  if (ConfiguredGamePresent(settings)) {
    // The home folder has to be filled in before the demo folder is worked out, since
    // DefaultDemoDir looks there first. With a home of ~/.q3a, an existing ~/.q3a/baseq3/demos is
    // chosen over the one below the base path.
    if (settings.home_dir.empty()) {
      settings.home_dir = UsualHomeDir(settings.base_folder, search.user_home);
    }
    if (!search.demos_dir_stored) settings.demos_dir = DefaultDemoDir(InstallFromSettings(settings));
    return true;
  }
  if (!search.detected.empty()) {
    UseGame(settings, search.detected.front());
    return true;
  }
  std::error_code ec;
  // The dialog gets an empty start folder when the configured one does not exist.
  const std::string start_dir =
      std::filesystem::is_directory(settings.q3a_dir, ec) ? settings.q3a_dir : std::string();
  const auto chosen = browser.Browse("Please search your Quake III Arena program path", start_dir);
  // A cancelled dialog and a folder without a game both end in the message below; there is no
  // second try.
  if (chosen) {
    if (const auto game = GameInFolder(*chosen, search.user_home)) {
      UseGame(settings, *game);
      return true;
    }
  }
  boxes.Show(MessageKind::Information,
             "'Quake III Arena (c) 1999-2000 ID Software Inc.' not found!\r\n"
             "You must have a Quake III Arena Full Install\r\n"
             "Program terminates now");
  return false;
}

GamePaths DeriveGamePaths(const ProgramFolders& folders, const GameInstall& game) {
  GamePaths paths;
  paths.data_dir = folders.data_dir;
  paths.resource_dir = folders.resource_dir;
  // Despite its name, this field holds the base folder of whichever game is in use, so it ends in
  // baseoa for OpenArena.
  paths.baseq3_dir = BaseDir(game);
  paths.home_base_dir = HomeBaseDir(game);
  paths.pak0_path = paths.baseq3_dir + "/pak0.pk3";
  paths.map_description_dir = paths.data_dir + "/description/map";
  paths.player_description_dir = paths.data_dir + "/description/player";
  return paths;
}

void CreateDescriptionDirs(const GamePaths& paths) {
  // The parent comes first because create_directory makes a single level; the data folder itself
  // must already exist. An existing folder is no error, and a failure does not keep the others
  // from being tried.
  for (const std::string& dir : {paths.data_dir + "/description", paths.map_description_dir,
                                 paths.player_description_dir}) {
    std::error_code ignored;
    std::filesystem::create_directory(dir, ignored);
  }
}

std::string MainWindowCaption(const std::string& demos_dir) {
  return "Kinoreel Vezidir (" + demos_dir + ")";
}

}  // namespace kv
