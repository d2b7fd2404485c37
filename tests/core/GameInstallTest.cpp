/*
 * Checks how the program settles on a game: finding an engine in a folder, judging the game named
 * in the settings, falling back to detected installs and at last asking the user for a folder. The
 * start-up tests build a small game tree in a scratch folder, fill a Settings and pass it to
 * CheckGame with a mocked folder browser and mocked message boxes. They then look at the result
 * and at what was written back into the Settings. Expectations must be set on the mocks before
 * CheckGame runs and are verified when the mocks are destroyed. The other tests cover paths,
 * titles and folders derived from a game.
 */
#include "core/GameInstall.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "core/SettingsFile.h"
#include "tests/core/ScratchFolder.h"

namespace kv {
namespace {

using test::ScratchFolder;
using ::testing::_;
using ::testing::Return;

class MockFolderBrowser : public FolderBrowser {
 public:
  // The arguments are the prompt and the folder to start in; an empty optional stands for a
  // cancelled dialog.
  MOCK_METHOD(std::optional<std::string>, Browse, (const std::string&, const std::string&),
              (override));
};

class MockMessageBoxes : public MessageBoxes {
 public:
  MOCK_METHOD(Answer, Show, (MessageKind, const std::string&), (override));
};

// An executable file in dir, as the game's engines are.
void Engine(const ScratchFolder& dir, const std::string& name) {
  // The file stays empty because the search goes by name and execute permission, not by content.
  std::filesystem::permissions(dir.Write(name, ""), std::filesystem::perms::owner_all);
}

// The mocks match this text and the next one whole, so a change of wording in the program has to
// be repeated here.
constexpr char kPrompt[] = "Please search your Quake III Arena program path";
constexpr char kNotFound[] =
    "'Quake III Arena (c) 1999-2000 ID Software Inc.' not found!\r\n"
    "You must have a Quake III Arena Full Install\r\n"
    "Program terminates now";

TEST(GameInstall, FindsTheFirstKnownExecutable) {
  ScratchFolder dir;
  EXPECT_EQ(FindGameExecutable(dir.path()), std::nullopt);
  std::filesystem::create_directory(dir / "quake3");  // a folder is no game
  dir.Write("ioquake3.x86_64", "");                  // nor a file that cannot run
  EXPECT_EQ(FindGameExecutable(dir.path()), std::nullopt);
  // From here engines are added from the least to the most preferred name, so each new one has to
  // win over those already present: quake3.x86, then ioquake3, then ioquake3.x86_64.
  Engine(dir, "quake3.x86");
  EXPECT_EQ(FindGameExecutable(dir.path()), dir / "quake3.x86");
  Engine(dir, "ioquake3");
  EXPECT_EQ(FindGameExecutable(dir.path()), dir / "ioquake3");
  // This name was there from the start without the execute permission; once it can run, it takes
  // first place.
  Engine(dir, "ioquake3.x86_64");
  EXPECT_EQ(FindGameExecutable(dir.path()), dir / "ioquake3.x86_64");
  // A missing folder gives an empty result, not an exception.
  EXPECT_EQ(FindGameExecutable(dir / "missing"), std::nullopt);
}

TEST(GameInstall, GameFoundNeedsNoBrowser) {
  ScratchFolder dir;
  Engine(dir, "quake3");
  Settings s;
  s.q3a_dir = dir.path();
  s.demos_dir = "/elsewhere/demos";
  MockFolderBrowser browser;
  MockMessageBoxes boxes;
  // An engine in q3a_dir settles the matter, so any dialog fails the test. The demo folder lies
  // outside the game folder on purpose: it must not be pulled back into it.
  EXPECT_CALL(browser, Browse).Times(0);
  EXPECT_CALL(boxes, Show).Times(0);
  EXPECT_TRUE(CheckGame(s, browser, boxes));
  EXPECT_EQ(s.demos_dir, "/elsewhere/demos");
}

TEST(GameInstall, ChosenFolderWithTheGameReplacesBothDirectories) {
  ScratchFolder dir;
  std::filesystem::create_directory(dir / "game");
  Engine(dir, "game/quake3e.x64");
  Settings s;
  s.q3a_dir = dir.path();  // exists, but holds no game
  s.demos_dir = "/elsewhere/demos";
  MockFolderBrowser browser;
  MockMessageBoxes boxes;
  // The configured folder exists, so the browser starts there even though it holds no game.
  EXPECT_CALL(browser, Browse(kPrompt, dir.path())).WillOnce(Return(dir / "game"));
  EXPECT_CALL(boxes, Show).Times(0);
  EXPECT_TRUE(CheckGame(s, browser, boxes));
  EXPECT_EQ(s.q3a_dir, dir / "game");
  // The old demo folder belonged to the former choice. The new one is built from the chosen
  // folder, and nothing here has created it on disk.
  EXPECT_EQ(s.demos_dir, dir / "game/baseq3/demos");
}

// Detection has always asked for an engine that can run; the folder question
// took any file, and "Play" then started nothing.
TEST(GameInstall, AChosenFolderWhoseEngineCannotRunIsNoGame) {
  ScratchFolder dir;
  dir.Write("quake3", "");
  Settings s;
  s.q3a_dir = dir / "missing";
  MockFolderBrowser browser;
  MockMessageBoxes boxes;
  EXPECT_CALL(browser, Browse).WillOnce(Return(dir.path()));
  // An engine without the execute permission ends in the same message as a folder with no engine
  // at all.
  EXPECT_CALL(boxes, Show(MessageKind::Information, kNotFound)).WillOnce(Return(Answer::Ok));
  EXPECT_FALSE(CheckGame(s, browser, boxes));
  // A refused choice must leave the settings as they were.
  EXPECT_EQ(s.q3a_dir, dir / "missing");

  // Nor does a configured engine that cannot run count as the game.
  s.game_engine = dir / "quake3";
  s.q3a_dir = dir.path();
  EXPECT_FALSE(ConfiguredGamePresent(s));
  // Only the permission changes between the two checks, so the answer turns on it alone.
  std::filesystem::permissions(dir / "quake3", std::filesystem::perms::owner_all);
  EXPECT_TRUE(ConfiguredGamePresent(s));
}

TEST(GameInstall, CancelledOrWrongFolderEndsWithTheMessage) {
  ScratchFolder dir;
  // The first pass cancels the dialog, the second picks an existing folder without an engine; both
  // must end alike.
  for (const std::optional<std::string>& answer :
       {std::optional<std::string>(), std::optional<std::string>(dir.path())}) {
    Settings s;
    s.q3a_dir = dir / "missing";
    s.demos_dir = "/elsewhere/demos";
    // New mocks for each pass, because each WillOnce allows a single call and is verified at the
    // end of the pass.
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
  const ProgramFolders folders{dir / "config", dir.path(), dir / "share", false};
  // The fields of a GameInstall are the engine, its fixed arguments, the game folder, the base
  // folder and the home folder, in that order.
  const GamePaths paths =
      DeriveGamePaths(folders, {"/usr/games/openarena", {}, "/usr/lib/openarena", "baseoa", "/home/u/.openarena"});
  EXPECT_EQ(paths.data_dir, dir.path());
  EXPECT_EQ(paths.resource_dir, dir / "share");
  // Despite its name, baseq3_dir follows the base folder of the game in use, here baseoa.
  EXPECT_EQ(paths.baseq3_dir, "/usr/lib/openarena/baseoa");
  EXPECT_EQ(paths.home_base_dir, "/home/u/.openarena/baseoa");
  EXPECT_EQ(paths.pak0_path, "/usr/lib/openarena/baseoa/pak0.pk3");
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

// A settings file of today (a single game folder) describes the same game as
// before: the executable in q3a_dir, "baseq3", no fixed arguments, the stored
// demo directory; start-up only adds the usual home folder.
TEST(GameInstall, SettingsFileOfASingleFolderKeepsWorking) {
  ScratchFolder dir;
  std::filesystem::create_directories(dir / "game/baseq3/demos");
  Engine(dir, "game/ioquake3");
  // The slash binds tighter than the plus, so dir / "game" is joined to a full path before it goes
  // into the text.
  Settings s = ReadSettings(
      ProfileFile::Parse("[Directories]\nq3a_dir=" + dir / "game" + "\ndemos_dir=/my/demos\n"),
      kDesignedBounds);
  // No engine is stored, so it is looked up in q3a_dir; the home folder stays empty until start-up
  // fills it in.
  EXPECT_EQ(InstallFromSettings(s), (GameInstall{dir / "game/ioquake3", {}, dir / "game", "baseq3", ""}));

  MockFolderBrowser browser;
  MockMessageBoxes boxes;
  EXPECT_CALL(browser, Browse).Times(0);
  GameSearch search;
  search.user_home = dir / "home";
  // A detected game is on offer too, but must not displace the configured one.
  search.detected = {{"/usr/games/openarena", {}, "/usr/lib/openarena", "baseoa", ""}};
  EXPECT_TRUE(CheckGame(s, browser, boxes, search));
  EXPECT_EQ(s.q3a_dir, dir / "game");
  EXPECT_EQ(s.demos_dir, "/my/demos");
  // The engine found by name is not written into the settings, so it is looked up afresh.
  EXPECT_EQ(s.game_engine, "");
  EXPECT_EQ(s.home_dir, dir / "home/.q3a");
}

TEST(GameInstall, StartupTakesTheConfiguredGameElseTheFirstFoundElseAsks) {
  ScratchFolder dir;
  const std::string home = dir / "home";
  // Only the Quake III home demo folder is created. It is expected to win over the one in the
  // install, while the OpenArena cases, with no such home folder, fall back to the install's own.
  std::filesystem::create_directories(home + "/.q3a/baseq3/demos");
  std::filesystem::create_directories(dir / "q3/baseq3/demos");
  Engine(dir, "q3/quake3");
  std::filesystem::create_directories(dir / "oa/baseoa");
  Engine(dir, "oa/openarena.x86_64");
  // The argument with a blank in it has to survive being stored as one line: it becomes +set "a b"
  // and must split into the same two arguments again.
  const GameInstall detected_oa{"/usr/games/openarena", {"+set", "a b"}, "/usr/lib/openarena", "baseoa",
                                home + "/.openarena"};
  struct Case {
    const char* what;
    std::string q3a_dir;
    // False means that demos_dir holds no choice of the user's, so it may be replaced even when
    // the configured game is kept. Where the game itself changes, the folder is replaced although
    // this is true.
    bool demos_dir_stored;
    std::vector<GameInstall> detected;
    std::optional<std::string> chosen;
    std::string want_q3a_dir, want_base_folder, want_engine, want_args, want_demos_dir;
  };
  const Case cases[] = {
      {"configured, no stored demo folder: the home demos", dir / "q3", false, {detected_oa}, {},
       dir / "q3", "baseq3", "", "", home + "/.q3a/baseq3/demos"},
      {"configured missing: the first found", dir / "none", true, {detected_oa}, {},
       "/usr/lib/openarena", "baseoa", "/usr/games/openarena", "+set \"a b\"",
       "/usr/lib/openarena/baseoa/demos"},
      {"nothing found: the chosen OpenArena folder", dir / "none", true, {}, dir / "oa",
       dir / "oa", "baseoa", dir / "oa/openarena.x86_64", "", dir / "oa/baseoa/demos"},
      {"nothing found: the chosen Quake III folder", dir / "none", true, {}, dir / "q3",
       dir / "q3", "baseq3", dir / "q3/quake3", "", home + "/.q3a/baseq3/demos"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Settings s;
    s.q3a_dir = c.q3a_dir;
    s.demos_dir = "/stored/demos";
    MockFolderBrowser browser;
    MockMessageBoxes boxes;
    if (c.chosen) {
      // The browser is expected just where a case names a folder to choose, which is where nothing
      // was detected.
      EXPECT_CALL(browser, Browse).WillOnce(Return(c.chosen));
    } else {
      EXPECT_CALL(browser, Browse).Times(0);
    }
    EXPECT_CALL(boxes, Show).Times(0);
    EXPECT_TRUE(CheckGame(s, browser, boxes, {c.detected, home, c.demos_dir_stored}));
    EXPECT_EQ(s.q3a_dir, c.want_q3a_dir);
    EXPECT_EQ(s.base_folder, c.want_base_folder);
    EXPECT_EQ(s.game_engine, c.want_engine);
    EXPECT_EQ(s.game_args, c.want_args);
    EXPECT_EQ(s.demos_dir, c.want_demos_dir);
    // The choice is kept in the settings: read back, it is the same game.
    if (!c.detected.empty() && c.q3a_dir == dir / "none") {
      // Only the second case gets here: the first keeps the configured game, and the last two have
      // nothing detected to compare with.
      EXPECT_EQ(InstallFromSettings(s), c.detected[0]);
    }
  }
}

// Demo formats named for one engine say nothing of another's.
TEST(GameInstall, ChoosingAnotherGameDropsTheDemoFormatsNamedForTheLastOne) {
  Settings s;
  // A value is set first, so that the empty string afterwards shows that UseGame cleared it.
  s.demo_protocols = "3 48";
  UseGame(s, {"/usr/games/openarena", {}, "/usr/lib/openarena", "baseoa", "/home/u/.openarena"});
  EXPECT_EQ(s.demo_protocols, "");
}

TEST(GameInstall, OpenArenaFoldersAndTitles) {
  ScratchFolder dir;
  Engine(dir, "openarena");
  // Without a base folder argument the search does not accept OpenArena's engine names.
  EXPECT_EQ(FindGameExecutable(dir.path()), std::nullopt);
  EXPECT_EQ(FindGameExecutable(dir.path(), "baseoa"), dir / "openarena");
  Engine(dir, "openarena.x86_64");
  EXPECT_EQ(FindGameExecutable(dir.path(), "baseoa"), dir / "openarena.x86_64");
  // The home folder is the user's home with .openarena added, chosen to suit the base folder.
  EXPECT_EQ(GameInFolder(dir.path(), "/home/u"),
            (GameInstall{dir / "openarena.x86_64", {}, dir.path(), "baseoa", "/home/u/.openarena"}));
  Engine(dir, "quake3");  // Quake III Arena wins in a folder that holds both
  EXPECT_EQ(GameInFolder(dir.path(), "")->base_folder, "baseq3");
  EXPECT_EQ(GameInFolder(dir / "missing", "/home/u"), std::nullopt);

  // The engine is a made-up "e" in both, so the title has to come from the other fields.
  EXPECT_EQ(GameTitle({"e", {}, "/usr/lib/openarena", "baseoa", ""}), "OpenArena (/usr/lib/openarena)");
  EXPECT_EQ(GameTitle({"e", {}, "/opt/q3", "baseq3", ""}), "Quake III Arena (/opt/q3)");
}

}  // namespace
}  // namespace kv
