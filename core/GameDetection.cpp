/*
 * Looks through a fixed list of folders for playable games and builds the list for the game menu.
 * DetectGames feeds candidate folders to a Finder, which completes each one into an installation,
 * drops those lacking an engine or game data, and keeps the first of those that share a base
 * folder. The order of the calls is therefore the order of preference, and it carries through to
 * the result. Base folders are compared after links are resolved, both here and when the current
 * game is merged into the menu.
 */
#include "core/GameDetection.h"

#include <filesystem>

#include "core/HomeDirectory.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

// The base folder as the file system resolves it, so that a folder reached
// through a link is not listed twice.
std::string ResolvedBaseDir(const GameInstall& game) {
  std::error_code ec;
  // weakly_canonical also accepts a path whose last parts do not exist, so a configured game that
  // is gone can still be compared. If resolving fails, the path is only tidied as text.
  const fs::path resolved = fs::weakly_canonical(BaseDir(game), ec);
  return ec ? fs::path(BaseDir(game)).lexically_normal().string() : resolved.string();
}

// Collects the games in the order they are offered. It holds a reference to the places, which must
// outlive it.
class Finder {
 public:
  explicit Finder(const GamePlaces& places) : places_(places) {}

  // A game folder holding both the executable and the base folder.
  void SelfContained(const std::string& dir, const char* base_folder) {
    const auto engine = FindGameExecutable(dir, base_folder);
    if (engine) Add({*engine, {}, dir, base_folder, Home(base_folder)});
  }

  // An engine installed apart from the data: the first of data_dirs whose
  // base folder holds the game is its base path. A bare engine is told that
  // base path unless it is the engine's own folder; a distribution's start
  // command knows its data itself.
  void EnginePackage(const std::string& engine, std::initializer_list<std::string> data_dirs,
                     const char* base_folder, bool bare_engine) {
    if (!IsExecutableFile(engine)) return;
    const std::string engine_dir = fs::path(engine).parent_path().string();
    for (const std::string& dir : data_dirs) {
      GameInstall game{engine, {}, dir, base_folder, Home(base_folder)};
      // A folder without the game's data is passed over here, so that the next one gets its turn;
      // Add alone would drop it and the loop would already have ended.
      if (!HoldsGame(game)) continue;
      // With the engine /usr/lib/ioquake3/ioquake3 and its data in /usr/share/quake3, the
      // arguments become +set fs_basepath /usr/share/quake3. With the data in /usr/lib/ioquake3
      // they stay empty.
      if (bare_engine && dir != engine_dir) game.engine_args = {"+set", "fs_basepath", dir};
      Add(game);
      return;
    }
  }

  std::string System(const char* path) const { return places_.root + path; }
  bool HasHome() const { return !places_.home.empty(); }
  std::string InHome(const char* path) const { return places_.home + path; }

  // Moves the list out, so it is called once, after the last search.
  std::vector<GameInstall> Take() { return std::move(games_); }

 private:
  std::string Home(const char* base_folder) const { return UsualHomeDir(base_folder, places_.home); }

  static bool HoldsGame(const GameInstall& game) {
    std::error_code ec;
    return fs::is_regular_file(BaseDir(game) + "/pak0.pk3", ec);
  }

  void Add(const GameInstall& game) {
    if (!HoldsGame(game) || !IsExecutableFile(game.engine)) return;
    for (const GameInstall& known : games_) {
      // The earlier find stays, even when the later one has a different engine.
      if (SameBaseFolder(known, game)) return;
    }
    games_.push_back(game);
  }

  const GamePlaces& places_;
  std::vector<GameInstall> games_;
};

}  // namespace

GamePlaces SystemGamePlaces() { return {"", UserHomeDirectory()}; }

std::vector<GameInstall> DetectGames(const GamePlaces& places) {
  Finder find(places);
  for (const char* dir : {"/usr/local/games/quake3", "/opt/quake3", "/opt/ioquake3", "/opt/quake3e"}) {
    find.SelfContained(find.System(dir), kQuake3BaseFolder);
  }
  // With an empty home, InHome would give paths such as "/quake3" at the top of the file system.
  if (find.HasHome()) {
    for (const char* dir : {"/ioquake3", "/quake3", "/.local/share/ioquake3", "/.local/share/quake3",
                            "/.local/games/quake3"}) {
      find.SelfContained(find.InHome(dir), kQuake3BaseFolder);
    }
  }
  for (const char* engine_dir : {"/usr/lib/ioquake3", "/usr/lib64/ioquake3"}) {
    find.EnginePackage(find.System(engine_dir) + "/ioquake3",
                       {find.System(engine_dir), find.System("/usr/share/games/quake3"),
                        find.System("/usr/local/share/games/quake3"), find.System("/usr/share/quake3")},
                       kQuake3BaseFolder, true);
  }
  for (const char* dir : {"/usr/local/games/openarena", "/opt/openarena"}) {
    find.SelfContained(find.System(dir), kOpenArenaBaseFolder);
  }
  if (find.HasHome()) {
    for (const char* dir : {"/openarena", "/.local/share/openarena"}) {
      find.SelfContained(find.InHome(dir), kOpenArenaBaseFolder);
    }
  }
  // False: this start command gets no base path argument, although its data lies in another
  // folder.
  find.EnginePackage(find.System("/usr/games/openarena"), {find.System("/usr/lib/openarena")},
                     kOpenArenaBaseFolder, false);
  find.EnginePackage(find.System("/usr/bin/openarena"),
                     {find.System("/usr/share/openarena"), find.System("/usr/lib/openarena")},
                     kOpenArenaBaseFolder, false);
  return find.Take();
}

bool SameBaseFolder(const GameInstall& a, const GameInstall& b) {
  // The engine and its arguments play no part: two engines on one base folder count as the same
  // game.
  return ResolvedBaseDir(a) == ResolvedBaseDir(b);
}

std::vector<GameInstall> GameMenuList(const GameInstall& current,
                                      const std::vector<GameInstall>& detected) {
  std::vector<GameInstall> games = detected;
  for (const GameInstall& game : detected) {
    // The detected entry stands in for the current game here, even if the settings name another
    // engine for it.
    if (SameBaseFolder(game, current)) return games;
  }
  games.insert(games.begin(), current);
  return games;
}

}  // namespace kv
