// Plays lists through the real launch code on the stand-in game and reads
// back from its log what it played.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <iomanip>
#include <sstream>

#include "core/EngineRules.h"
#include "core/PlayList.h"
#include "core/PlayListCommands.h"
#include "core/TimedemoCapture.h"
#include "core/TimedemoRuns.h"
#include "tests/core/PlayListFakes.h"
#include "tests/core/ScratchFolder.h"

extern char** environ;

namespace kv {
namespace {

// Starts the program as a child process, so the test can wait for it.
class SpawningStarter : public ProcessStarter {
 public:
  bool StartDetached(const std::string& program, const std::vector<std::string>& arguments,
                     const std::string& working_dir) override {
    return Spawn(program, arguments, working_dir, "");
  }
  std::optional<long long> StartDetachedWithOutput(const std::string& program,
                                                   const std::vector<std::string>& arguments,
                                                   const std::string& working_dir,
                                                   const std::string& output_path) override {
    if (!Spawn(program, arguments, working_dir, output_path)) return std::nullopt;
    return pid_;
  }

  // The exit status of the last program started, once it has ended.
  int Wait() const {
    int status = 0;
    if (::waitpid(pid_, &status, 0) != pid_) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  bool Spawn(const std::string& program, const std::vector<std::string>& arguments, const std::string& working_dir,
             const std::string& output_path) {
    std::vector<std::string> words = {program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, working_dir.c_str());
    if (!output_path.empty()) {
      posix_spawn_file_actions_addopen(&actions, 1, output_path.c_str(), O_WRONLY | O_APPEND | O_CREAT, 0644);
      posix_spawn_file_actions_adddup2(&actions, 1, 2);
    }
    const int result = ::posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return result == 0;
  }

  pid_t pid_ = -1;
};

// The command line and working directory of a desktop entry, for entries whose
// words need no escapes: quotes only group.
struct DesktopCommand {
  std::vector<std::string> words;
  std::string working_dir;
};

DesktopCommand ReadDesktopCommand(const std::string& path) {
  DesktopCommand command;
  std::istringstream entry(test::ReadWhole(path));
  for (std::string line; std::getline(entry, line);) {
    if (line.starts_with("Path=")) command.working_dir = line.substr(5);
    if (!line.starts_with("Exec=")) continue;
    std::istringstream words(line.substr(5));
    for (std::string word; words >> std::quoted(word);) command.words.push_back(word);
  }
  return command;
}

class PlayListEndToEndTest : public ::testing::Test {
 protected:
  PlayListEndToEndTest() {
    std::filesystem::create_directories(game / "baseq3/demos");
    std::filesystem::copy_file(KV_STANDIN_GAME, game / "quake3");
    for (const char* name : {"a", "b", "c"}) game.Write("baseq3/demos/" + std::string(name) + ".dm3", "x");
    settings.q3a_dir = game.path();
    settings.demos_dir = game / "baseq3/demos";
    settings.demo_protocols = "3 48 66 67 68 71";  // as the stand-in plays them
  }

  void SetPlayList(const std::vector<std::string>& names) {
    play_list.clear();
    for (const std::string& name : names) play_list.push_back({name, "q3dm1", "00:00:01"});
  }

  // The lines the stand-in game logged since the last call.
  std::vector<std::string> TakeLog() {
    std::istringstream log(test::ReadWhole(game / "baseq3/standin.log"));
    std::filesystem::remove(game / "baseq3/standin.log");
    std::vector<std::string> lines;
    for (std::string line; std::getline(log, line);) lines.push_back(line);
    return lines;
  }

  test::ScratchFolder game;
  // The stand-in searches the user's home game folder first, as the engines do.
  test::ScratchFolder home;
  test::ScopedEnvironment home_env{"HOME", home.path()};
  Settings settings;
  std::vector<DemoEntry> demo_list;
  std::vector<DemoEntry> play_list;
  test::ScriptedFileDialogs dialogs;
  test::ScriptedMessageBoxes boxes;
  SpawningStarter starter;
  PlayListCommands commands{settings, demo_list, play_list, dialogs, boxes, starter};
};

using Lines = std::vector<std::string>;

TEST_F(PlayListEndToEndTest, AnUnloopedListPlaysOnceInOrder) {
  SetPlayList({"c", "a", "b"});
  settings.loop_demos = false;
  ASSERT_TRUE(commands.LaunchGame());
  ASSERT_EQ(starter.Wait(), 0);
  EXPECT_EQ(TakeLog(), (Lines{"exec ~demos.cfg", "timedemo 0", "demo c", "demo a", "demo b", "exit"}));
}

// The program refuses lists whose demos have no file, so this chain is
// written directly to show how the stand-in finds names as the engines do.
TEST_F(PlayListEndToEndTest, LaterDemosPlayByTheirFullNameOrTheBareOne) {
  game.Write("baseq3/demos/duel.dm_68", "x");
  game.Write("baseq3/demos/e.dm_71", "x");
  SetPlayList({"duel.dm_68", "e", "a", "duel.dm_71"});
  settings.loop_demos = false;
  WritePlayList(game / "baseq3/~demos.cfg", play_list, settings);
  ASSERT_TRUE(starter.StartDetached(game / "quake3", {"+exec", "~demos.cfg"}, game.path()));
  ASSERT_EQ(starter.Wait(), 0);
  EXPECT_EQ(TakeLog(), (Lines{"exec ~demos.cfg", "timedemo 0", "demo duel.dm_68", "demo e", "demo a",
                              "demo duel.dm_71 not found", "exit"}));
}

TEST_F(PlayListEndToEndTest, ALoopedListRunsUntilTheStandInCutsItOff) {
  SetPlayList({"b", "a"});
  settings.loop_demos = true;
  settings.time_demos = true;
  ASSERT_TRUE(commands.LaunchGame());
  ASSERT_EQ(starter.Wait(), 0);
  Lines expected = {"exec ~demos.cfg", "timedemo 1"};
  for (int i = 0; i < 10; ++i) {
    expected.push_back("demo b (timedemo)");
    expected.push_back("demo a (timedemo)");
  }
  expected.push_back("chain cut off after 20 demos");
  expected.push_back("exit");
  EXPECT_EQ(TakeLog(), expected);
}

// Each chain is first played as written, to show where the engine's rules
// stop it; the program must then refuse it before writing anything.
TEST_F(PlayListEndToEndTest, ChainsTheEngineWouldCutShortAreRefusedAndTheGameNotStarted) {
  // OpenArena's engine plays no .dm_68 demo.
  settings.game_args = "+set standin_protocols \"66 67 71\"";
  settings.demo_protocols = "66 67 71";
  for (const char* name : {"a.dm_71", "duel.dm_68", "b.dm_71"}) game.Write("baseq3/demos/" + std::string(name), "x");
  SetPlayList({"a.dm_71", "duel.dm_68", "b.dm_71"});
  settings.loop_demos = false;
  WritePlayList(game / "baseq3/~demos.cfg", play_list, settings);
  ASSERT_TRUE(starter.StartDetached(game / "quake3", {"+set", "standin_protocols", "66 67 71", "+exec", "~demos.cfg"},
                                    game.path()));
  ASSERT_EQ(starter.Wait(), 0);
  EXPECT_EQ(TakeLog(), (Lines{"exec ~demos.cfg", "timedemo 0", "demo a.dm_71",
                              "demo duel.dm_68: Protocol 68 not supported for demos", "exit"}));
  std::filesystem::remove(game / "baseq3/~demos.cfg");
  EXPECT_FALSE(commands.LaunchGame());
  EXPECT_FALSE(std::filesystem::exists(game / "baseq3/~demos.cfg"));
  EXPECT_FALSE(std::filesystem::exists(game / "baseq3/standin.log"));

  // The console splits "d\xC3\xBCel" into "d" and "el", and plays "d".
  settings.demo_protocols = "3";
  game.Write("baseq3/demos/d\xC3\xBC" "el.dm3", "x");
  game.Write("baseq3/demos/d.dm3", "x");
  SetPlayList({"a", "d\xC3\xBC" "el", "b"});
  std::ofstream(game / "baseq3/~demos.cfg", std::ios::binary) << PlayListText(play_list, settings);
  ASSERT_TRUE(starter.StartDetached(game / "quake3", {"+exec", "~demos.cfg"}, game.path()));
  ASSERT_EQ(starter.Wait(), 0);
  EXPECT_EQ(TakeLog(), (Lines{"exec ~demos.cfg", "timedemo 0", "demo a", "demo d", "demo b", "exit"}));
  std::filesystem::remove(game / "baseq3/~demos.cfg");
  EXPECT_FALSE(commands.LaunchGame());
  EXPECT_FALSE(std::filesystem::exists(game / "baseq3/~demos.cfg"));
}

TEST_F(PlayListEndToEndTest, ChainsBeyondTheEnginesBuffersAreRefusedAndTheGameNotStarted) {
  // 2,000 demos make a launch file larger than the command buffer: nothing plays.
  settings.demo_protocols = "3";
  const std::string name = "duel-on-q3dm17-at-2024-01-01";
  SetPlayList(std::vector<std::string>(2000, name));
  WritePlayList(game / "baseq3/~demos.cfg", play_list, settings);
  ASSERT_GT(std::filesystem::file_size(game / "baseq3/~demos.cfg"), 128u * 1024);
  ASSERT_TRUE(starter.StartDetached(game / "quake3", {"+exec", "~demos.cfg"}, game.path()));
  ASSERT_EQ(starter.Wait(), 0);
  EXPECT_EQ(TakeLog(), (Lines{"exec ~demos.cfg", "Cbuf_InsertText overflowed", "exit"}));
  // 1,500 fit the buffer but not the variables: the game ends before any demo.
  SetPlayList(std::vector<std::string>(1500, name));
  WritePlayList(game / "baseq3/~demos.cfg", play_list, settings);
  ASSERT_TRUE(starter.StartDetached(game / "quake3", {"+exec", "~demos.cfg"}, game.path()));
  ASSERT_EQ(starter.Wait(), 0);
  EXPECT_EQ(TakeLog(), (Lines{"exec ~demos.cfg", "timedemo 0", "Too many cvars, cannot create a new one!", "exit"}));

  std::filesystem::remove(game / "baseq3/~demos.cfg");
  game.Write("baseq3/demos/" + name + ".dm3", "x");
  for (const std::size_t count : {std::size_t{2000}, std::size_t{1500}}) {
    SetPlayList(std::vector<std::string>(count, name));
    EXPECT_FALSE(commands.LaunchGame());
    EXPECT_FALSE(std::filesystem::exists(game / "baseq3/~demos.cfg"));
  }
  // The longest list the program takes plays to its end.
  SetPlayList(std::vector<std::string>(RulesOfKind(EngineKind::Quake3).max_demos, "a"));
  settings.loop_demos = false;
  ASSERT_TRUE(commands.LaunchGame());
  ASSERT_EQ(starter.Wait(), 0);
  const Lines log = TakeLog();
  EXPECT_EQ(log.back(), "exit");
  EXPECT_EQ(log[log.size() - 2], "chain cut off after 20 demos");
}

TEST_F(PlayListEndToEndTest, TheLaunchFileAtHomePlaysBeforeAnyInTheBaseFolder) {
  settings.home_dir = home / ".q3a";
  game.Write("baseq3/~demos.cfg", "vstr nothing\r\n");  // left by an earlier version
  SetPlayList({"b"});
  settings.loop_demos = false;
  ASSERT_TRUE(commands.LaunchGame());
  ASSERT_EQ(starter.Wait(), 0);
  EXPECT_EQ(TakeLog(), (Lines{"exec ~demos.cfg", "timedemo 0", "demo b", "exit"}));
  EXPECT_TRUE(std::filesystem::exists(home / ".q3a/baseq3/~demos.cfg"));
  EXPECT_FALSE(std::filesystem::exists(game / "baseq3/~demos.cfg"));
}

TEST_F(PlayListEndToEndTest, ADemoThatWouldEndTheChainEarlyIsRefusedAndTheGameNotStarted) {
  // The game would play "x" for "x y", and nothing for a missing or empty demo.
  game.Write("baseq3/demos/x y.dm3", "x");
  game.Write("baseq3/demos/empty.dm3", "");
  for (const char* stopper : {"gone", "x y", "empty"}) {
    SCOPED_TRACE(stopper);
    SetPlayList({"a", stopper, "b"});
    EXPECT_FALSE(commands.LaunchGame());
    EXPECT_FALSE(std::filesystem::exists(game / "baseq3/~demos.cfg"));
    EXPECT_FALSE(std::filesystem::exists(game / "baseq3/standin.log"));
  }
}

TEST_F(PlayListEndToEndTest, AShortcutPlaysTheListLastWritten) {
  test::ScratchFolder desktop;
  dialogs.choices = {desktop / "q3.desktop"};
  SetPlayList({"a"});
  settings.loop_demos = false;
  commands.CreateShortcut();
  SetPlayList({"b", "c"});
  ASSERT_TRUE(commands.LaunchGame());
  ASSERT_EQ(starter.Wait(), 0);
  TakeLog();

  // Run what the shortcut holds: its command line in its working directory.
  const DesktopCommand shortcut = ReadDesktopCommand(desktop / "q3.desktop");
  ASSERT_FALSE(shortcut.words.empty());
  const std::vector<std::string> arguments(shortcut.words.begin() + 1, shortcut.words.end());
  ASSERT_TRUE(starter.StartDetached(shortcut.words[0], arguments, shortcut.working_dir));
  ASSERT_EQ(starter.Wait(), 0);
  EXPECT_EQ(TakeLog(), (Lines{"exec ~demos.cfg", "timedemo 0", "demo b", "demo c", "exit"}));
}

// A timed chain prints one result line per demo; the capture gives each demo
// its own figures, in both engines' forms.
TEST_F(PlayListEndToEndTest, ATimedChainsResultsGoToTheirDemos) {
  game.Write("baseq3/demos/a.dm3", std::string(160, 'x'));   // 11 frames
  game.Write("baseq3/demos/b.dm3", std::string(3200, 'x'));  // 201 frames
  test::ScratchFolder data;
  commands.CaptureTimedRuns(data.path());
  settings.time_demos = true;
  settings.loop_demos = false;
  for (const bool quake3_form : {false, true}) {
    game.Write("q3.cfg", quake3_form ? "set standin_result_form q3" : "");
    settings.game_args = quake3_form ? "+exec ../q3.cfg" : "";
    SetPlayList({"b", "a", "c"});
    ASSERT_TRUE(commands.LaunchGame());
    ASSERT_EQ(starter.Wait(), 0);
    const std::optional<PendingTimedemoRun> pending = commands.TakeStartedTimedRun();
    ASSERT_TRUE(pending);
    EXPECT_FALSE(commands.TakeStartedTimedRun());
    ASSERT_EQ(pending->run.rows.size(), 3u);
    EXPECT_EQ(pending->run.rows[0].demo, "b");
    EXPECT_EQ(LoadPendingTimedemoRun(data / kTimedemoPendingFileName)->pid, pending->pid);

    TimedemoCapture capture(3);
    capture.Feed(test::ReadWhole(data / kTimedemoConsoleFileName));
    capture.Finish();
    ASSERT_TRUE(capture.Results()[0]) << quake3_form;
    EXPECT_EQ(capture.Results()[0]->frames, 201);
    EXPECT_EQ(capture.Results()[0]->has_frame_times, !quake3_form);
    ASSERT_TRUE(capture.Results()[1]);
    EXPECT_EQ(capture.Results()[1]->frames, 11);
    EXPECT_DOUBLE_EQ(capture.Results()[1]->fps, 250.0);
    ASSERT_TRUE(capture.Results()[2]);
    EXPECT_EQ(capture.Results()[2]->frames, 1);
    TakeLog();
  }
}

}  // namespace
}  // namespace kv
