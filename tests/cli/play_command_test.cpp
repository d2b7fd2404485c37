// --play: the files' folder becomes the demo folder for this run, the game of
// the settings file is started on the chain through the checks of "Play".

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <sstream>

#include "cli/RunCommand.h"
#include "core/FileRead.h"
#include "tests/core/PlayListFakes.h"
#include "tests/core/ScratchFolder.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

// An empty optional equals no string, so an unreadable file fails the comparison instead of
// passing as empty text.
std::optional<std::string> ReadText(const std::string& path) { return ReadFileWhole(path, 1 << 16); }

class PlayCommandTest : public ::testing::Test {
 protected:
  // Builds the least that counts as an installed game: an executable, baseq3 with a pak file, the
  // demos folder, and a settings file that points to it.
  PlayCommandTest() {
    fs::create_directories(dir / "game/baseq3");
    dir.Write("game/quake3", "#!/bin/sh\n");
    ::chmod((dir / "game/quake3").c_str(), 0755);
    dir.Write("game/baseq3/pak0.pk3", "");
    fs::create_directories(dir / "game/baseq3/demos");
    settings_file = dir.Write("Kinoreel Vezidir.ini", "[Directories]\nq3a_dir=" + (dir / "game") + "\n");
  }

  // Returns the path of the new demo, ready to be used as an argument.
  std::string Demo(const std::string& name) {
    return dir.Write("game/baseq3/demos/" + name, "\\mapname\\q3dm17\\" + std::string(500, 'x'));
  }

  // Goes through the real parser, so switches may be mixed with the files. Both streams gather
  // text over several calls; a test that checks one call's message must clear them first.
  int Run(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "--play");
    const CommandContext context{settings_file, std::nullopt, &starter};
    return RunCommand(ParseCommandLine(arguments), context, out, err);
  }

  // Declared first, so the folder exists before the constructor fills it and goes away after the
  // other members.
  test::ScratchFolder dir;
  std::string settings_file;
  test::RecordingStarter starter;
  std::ostringstream out, err;
};

TEST_F(PlayCommandTest, WritesTheChainWithTheLinesSwitchesAndStartsTheGame) {
  const std::string first = Demo("first.dm_66");
  const std::string second = Demo("second.dm_68");
  // The files are given against their alphabetical order to show that the chain keeps the order of
  // the line: d1 plays second and leads to d2, which sets no nextdemo and so ends the chain.
  ASSERT_EQ(Run({second, first, "--timedemo"}), 0) << err.str();
  EXPECT_EQ(ReadText(dir / "game/baseq3/~demos.cfg"),
            "timedemo 1\r\n"
            "set d1 \"demo second.dm_68; echo kinoreel-vezidir-demo 1; set nextdemo vstr d2\"\r\n"
            "set d2 \"demo first.dm_66; echo kinoreel-vezidir-demo 2\"\r\n"
            "vstr d1\r\n");
  ASSERT_EQ(starter.starts.size(), 1u);
  EXPECT_EQ(starter.starts[0].program, dir / "game/quake3");
  EXPECT_EQ(starter.starts[0].arguments, (std::vector<std::string>{"+exec", "~demos.cfg"}));
  EXPECT_EQ(starter.starts[0].working_dir, dir / "game");

  // With loop the last link leads back to the first, here d1 to itself. The file is written anew,
  // and timedemo 0 is spelled out.
  ASSERT_EQ(Run({first, "--loop"}), 0) << err.str();
  EXPECT_EQ(ReadText(dir / "game/baseq3/~demos.cfg"),
            "timedemo 0\r\nset d1 \"demo first.dm_66; set nextdemo vstr d1\"\r\nvstr d1\r\n");
  // The settings file is left as it was.
  EXPECT_EQ(ReadText(settings_file), "[Directories]\nq3a_dir=" + (dir / "game") + "\n");
}

TEST_F(PlayCommandTest, RefusalsAndUnusableFilesStartNothing) {
  const std::string good = Demo("good.dm_66");
  const std::string empty = dir.Write("game/baseq3/demos/empty.dm_66", "");
  // A semicolon separates commands in the chain's lines, so this name would break its demo command
  // in two.
  const std::string unsafe = Demo("bad;quit.dm_66");
  const std::string other = dir.Write("elsewhere.dm3", "\\mapname\\q3dm1\\");
  const std::string text = dir.Write("game/baseq3/demos/notes.txt", "hello");
  struct Case {
    std::vector<std::string> files;
    // Files from different folders give 2; a file that cannot be used gives 1, even beside a good
    // one.
    int code;
    const char* message;  // a piece of what stderr says
  } cases[] = {
      {{good, dir / "game/baseq3/demos/missing.dm3"}, 1, "cannot read"},
      {{dir / "game/baseq3/demos"}, 1, "cannot read"},
      {{text}, 1, "not a demo file"},
      {{good, other}, 2, "one folder"},
      {{good, unsafe}, 1, "bad;quit"},
      {{empty}, 1, "empty"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // Cleared so that a message from an earlier case cannot satisfy this one.
    err.str("");
    EXPECT_EQ(Run(c.files), c.code);
    EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
  }
  EXPECT_TRUE(starter.starts.empty());
  EXPECT_FALSE(fs::exists(dir / "game/baseq3/~demos.cfg"));
}

TEST_F(PlayCommandTest, WithoutAGameTheProgramSaysSoAndEnds) {
  const std::string demo = Demo("good.dm3");
  // Overwrites the fixture's settings before Run reads them. The demo itself is good, so the
  // missing game is the only reason left to fail.
  settings_file = dir.Write("Kinoreel Vezidir.ini", "[Directories]\nq3a_dir=" + (dir / "nothing") + "\n");
  EXPECT_EQ(Run({demo}), 1);
  EXPECT_NE(err.str().find("not found"), std::string::npos) << err.str();
  EXPECT_TRUE(starter.starts.empty());
}

}  // namespace
}  // namespace kv
