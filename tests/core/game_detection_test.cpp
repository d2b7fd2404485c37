// Finding game installations: fake installs of each layout in a scratch
// folder that stands for the file-system root, the stand-in game as engine.

#include "core/GameDetection.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/core/ScratchFolder.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

class GameDetectionTest : public ::testing::Test {
 protected:
  GameDetectionTest() { fs::create_directories(home()); }

  std::string root() const { return scratch.path(); }
  std::string home() const { return scratch / "home/u"; }
  GamePlaces places() const { return {root(), home()}; }

  // An executable engine at path (the stand-in game).
  static void Engine(const std::string& path) {
    fs::create_directories(fs::path(path).parent_path());
    fs::copy_file(KV_STANDIN_GAME, path, fs::copy_options::overwrite_existing);
  }
  // A base folder holding the main archive.
  static void Pak0(const std::string& base_dir) {
    fs::create_directories(base_dir);
    std::ofstream(base_dir + "/pak0.pk3") << "PK";
  }

  test::ScratchFolder scratch;
};

TEST_F(GameDetectionTest, EveryLayoutIsFoundInTheDocumentedOrder) {
  // Made in reverse order, so the result's order is not the file system's.
  Engine(root() + "/usr/games/openarena");  // Debian's OpenArena: wrapper, base path, linked pk3s
  Pak0(root() + "/usr/share/games/openarena/baseoa");
  fs::create_directories(root() + "/usr/lib/openarena/baseoa");
  fs::create_symlink(root() + "/usr/share/games/openarena/baseoa/pak0.pk3",
                     root() + "/usr/lib/openarena/baseoa/pak0.pk3");
  Engine(home() + "/openarena/openarena.x86_64");  // OpenArena's own release
  Pak0(home() + "/openarena/baseoa");
  Engine(root() + "/usr/lib/ioquake3/ioquake3");  // engine package, game data elsewhere
  Pak0(root() + "/usr/share/games/quake3/baseq3");
  Engine(home() + "/ioquake3/ioquake3.x86_64");  // ioquake3's installer, as a user
  Pak0(home() + "/ioquake3/baseq3");
  Engine(root() + "/usr/local/games/quake3/quake3");  // the game's own release
  Pak0(root() + "/usr/local/games/quake3/baseq3");

  const std::vector<GameInstall> expected = {
      {root() + "/usr/local/games/quake3/quake3", {}, root() + "/usr/local/games/quake3", "baseq3",
       home() + "/.q3a"},
      {home() + "/ioquake3/ioquake3.x86_64", {}, home() + "/ioquake3", "baseq3", home() + "/.q3a"},
      {root() + "/usr/lib/ioquake3/ioquake3", {"+set", "fs_basepath", root() + "/usr/share/games/quake3"},
       root() + "/usr/share/games/quake3", "baseq3", home() + "/.q3a"},
      {home() + "/openarena/openarena.x86_64", {}, home() + "/openarena", "baseoa",
       home() + "/.openarena"},
      {root() + "/usr/games/openarena", {}, root() + "/usr/lib/openarena", "baseoa",
       home() + "/.openarena"},
  };
  EXPECT_EQ(DetectGames(places()), expected);
}

TEST_F(GameDetectionTest, AGameNeedsItsMainArchiveAndAnEngineThatRuns) {
  // No pak0.pk3: a demo folder alone is no game.
  Engine(root() + "/opt/quake3/quake3");
  fs::create_directories(root() + "/opt/quake3/baseq3/demos");
  // pak0.pk3 that is a folder.
  Engine(root() + "/opt/ioquake3/ioquake3");
  fs::create_directories(root() + "/opt/ioquake3/baseq3/pak0.pk3");
  // An engine that is not executable.
  Pak0(root() + "/opt/quake3e/baseq3");
  std::ofstream(root() + "/opt/quake3e/quake3e.x64") << "not a program";
  fs::permissions(root() + "/opt/quake3e/quake3e.x64", fs::perms::owner_read | fs::perms::owner_write);
  // Quake III data in OpenArena's base folder name, and the reverse.
  Engine(root() + "/opt/openarena/openarena");
  Pak0(root() + "/opt/openarena/baseq3");
  Engine(home() + "/quake3/quake3");
  Pak0(home() + "/quake3/baseoa");
  // An engine package whose data folders hold no game.
  Engine(root() + "/usr/lib/ioquake3/ioquake3");
  fs::create_directories(root() + "/usr/lib/ioquake3/baseq3");
  EXPECT_EQ(DetectGames(places()), std::vector<GameInstall>());
}

TEST_F(GameDetectionTest, AnEngineBesideItsDataIsNotToldTheBasePathAndLinksCountOnce) {
  Engine(root() + "/usr/lib/ioquake3/ioquake3");
  Pak0(root() + "/usr/lib/ioquake3/baseq3");
  Pak0(root() + "/usr/share/games/quake3/baseq3");  // later in the list: not used
  EXPECT_EQ(DetectGames(places()),
            (std::vector<GameInstall>{{root() + "/usr/lib/ioquake3/ioquake3", {},
                                       root() + "/usr/lib/ioquake3", "baseq3", home() + "/.q3a"}}));

  // ~/quake3 is a link to that folder, now with a game executable: one game.
  fs::create_directory_symlink(root() + "/usr/lib/ioquake3", home() + "/quake3");
  Engine(root() + "/usr/lib/ioquake3/quake3");
  const std::vector<GameInstall> games = DetectGames(places());
  ASSERT_EQ(games.size(), 1u);
  EXPECT_EQ(games[0].engine, home() + "/quake3/quake3");  // self-contained folders come first
}

TEST_F(GameDetectionTest, WithoutAHomeOnlySystemFoldersAreSearched) {
  Engine(home() + "/ioquake3/ioquake3");
  Pak0(home() + "/ioquake3/baseq3");
  Engine(root() + "/opt/quake3/quake3");
  Pak0(root() + "/opt/quake3/baseq3");
  const std::vector<GameInstall> games = DetectGames({root(), ""});
  ASSERT_EQ(games.size(), 1u);
  EXPECT_EQ(games[0].base_path, root() + "/opt/quake3");
  EXPECT_EQ(games[0].home_dir, "");
}

TEST(GameMenuList, TheCurrentGameIsListedOnce) {
  const GameInstall q3{"/q3/quake3", {}, "/q3", "baseq3", ""};
  const GameInstall oa{"/usr/games/openarena", {}, "/usr/lib/openarena", "baseoa", ""};
  const GameInstall mine{"/mine/quake3", {}, "/mine", "baseq3", ""};
  EXPECT_EQ(GameMenuList(oa, {q3, oa}), (std::vector<GameInstall>{q3, oa}));
  EXPECT_EQ(GameMenuList(mine, {q3, oa}), (std::vector<GameInstall>{mine, q3, oa}));
  // Same base folder, another engine (a configured wrapper): the same game.
  const GameInstall wrapped{"/usr/bin/q3-wrapper", {"+set", "x", "1"}, "/q3", "baseq3", ""};
  EXPECT_EQ(GameMenuList(wrapped, {q3, oa}), (std::vector<GameInstall>{q3, oa}));
}

}  // namespace
}  // namespace kv
