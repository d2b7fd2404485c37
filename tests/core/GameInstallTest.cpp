#include "core/GameInstall.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/core/ScratchFolder.h"

namespace kv {
namespace {

using test::ScratchFolder;
using ::testing::_;
using ::testing::Return;

class MockFolderBrowser : public FolderBrowser {
 public:
  MOCK_METHOD(std::optional<std::string>, Browse, (const std::string&, const std::string&),
              (override));
};

class MockMessageBoxes : public MessageBoxes {
 public:
  MOCK_METHOD(Answer, Show, (MessageKind, const std::string&), (override));
};

constexpr char kPrompt[] = "Please search your Quake III Arena program path";
constexpr char kNotFound[] =
    "'Quake III Arena (c) 1999-2000 ID Software Inc.' not found!\r\n"
    "You must have a Quake III Arena Full Install\r\n"
    "Program terminates now";

TEST(GameInstall, FindsTheFirstKnownExecutable) {
  ScratchFolder dir;
  EXPECT_EQ(FindGameExecutable(dir.path()), std::nullopt);
  std::filesystem::create_directory(dir / "quake3");  // a folder is no game
  dir.Write("quake3.x86", "");
  EXPECT_EQ(FindGameExecutable(dir.path()), dir / "quake3.x86");
  dir.Write("ioquake3", "");
  EXPECT_EQ(FindGameExecutable(dir.path()), dir / "ioquake3");
  dir.Write("ioquake3.x86_64", "");
  EXPECT_EQ(FindGameExecutable(dir.path()), dir / "ioquake3.x86_64");
  EXPECT_EQ(FindGameExecutable(dir / "missing"), std::nullopt);
}

TEST(GameInstall, GameFoundNeedsNoBrowser) {
  ScratchFolder dir;
  dir.Write("quake3", "");
  Settings s;
  s.q3a_dir = dir.path();
  s.demos_dir = "/elsewhere/demos";
  MockFolderBrowser browser;
  MockMessageBoxes boxes;
  EXPECT_CALL(browser, Browse).Times(0);
  EXPECT_CALL(boxes, Show).Times(0);
  EXPECT_TRUE(CheckGame(s, browser, boxes));
  EXPECT_EQ(s.demos_dir, "/elsewhere/demos");
}

TEST(GameInstall, ChosenFolderWithTheGameReplacesBothDirectories) {
  ScratchFolder dir;
  std::filesystem::create_directory(dir / "game");
  dir.Write("game/quake3e.x64", "");
  Settings s;
  s.q3a_dir = dir.path();  // exists, but holds no game
  s.demos_dir = "/elsewhere/demos";
  MockFolderBrowser browser;
  MockMessageBoxes boxes;
  EXPECT_CALL(browser, Browse(kPrompt, dir.path())).WillOnce(Return(dir / "game"));
  EXPECT_CALL(boxes, Show).Times(0);
  EXPECT_TRUE(CheckGame(s, browser, boxes));
  EXPECT_EQ(s.q3a_dir, dir / "game");
  EXPECT_EQ(s.demos_dir, dir / "game/baseq3/demos");
}

TEST(GameInstall, CancelledOrWrongFolderEndsWithTheMessage) {
  ScratchFolder dir;
  for (const std::optional<std::string>& answer :
       {std::optional<std::string>(), std::optional<std::string>(dir.path())}) {
    Settings s;
    s.q3a_dir = dir / "missing";
    s.demos_dir = "/elsewhere/demos";
    MockFolderBrowser browser;
    MockMessageBoxes boxes;
    // A missing game folder starts the browser at the desktop.
    EXPECT_CALL(browser, Browse(kPrompt, "")).WillOnce(Return(answer));
    EXPECT_CALL(boxes, Show(MessageKind::Information, kNotFound)).WillOnce(Return(Answer::Ok));
    EXPECT_FALSE(CheckGame(s, browser, boxes));
    EXPECT_EQ(s.q3a_dir, dir / "missing");
    EXPECT_EQ(s.demos_dir, "/elsewhere/demos");
  }
}

TEST(GameInstall, DerivedPathsCaptionAndDescriptionFolders) {
  ScratchFolder dir;
  const GamePaths paths = DeriveGamePaths(dir.path(), "/games/q3");
  EXPECT_EQ(paths.program_dir, dir.path());
  EXPECT_EQ(paths.baseq3_dir, "/games/q3/baseq3");
  EXPECT_EQ(paths.pak0_path, "/games/q3/baseq3/pak0.pk3");
  EXPECT_EQ(paths.map_description_dir, dir / "description/map");
  EXPECT_EQ(paths.player_description_dir, dir / "description/player");

  dir.Write("description", "a file in the way");  // creation fails silently
  CreateDescriptionDirs(paths);
  EXPECT_FALSE(std::filesystem::is_directory(paths.map_description_dir));
  std::filesystem::remove(dir / "description");
  CreateDescriptionDirs(paths);
  CreateDescriptionDirs(paths);  // existing folders are fine
  EXPECT_TRUE(std::filesystem::is_directory(paths.map_description_dir));
  EXPECT_TRUE(std::filesystem::is_directory(paths.player_description_dir));

  EXPECT_EQ(MainWindowCaption("/games/q3/baseq3/demos"),
            "Kinoreel Vezidir (/games/q3/baseq3/demos)");
}

}  // namespace
}  // namespace kv
