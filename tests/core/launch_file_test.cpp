// Where the launch file goes: the base folder when the user may write there,
// else the home game folder's base folder, which the engine reads first.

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

TEST_F(LaunchFileTest, AWritableBaseFolderTakesItAndAStaleHomeCopyGoes) {
  fs::create_directories(scratch / "home/.openarena/baseoa");
  std::ofstream(HomeFile()) << "an older list";
  EXPECT_EQ(LaunchFileDir(game), scratch / "game/baseoa");
  EXPECT_EQ(WriteLaunchFile(game, play_list, settings), BaseFile());
  EXPECT_NE(ReadWhole(BaseFile()).find("demo a;"), std::string::npos);
  EXPECT_FALSE(fs::exists(HomeFile()));

  // Without a home folder the base folder is the only place.
  game.home_dir.clear();
  EXPECT_EQ(LaunchFilePath(game), BaseFile());
}

// Home is checked on two kinds of base folder the user cannot write to: one
// that is missing, and one of root's (as a system-wide install has; root
// itself may write anywhere, so that case needs a normal user).
TEST_F(LaunchFileTest, AnUnwritableBaseFolderSendsItHomeCreatingTheFolders) {
  const auto goes_home = [&] {
    EXPECT_EQ(LaunchFileDir(game), scratch / "home/.openarena/baseoa");
    EXPECT_EQ(WriteLaunchFile(game, play_list, settings), HomeFile());
    EXPECT_NE(ReadWhole(HomeFile()).find("demo a;"), std::string::npos);
    EXPECT_FALSE(fs::exists(BaseFile()));
    fs::remove_all(scratch / "home");
  };
  fs::remove(scratch / "game/baseoa");
  {
    SCOPED_TRACE("missing base folder");
    goes_home();
  }
  fs::create_directory(scratch / "game/baseoa");
  if (::geteuid() == 0) GTEST_SKIP() << "root may write to any folder";
  fs::permissions(scratch / "game/baseoa", fs::perms::owner_read | fs::perms::owner_exec);
  {
    SCOPED_TRACE("read-only base folder");
    goes_home();
  }
  fs::permissions(scratch / "game/baseoa", fs::perms::owner_all);
}

TEST_F(LaunchFileTest, ALaunchFileThatCannotBeWrittenSaysWhereWhyAndWhatToDo) {
  fs::remove(scratch / "game/baseoa");  // no base folder to write to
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
