/*
 * Runs the play list commands, which launch the game, create a shortcut, and save and load lists,
 * on a scratch game folder. Dialogs, message boxes and the program starter are fakes: a test
 * queues the choices and answers, runs a command, and then looks at the recorded requests,
 * messages and starts and at the files on disk. A dialog with no choice left acts as cancelled.
 * The commands work on the fixture's own settings and lists, so a test can change these between
 * calls.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <stdexcept>

#include "core/PlayListCommands.h"
#include "tests/core/PlayListFakes.h"
#include "tests/core/ScratchFolder.h"

namespace kv {
namespace {

using test::ReadWhole;

// The exact text expected for the list a, b. Each variable plays one demo and names the next, the
// last one leads back to d1, so the list loops; the final line starts it.
constexpr char kListOfAB[] =
    "timedemo 0\r\nset d1 \"demo a; set nextdemo vstr d2\"\r\nset d2 \"demo b; set nextdemo vstr d1\"\r\n"
    "vstr d1\r\n";

// A game folder with an executable and baseq3, the lists of the window and
// the scripted desktop services.
class PlayListCommandsTest : public ::testing::Test {
 protected:
  PlayListCommandsTest() {
    std::filesystem::create_directories(game.path() + "/baseq3/demos");
    game.Write("quake3", "#!/bin/sh\n");
    settings.q3a_dir = game.path();
    settings.demos_dir = game.path() + "/baseq3/demos";
    // Without this setting .dm3 demos are refused, as a later test shows.
    settings.demo_protocols = "3 66 67 68 71";  // the ".dm3" demos here play
    play_list = {{"a", "q3dm1", "00:00:10"}, {"b", "q3dm2", "00:00:20"}};
    // The files need some content, because an empty demo is refused.
    for (const char* name : {"a", "b"}) game.Write("baseq3/demos/" + std::string(name) + ".dm3", "demo");
  }

  // Runs the three commands that write a list, the dialogs answering with
  // files that do not exist yet; they must all refuse before doing anything.
  void ExpectEveryCommandRefuses(const std::string& demo_name, const std::string& reason) {
    const std::string shortcut = game.path() + "/link.desktop";
    const std::string saved = Base("saved.cfg");
    // Choices are queued although no dialog may open: a command that did open one would get a path
    // and leave a request or a file for the checks below to find.
    dialogs.choices = {shortcut, saved};
    // A test may call this several times, and the count of three below is for one call.
    boxes.shown.clear();

    EXPECT_FALSE(commands.LaunchGame());
    commands.CreateShortcut();
    commands.SavePlayList();

    ASSERT_EQ(boxes.shown.size(), 3u);
    for (const auto& [kind, text] : boxes.shown) {
      EXPECT_EQ(kind, MessageKind::Error);
      EXPECT_NE(text.find("\"" + demo_name + "\""), std::string::npos) << text;
      EXPECT_NE(text.find(reason), std::string::npos) << text;
    }
    // The refusal comes before the dialog, so the user is not asked for a file name in vain.
    EXPECT_TRUE(dialogs.requests.empty());
    EXPECT_TRUE(starter.starts.empty());
    EXPECT_FALSE(std::filesystem::exists(LaunchFile()));
    EXPECT_FALSE(std::filesystem::exists(shortcut));
    EXPECT_FALSE(std::filesystem::exists(saved));
  }

  std::string Base(const std::string& name) const { return game.path() + "/baseq3/" + name; }
  // The fixture sets no home folder, so the launch file belongs in the base folder.
  std::string LaunchFile() const { return Base("~demos.cfg"); }

  test::ScratchFolder game;
  Settings settings;
  std::vector<DemoEntry> demo_list;
  std::vector<DemoEntry> play_list;
  test::ScriptedFileDialogs dialogs;
  test::ScriptedMessageBoxes boxes;
  test::RecordingStarter starter;
  // Declared last because members are built in the order of declaration, and this one is given all
  // those above.
  PlayListCommands commands{settings, demo_list, play_list, dialogs, boxes, starter};
};

TEST_F(PlayListCommandsTest, LaunchGameWritesTheLaunchFileThenStartsTheGameOnIt) {
  EXPECT_TRUE(commands.LaunchGame());
  EXPECT_EQ(ReadWhole(LaunchFile()), kListOfAB);
  ASSERT_EQ(starter.starts.size(), 1u);
  EXPECT_EQ(starter.starts[0].program, game.path() + "/quake3");
  // The file is passed by its bare name, which the engine looks up in its own search folders.
  EXPECT_EQ(starter.starts[0].arguments, (std::vector<std::string>{"+exec", "~demos.cfg"}));
  EXPECT_EQ(starter.starts[0].working_dir, game.path());
  EXPECT_TRUE(boxes.shown.empty());
}

// A failed start gives false and a message, not an exception, unlike a launch file that cannot be
// written.
TEST_F(PlayListCommandsTest, AnEngineThatCannotBeStartedIsReported) {
  starter.can_start = false;
  EXPECT_FALSE(commands.LaunchGame());
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].first, MessageKind::Error);
  EXPECT_NE(boxes.shown[0].second.find("The game could not be started: " + game.path() + "/quake3"),
            std::string::npos) << boxes.shown[0].second;
}

// The engine's own rules, each refusing the list before anything is written.
TEST_F(PlayListCommandsTest, DemosTheEngineCannotPlayAreRefusedBeforeAnythingIsWrittenOrStarted) {
  settings.demo_protocols.clear();  // Quake III Arena 1.32: .dm_66 to .dm_68
  game.Write("baseq3/demos/new.dm_71", "demo");
  // The entry keeps its ending here, while a .dm3 demo is listed without one: "a" stands for
  // a.dm3.
  play_list = {{"new.dm_71", "q3dm1", "00:00:10"}};
  ExpectEveryCommandRefuses("new.dm_71", "it is a .dm_71 demo");
  play_list = {{"a", "q3dm1", "00:00:10"}};
  ExpectEveryCommandRefuses("a", "it is a .dm3 demo");

  // The .dm3 format is allowed again, so the refusal that follows can come only from the folder.
  settings.demo_protocols = "3";
  std::filesystem::create_directories(game.path() + "/elsewhere");
  game.Write("elsewhere/a.dm3", "demo");
  settings.demos_dir = game.path() + "/elsewhere";
  ExpectEveryCommandRefuses("a", "plays demos only from " + game.path() + "/baseq3/demos");
}

TEST_F(PlayListCommandsTest, ALaunchFileThatCannotBeWrittenStopsTheCommandBeforeTheStart) {
  // A folder in the place of the file makes writing fail for any user, root included, which taking
  // away permissions would not.
  std::filesystem::create_directory(LaunchFile());
  // LaunchGame shows no box for this; the exception reaches the caller, who has to report it.
  EXPECT_THROW(commands.LaunchGame(), std::runtime_error);
  EXPECT_TRUE(starter.starts.empty());
}

// Names go unescaped into a quoted command line of the launch file. The quote in the first name
// would close the string early and the rest would be read as further commands.
TEST_F(PlayListCommandsTest, UnsafeNamesAreRefusedBeforeAnythingIsWrittenOrStarted) {
  const std::pair<std::string, std::string> cases[] = {
      {"c\"; quit; \"", "double quote"},
      {"c d", "blank"},  // the game's demo command would take only "c"
  };
  for (const auto& [name, reason] : cases) {
    SCOPED_TRACE(name);
    // The demo exists, so the refusal is about its name and not about a missing file.
    game.Write("baseq3/demos/" + name + ".dm3", "demo");
    // One bad entry is enough to refuse the whole list, even behind a good one.
    play_list = {{"a", "q3dm1", "00:00:10"}, {name, "q3dm3", "00:00:30"}};
    ExpectEveryCommandRefuses(name, reason);
  }
}

TEST_F(PlayListCommandsTest, DemosWithNothingToPlayAreRefusedBeforeAnythingIsWrittenOrStarted) {
  const std::string demos = settings.demos_dir + "/";
  game.Write("baseq3/demos/empty.dm3", "");
  std::filesystem::create_directory(demos + "folder.dm3");
  // Opening a pipe that nobody writes to waits forever, so this has to be recognised by its file
  // type without being opened.
  ASSERT_EQ(::mkfifo((demos + "fifo.dm3").c_str(), 0600), 0);
  // The link itself exists but its target does not, and this is reported differently from "gone",
  // which is never created.
  std::filesystem::create_symlink(demos + "nowhere", demos + "broken.dm3");
  const std::pair<std::string, std::string> cases[] = {
      {"empty", "empty"},       {"folder", "folder"},
      {"fifo", "other than a file"}, {"broken", "link that leads nowhere"},
      {"gone", "missing"},
  };
  for (const auto& [name, reason] : cases) {
    SCOPED_TRACE(name);
    play_list = {{"a", "q3dm1", "00:00:10"}, {name, "q3dm3", "00:00:00"}, {"b", "q3dm2", "00:00:20"}};
    ExpectEveryCommandRefuses(name, reason);
  }
}

TEST_F(PlayListCommandsTest, QuakeLiveDemosAreRefusedBeforeAnythingIsWrittenOrStarted) {
  // The upper-case ending shows that endings are compared without regard to case.
  for (const std::string name : {"duel.dm_73", "ffa.DM_90", "ca.dm_91"}) {
    SCOPED_TRACE(name);
    game.Write("baseq3/demos/" + name, "recorded");
    play_list = {{"a", "q3dm1", "00:00:10"}, {name, "hektik", "00:10:14"}};
    // The message names Quake Live rather than the general reason that the protocol is not among
    // those allowed.
    ExpectEveryCommandRefuses(name, "is a Quake Live demo: the game cannot play it");
  }
}

TEST_F(PlayListCommandsTest, SaveAsksForAConfigFileInBaseq3AndWritesANewOne) {
  dialogs.choices = {Base("mine.cfg")};
  commands.SavePlayList();
  ASSERT_EQ(dialogs.requests.size(), 1u);
  const FileDialogRequest& request = dialogs.requests[0];
  EXPECT_TRUE(request.save);
  EXPECT_EQ(request.initial_dir, game.path() + "/baseq3");
  EXPECT_EQ(request.filter_name, "Quake III Arena Config File");
  EXPECT_EQ(request.filter_pattern, "*.cfg");
  EXPECT_EQ(request.default_extension, "cfg");
  EXPECT_EQ(request.preset_name, "demos.cfg");
  // A saved list has the same text as the launch file for the same entries.
  EXPECT_EQ(ReadWhole(Base("mine.cfg")), kListOfAB);
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(PlayListCommandsTest, SaveRefusesAnExistingSystemFileAndReopensTheDialog) {
  for (const std::string name : {"q3config.cfg", "autoexec.cfg"}) {
    const std::string path = game.Write("baseq3/" + name, "seta name player");
    // One choice is queued, so the dialog that reopens after the refusal is cancelled and the
    // command ends.
    dialogs.choices = {path};  // then cancel
    boxes.shown.clear();
    commands.SavePlayList();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].first, MessageKind::Information);
    EXPECT_EQ(boxes.shown[0].second, "You must not overwrite system file !\n\r" + path);
    EXPECT_EQ(ReadWhole(path), "seta name player");
  }
  // Two files, each with the refused dialog and the reopened one.
  EXPECT_EQ(dialogs.requests.size(), 4u);
}

// The name mine.cfg is harmless by itself; what counts is the file the link leads to.
TEST_F(PlayListCommandsTest, SaveRefusesALinkThatLeadsToASystemFile) {
  const std::string config = game.Write("baseq3/q3config.cfg", "seta name player");
  const std::string link = Base("mine.cfg");
  std::filesystem::create_symlink(config, link);
  dialogs.choices = {link};  // then cancel
  // Queued in case the command asks before overwriting: it would then write through the link, and
  // the check of the config's content would fail.
  boxes.answers = {Answer::Yes};
  commands.SavePlayList();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].first, MessageKind::Information);
  EXPECT_EQ(boxes.shown[0].second, "You must not overwrite system file !\n\r" + link);
  EXPECT_EQ(ReadWhole(config), "seta name player");
  EXPECT_TRUE(std::filesystem::is_symlink(link));
}

// A system file name is protected only while such a file exists; with nothing to lose, it is
// written without a question.
TEST_F(PlayListCommandsTest, SaveWritesASystemFileNameThatDoesNotExistYet) {
  dialogs.choices = {Base("autoexec.cfg")};
  commands.SavePlayList();
  EXPECT_EQ(ReadWhole(Base("autoexec.cfg")), kListOfAB);
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(PlayListCommandsTest, SaveAsksBeforeOverwritingAndNoReopensTheDialog) {
  // The spelling differs in case from q3config.cfg, so this counts as an ordinary file: the user
  // is asked and may overwrite it.
  const std::string other_case = game.Write("baseq3/Q3Config.cfg", "old");
  // The second path answers the dialog that reopens after No.
  dialogs.choices = {other_case, Base("new.cfg")};
  boxes.answers = {Answer::No};
  commands.SavePlayList();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].first, MessageKind::Confirmation);
  EXPECT_EQ(boxes.shown[0].second, "File " + other_case + " exists, overwrite ?");
  EXPECT_EQ(ReadWhole(other_case), "old");
  EXPECT_EQ(ReadWhole(Base("new.cfg")), kListOfAB);

  boxes.answers = {Answer::Yes};
  dialogs.choices = {other_case};
  commands.SavePlayList();
  EXPECT_EQ(ReadWhole(other_case), kListOfAB);
}

TEST_F(PlayListCommandsTest, CancellingTheSaveDialogWritesNothing) {
  commands.SavePlayList();
  EXPECT_EQ(dialogs.requests.size(), 1u);
  // Still just the two demos of the fixture, a.dm3 and b.dm3.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(game.path() + "/baseq3/demos"),
                          std::filesystem::directory_iterator()),
            2);
  // Only the demos folder is there, so neither a saved list nor a launch file was left behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(game.path() + "/baseq3"),
                          std::filesystem::directory_iterator()),
            1);
}

TEST_F(PlayListCommandsTest, ShortcutWritesTheLaunchFileAndADesktopEntryForTheGame) {
  test::ScratchFolder home;
  test::ScopedEnvironment home_env("HOME", home.path());
  // Keeps desktop settings of the account that runs the tests out of the result.
  test::ScopedEnvironment config_env("XDG_CONFIG_HOME", home.path() + "/.config");
  const std::string link = home.path() + "/Desktop/Quake III Arena Kinoreel (exec ~demos).desktop";
  std::filesystem::create_directory(home.path() + "/Desktop");
  // The older shortcut is replaced without a question: no box is shown at the end.
  home.Write("Desktop/Quake III Arena Kinoreel (exec ~demos).desktop", "an older shortcut");
  dialogs.choices = {link};

  commands.CreateShortcut();

  ASSERT_EQ(dialogs.requests.size(), 1u);
  const FileDialogRequest& request = dialogs.requests[0];
  EXPECT_TRUE(request.save);
  EXPECT_EQ(request.initial_dir, home.path() + "/Desktop/");
  EXPECT_EQ(request.filter_name, "Link");
  EXPECT_EQ(request.filter_pattern, "*.desktop");
  EXPECT_EQ(request.default_extension, "desktop");
  EXPECT_EQ(request.preset_name, "Quake III Arena Kinoreel (exec ~demos)");
  EXPECT_EQ(ReadWhole(LaunchFile()), kListOfAB);
  const std::string entry = ReadWhole(link);
  // The name stands in quotes because the tilde is a reserved character in the Exec key of a
  // desktop entry.
  EXPECT_NE(entry.find("\nExec=" + game.path() + "/quake3 +exec \"~demos\"\n"), std::string::npos) << entry;
  EXPECT_NE(entry.find("\nPath=" + game.path() + "\n"), std::string::npos) << entry;
  EXPECT_NE(entry.find("\nComment=Programm\n"), std::string::npos) << entry;
  EXPECT_TRUE(starter.starts.empty());
  EXPECT_TRUE(boxes.shown.empty());
}

// The scratch home has no Desktop folder, so the home folder itself is offered.
TEST_F(PlayListCommandsTest, WithoutADesktopFolderTheShortcutDialogStartsAtHome) {
  test::ScratchFolder home;
  test::ScopedEnvironment home_env("HOME", home.path());
  test::ScopedEnvironment config_env("XDG_CONFIG_HOME", home.path() + "/.config");
  commands.CreateShortcut();
  ASSERT_EQ(dialogs.requests.size(), 1u);
  EXPECT_EQ(dialogs.requests[0].initial_dir, home.path() + "/");
}

// A packaged game: an engine command with fixed arguments, a base folder the
// user cannot write to (here: not there), a home game folder.
TEST_F(PlayListCommandsTest, APackagedGameStartsWithItsArgumentsOnALaunchFileAtHome) {
  test::ScratchFolder home;
  test::ScopedEnvironment home_env("HOME", home.path());
  settings.game_engine = game.path() + "/wrapper";
  // One string as kept in the settings; the quotes hold the path with the blank together, and it
  // arrives below as a single argument without them.
  settings.game_args = "+set fs_basepath \"" + game.path() + "/a b\"";
  settings.base_folder = "baseoa";
  settings.home_dir = home.path() + "/.openarena";
  const std::string home_base = home.path() + "/.openarena/baseoa";
  // The demos must lie in a folder the engine plays from, here the one under the home game folder,
  // or the launch would be refused.
  settings.demos_dir = home_base + "/demos";
  std::filesystem::create_directories(settings.demos_dir);
  for (const char* name : {"a", "b"}) home.Write(".openarena/baseoa/demos/" + std::string(name) + ".dm3", "demo");
  const std::string link = home.path() + "/link.desktop";
  // The first choice is for the shortcut, the two cancels are for saving and loading; launching
  // asks nothing.
  dialogs.choices = {link, std::nullopt, std::nullopt};

  EXPECT_TRUE(commands.LaunchGame());
  ASSERT_EQ(starter.starts.size(), 1u);
  EXPECT_EQ(starter.starts[0].program, game.path() + "/wrapper");
  EXPECT_EQ(starter.starts[0].arguments,
            (std::vector<std::string>{"+set", "fs_basepath", game.path() + "/a b", "+exec", "~demos.cfg"}));
  EXPECT_EQ(starter.starts[0].working_dir, game.path());
  EXPECT_EQ(ReadWhole(home_base + "/~demos.cfg"), kListOfAB);

  commands.CreateShortcut();
  const std::string entry = ReadWhole(link);
  // The path with a blank is quoted again in the shortcut, since there the arguments form one
  // line.
  EXPECT_NE(entry.find("\nExec=" + game.path() + "/wrapper +set fs_basepath \"" + game.path() +
                       "/a b\" +exec \"~demos\"\n"),
            std::string::npos) << entry;

  // Saved and loaded play lists start where the launch file is.
  commands.SavePlayList();
  // The dialog is cancelled, so the empty function is never called.
  commands.LoadPlayList([](const std::function<void()>&) {});
  ASSERT_EQ(dialogs.requests.size(), 3u);
  EXPECT_EQ(dialogs.requests[1].initial_dir, home_base);
  EXPECT_EQ(dialogs.requests[2].initial_dir, home_base);
  EXPECT_TRUE(boxes.shown.empty());
}

// The launch file is written only after a place for the shortcut was chosen, so an earlier list
// survives a cancel.
TEST_F(PlayListCommandsTest, CancellingTheShortcutDialogLeavesTheLaunchFileAlone) {
  game.Write("baseq3/~demos.cfg", "earlier list");
  commands.CreateShortcut();
  EXPECT_EQ(ReadWhole(LaunchFile()), "earlier list");
}

TEST_F(PlayListCommandsTest, LoadRefreshesThenMovesTheFilesDemosToThePlayList) {
  game.Write("baseq3/demos.cfg", kListOfAB);
  dialogs.choices = {Base("demos.cfg")};
  int refreshes = 0;
  // Loading hands over a step, `read`, that the caller runs once it has listed the folder afresh.
  // The demos are then taken out of the new demo list, so calling it before that list is filled
  // would find nothing to move.
  commands.LoadPlayList([&](const auto& read) {
    ++refreshes;
    play_list.clear();
    demo_list = {{"a", "q3dm1", "00:00:10"}, {"b", "q3dm2", "00:00:20"}, {"c", "q3dm3", "00:00:30"}};
    read();
  });
  EXPECT_EQ(refreshes, 1);
  ASSERT_EQ(dialogs.requests.size(), 1u);
  EXPECT_FALSE(dialogs.requests[0].save);
  EXPECT_EQ(dialogs.requests[0].initial_dir, game.path() + "/baseq3");
  EXPECT_EQ(dialogs.requests[0].filter_name, "Quake III Arena Config File");
  EXPECT_EQ(dialogs.requests[0].filter_pattern, "*.cfg");
  EXPECT_EQ(dialogs.requests[0].default_extension, "cfg");
  EXPECT_EQ(dialogs.requests[0].preset_name, "demos.cfg");
  // Map and length come from the demo list, as the file holds only names.
  EXPECT_EQ(play_list, (std::vector<DemoEntry>{{"a", "q3dm1", "00:00:10"}, {"b", "q3dm2", "00:00:20"}}));
  EXPECT_EQ(demo_list, (std::vector<DemoEntry>{{"c", "q3dm3", "00:00:30"}}));
  EXPECT_TRUE(boxes.shown.empty());
}

// A file that cannot be read, or that is no play list, is found out before the
// lists change: the user's play list is not lost to a wrong choice.
TEST_F(PlayListCommandsTest, LoadOfAFileThatIsNoPlayListSaysSoByNameAndLeavesTheLists) {
  game.Write("baseq3/autoexec.cfg", "bind x \"say hello\"\nseta name player\nseta cl_run 1\n");
  // Has the frame of a play list but no demo in it, which is not enough.
  game.Write("baseq3/empty.cfg", "timedemo 0\r\nvstr d1\r\n");
  // The length is given because a string built from the literal alone would end at its first zero
  // byte.
  game.Write("baseq3/demos/a.dm_68", std::string("\0\0\0\x01\x02", 5));
  const struct {
    std::string path;
    std::string says;
  } cases[] = {
      {Base("gone.cfg"), "Cannot open file " + Base("gone.cfg")},
      {Base("autoexec.cfg"), "The file " + Base("autoexec.cfg") + " is not a play list"},
      {Base("empty.cfg"), "The file " + Base("empty.cfg") + " is not a play list"},
      {Base("demos/a.dm_68"), "The file " + Base("demos/a.dm_68") + " is not a play list"},
  };
  const std::vector<DemoEntry> kept_play_list = play_list;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    dialogs.choices = {c.path};
    boxes.shown.clear();
    bool relisted = false;
    commands.LoadPlayList([&](const auto&) { relisted = true; });
    // Listing afresh would empty the play list, so the file has to be judged before that.
    EXPECT_FALSE(relisted);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].first, MessageKind::Error);
    // Compares only the beginning, so the message may go on after it.
    EXPECT_EQ(boxes.shown[0].second.rfind(c.says, 0), 0u) << boxes.shown[0].second;
    EXPECT_EQ(play_list, kept_play_list);
  }
}

// Demos of the file that the demo folder lacks are named once the lists show
// what was loaded: up to ten of them, and how many more.
TEST_F(PlayListCommandsTest, LoadNamesTheDemosTheFolderLacks) {
  const auto list_of = [](const std::vector<std::string>& names) {
    std::string text = "timedemo 0\r\n";
    // Each line sets d1 again, which would not play as a chain; loading takes the demo names line
    // by line, so that does not matter here.
    for (const std::string& name : names) text += "set d1 \"demo " + name + "; set nextdemo vstr d1\"\r\n";
    return text + "vstr d1\r\n";
  };
  std::vector<std::string> twelve;
  for (int i = 1; i <= 12; ++i) twelve.push_back("lost" + std::to_string(i));
  std::string first_ten;
  for (int i = 1; i <= 10; ++i) first_ten += "\r\nlost" + std::to_string(i);
  // A missing demo is named once however often the file has it: x, a, y, x gives two missing and
  // one loaded. Of twelve missing, ten are named and the last line counts the other 2.
  const struct {
    std::vector<std::string> names;
    std::size_t loaded;
    std::optional<std::string> says;
  } cases[] = {
      {{"a", "b"}, 2, std::nullopt},
      {{"a", "gone", "b"}, 2,
       "1 demo of the play list " + Base("list.cfg") + " is not in the demo folder " +
           settings.demos_dir + " and was left out:\r\ngone"},
      {{"x", "a", "y", "x"}, 1,
       "2 demos of the play list " + Base("list.cfg") + " are not in the demo folder " +
           settings.demos_dir + " and were left out:\r\nx\r\ny"},
      {twelve, 0, "12 demos of the play list " + Base("list.cfg") + " are not in the demo folder " +
                   settings.demos_dir + " and were left out:" + first_ten + "\r\nand 2 more."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.names.size());
    game.Write("baseq3/list.cfg", list_of(c.names));
    dialogs.choices = {Base("list.cfg")};
    boxes.shown.clear();
    std::size_t shown_while_relisting = 0;
    commands.LoadPlayList([&](const auto& read) {
      play_list.clear();
      demo_list = {{"a", "q3dm1", "00:00:10"}, {"b", "q3dm2", "00:00:20"}};
      read();
      // Recorded inside the function, after `read` has already found out which demos are missing.
      shown_while_relisting = boxes.shown.size();
    });
    EXPECT_EQ(shown_while_relisting, 0u) << "the message waits until the lists are shown again";
    EXPECT_EQ(play_list.size(), c.loaded);
    if (!c.says) {
      EXPECT_TRUE(boxes.shown.empty());
      continue;
    }
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].first, MessageKind::Information);
    EXPECT_EQ(boxes.shown[0].second, *c.says);
  }
}

// A link to an endless device is read no further than the cap, and the
// message says why the file was not taken; the lists stay as they were.
TEST_F(PlayListCommandsTest, LoadOfAFileFarLargerThanAnyPlayListSaysSo) {
  // The device never ends and reports no size, so only a limit on the bytes actually read can stop
  // the loading.
  std::filesystem::create_symlink("/dev/zero", Base("endless.cfg"));
  dialogs.choices = {Base("endless.cfg")};
  const std::vector<DemoEntry> kept_play_list = play_list;
  bool relisted = false;
  commands.LoadPlayList([&](const auto&) { relisted = true; });
  EXPECT_FALSE(relisted);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].first, MessageKind::Error);
  EXPECT_EQ(boxes.shown[0].second, "The file " + Base("endless.cfg") +
                                       " is larger than 8 MiB, far more than any play list; it was not read.");
  EXPECT_EQ(play_list, kept_play_list);
}

// Without a chosen file the lists are not even read afresh, which would have emptied the play
// list.
TEST_F(PlayListCommandsTest, CancellingTheLoadDialogChangesNothing) {
  bool refreshed = false;
  commands.LoadPlayList([&](const auto&) { refreshed = true; });
  EXPECT_FALSE(refreshed);
  EXPECT_EQ(play_list.size(), 2u);
}

}  // namespace
}  // namespace kv
