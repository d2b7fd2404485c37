// Where the launch file goes: the home game folder's base folder, which the
// engine searches before everything else, whatever the base folder allows.

#include "core/LaunchFile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>

#include "tests/core/ScratchFolder.h"

namespace kv {
namespace {

namespace fs = std::filesystem;
using test::ReadWhole;

class LaunchFileTest : public ::testing::Test {
 protected:
  LaunchFileTest() {
    fs::create_directories(scratch / "game/baseoa");
    game = {scratch / "game/openarena", {}, scratch / "game", "baseoa", scratch / "home/.openarena"};
    play_list = {{"a", "oasago2", "00:00:10"}};
  }
  std::string BaseFile() const { return scratch / "game/baseoa/~demos.cfg"; }
  std::string HomeFile() const { return scratch / "home/.openarena/baseoa/~demos.cfg"; }

  test::ScratchFolder scratch;
  GameInstall game;
  Settings settings;
  std::vector<DemoEntry> play_list;
};

// A writable base folder (a game unpacked in the user's home) once took the
// file, and an archive in the home base folder holding a "~demos.cfg" then
// ran instead of it.
TEST_F(LaunchFileTest, TheHomeBaseFolderTakesItEvenBesideAWritableBaseFolder) {
  fs::create_directories(scratch / "home/.openarena/baseoa");
  scratch.Write("home/.openarena/baseoa/zz-download.pk3", "PK");
  scratch.Write("game/baseoa/~demos.cfg", "a list an earlier version left");
  EXPECT_EQ(LaunchFileDir(game), scratch / "home/.openarena/baseoa");
  EXPECT_EQ(WriteLaunchFile(game, play_list, settings), HomeFile());
  EXPECT_NE(ReadWhole(HomeFile()).find("demo a;"), std::string::npos);
  EXPECT_FALSE(fs::exists(BaseFile())) << "the leftover in the base folder is removed";
}

TEST_F(LaunchFileTest, AMissingHomeBaseFolderIsCreated) {
  fs::remove(scratch / "game/baseoa");
  EXPECT_EQ(WriteLaunchFile(game, play_list, settings), HomeFile());
  EXPECT_NE(ReadWhole(HomeFile()).find("demo a;"), std::string::npos);
  EXPECT_FALSE(fs::exists(BaseFile()));
}

TEST_F(LaunchFileTest, WithoutAHomeFolderTheBaseFolderTakesIt) {
  game.home_dir.clear();
  EXPECT_EQ(LaunchFilePath(game), BaseFile());
  EXPECT_EQ(WriteLaunchFile(game, play_list, settings), BaseFile());
  EXPECT_NE(ReadWhole(BaseFile()).find("demo a;"), std::string::npos);
}

// The dialogs of saved play lists start where they did: in the base folder
// when the user may write there, else at home.
TEST_F(LaunchFileTest, PlayListDialogsStartInAWritableBaseFolderElseAtHome) {
  EXPECT_EQ(PlayListDialogDir(game), scratch / "game/baseoa");
  fs::remove(scratch / "game/baseoa");
  EXPECT_EQ(PlayListDialogDir(game), scratch / "home/.openarena/baseoa");
  game.home_dir.clear();
  EXPECT_EQ(PlayListDialogDir(game), scratch / "game/baseoa");
  fs::create_directory(scratch / "game/baseoa");
  game.home_dir = scratch / "home/.openarena";
  if (::geteuid() == 0) GTEST_SKIP() << "root may write to any folder";
  fs::permissions(scratch / "game/baseoa", fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_EQ(PlayListDialogDir(game), scratch / "home/.openarena/baseoa");
  fs::permissions(scratch / "game/baseoa", fs::perms::owner_all);
}

TEST_F(LaunchFileTest, ALaunchFileThatCannotBeWrittenSaysWhereWhyAndWhatToDo) {
  fs::create_directories(scratch / "home");
  std::ofstream(scratch / "home/.openarena") << "a file in the way";
  try {
    WriteLaunchFile(game, play_list, settings);
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& error) {
    const std::string text = error.what();
    EXPECT_NE(text.find("Cannot write file " + scratch / "home/.openarena/baseoa/~demos.cfg"),
              std::string::npos) << text;
    EXPECT_NE(text.find("(Not a directory)"), std::string::npos) << text;
    EXPECT_NE(text.find("make it writable for you, or choose another game in Options, Game"),
              std::string::npos) << text;
  }
}

}  // namespace
}  // namespace kv
