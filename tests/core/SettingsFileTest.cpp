/*
 * Checks how folder, demo, sound, window and column settings are read from and written to an INI
 * file. The tests put text into a fresh ScratchFolder, load it and compare fields, or save and
 * compare the stored bytes. The bounds given to LoadSettings are fallbacks for the four window
 * numbers, while those given to SaveSettings are the ones stored, so a round trip has to hand the
 * loaded numbers back.
 */
#include "core/SettingsFile.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "core/GameInstall.h"
#include "tests/core/ScratchFolder.h"

namespace kv {
namespace {

using test::ReadWhole;
using test::ScratchFolder;

TEST(SettingsFile, PathIsBesideTheProgram) {
  EXPECT_EQ(SettingsFilePath("/opt/kv"), "/opt/kv/Kinoreel Vezidir.ini");
}

TEST(SettingsFile, MissingOrMalformedFileGivesTheDefaults) {
  ScratchFolder dir;
  // Four different numbers, so that two swapped fields would show up.
  const WindowBounds designed{1, 2, 3, 4};
  // The three paths are an absent file, ten bytes of junk and a directory. The explicit length 10
  // keeps the leading zero byte; built from the literal alone, the string would be empty.
  for (const std::string& path :
       {dir / "missing.ini", dir.Write("junk.ini", std::string("\0\xff[[=]\n=\n[", 10)),
        dir.path()}) {
    const Settings s = LoadSettings(path, designed);
    EXPECT_EQ(s.q3a_dir, kDefaultGameDir);
    EXPECT_EQ(s.demos_dir, std::string(kDefaultGameDir) + "/baseq3/demos");
    EXPECT_EQ(s.left, 1);
    EXPECT_EQ(s.top, 2);
    EXPECT_EQ(s.width, 3);
    EXPECT_EQ(s.height, 4);
    EXPECT_TRUE(s.loop_demos);
    EXPECT_FALSE(s.time_demos);
    EXPECT_FALSE(s.no_hints);
    EXPECT_TRUE(s.play_sounds);
    EXPECT_TRUE(s.play_musics);
  }
}

TEST(SettingsFile, DemosDirDefaultsToTheStoredGameDir) {
  ScratchFolder dir;
  const auto path = dir.Write("a.ini", "[Directories]\nq3a_dir=/games/q3\n");
  EXPECT_EQ(LoadSettings(path, kDesignedBounds).demos_dir, "/games/q3/baseq3/demos");
  // Writing the same name again replaces the old text, so path stays valid and the next load sees
  // only the new lines.
  dir.Write("a.ini", "[Directories]\nq3a_dir=/games/q3\ndemos_dir=/my/demos\n");
  EXPECT_EQ(LoadSettings(path, kDesignedBounds).demos_dir, "/my/demos");
  // Written by hand, with the quotes a path with blanks seems to need.
  dir.Write("a.ini", "[Directories]\nq3a_dir=\"/games/quake 3\"\n");
  // One pair of quotes around the whole value is dropped on reading, and the demo folder is
  // derived from the unquoted path.
  EXPECT_EQ(LoadSettings(path, kDesignedBounds).q3a_dir, "/games/quake 3");
  EXPECT_EQ(LoadSettings(path, kDesignedBounds).demos_dir, "/games/quake 3/baseq3/demos");
  dir.Write("a.ini", "[Directories]\nq3a_dir=/usr/lib/openarena\nbase_folder=baseoa\n");
  EXPECT_EQ(LoadSettings(path, kDesignedBounds).demos_dir, "/usr/lib/openarena/baseoa/demos");
  dir.Write("a.ini", "[Directories]\nq3a_dir=/games/q3\nbase_folder=\n");  // empty: the default
  EXPECT_EQ(LoadSettings(path, kDesignedBounds).base_folder, "baseq3");
}

TEST(SettingsFile, IntegersReadAsDecimalOrHexElseTheDefault) {
  struct Case {
    const char* text;
    int expected;
  };
  // 696 is the fallback width in kDesignedBounds, expected wherever the text is rejected. A bad
  // tail rejects the whole value: "12abc" does not give 12. Hex may fill 32 bits, so 0xFFFFFFFF
  // becomes -1, but 0x100000000 needs a 33rd bit and falls back.
  const Case cases[] = {
      {"100", 100},     {"-20", -20},  {"+7", 7},        {"0x1F", 31},
      {"0XfF", 255},    {"0xFFFFFFFF", -1}, {"0x", 696}, {"0x1G", 696},
      {"abc", 696},     {"12abc", 696}, {"", 696},       {"1 2", 696},
      {"99999999999", 696}, {"0x100000000", 696}, {"+-1", 696}, {"--1", 696},
  };
  ScratchFolder dir;
  for (const auto& c : cases) {
    const auto path = dir.Write("a.ini", std::string("[MainWindow]\nwidth=") + c.text + "\n");
    EXPECT_EQ(LoadSettings(path, kDesignedBounds).width, c.expected) << '"' << c.text << '"';
  }
}

TEST(SettingsFile, BooleansAreNonZeroIntegersAndAreWrittenAsOneOrZero) {
  ScratchFolder dir;
  // "abc" is no integer, so no_hints takes its default, false; -1 is non-zero and so counts as
  // true.
  const auto path = dir.Write("a.ini",
                              "[Demos]\nloop_demos=2\ntime_demos=0x10\n"
                              "[Global]\nno_hints=abc\nplay_sounds=0\nplay_musics=-1\n");
  const Settings s = LoadSettings(path, kDesignedBounds);
  EXPECT_TRUE(s.loop_demos);
  EXPECT_TRUE(s.time_demos);
  EXPECT_FALSE(s.no_hints);
  EXPECT_FALSE(s.play_sounds);
  EXPECT_TRUE(s.play_musics);
  // Saving over the same file turns 2 and 0x10 into 1, and the unreadable "abc" into 0.
  SaveSettings(path, s, kDesignedBounds);
  const std::string text = ReadWhole(path);
  EXPECT_NE(text.find("loop_demos=1\n"), std::string::npos) << text;
  EXPECT_NE(text.find("time_demos=1\n"), std::string::npos) << text;
  EXPECT_NE(text.find("no_hints=0\n"), std::string::npos) << text;
  EXPECT_NE(text.find("play_musics=1\n"), std::string::npos) << text;
}

TEST(SettingsFile, NewFileHoldsTheKeysInWritingOrder) {
  ScratchFolder dir;
  Settings s;
  s.q3a_dir = "/games/q3";
  s.demos_dir = "/my demos";
  s.time_demos = true;
  // The window numbers come from the third argument, not from the fields of s. Settings left empty
  // are still written, as a key with nothing after the equals sign.
  SaveSettings(dir / "a.ini", s, {10, 20, 800, 600});
  EXPECT_EQ(ReadWhole(dir / "a.ini"),
            "[Directories]\nq3a_dir=/games/q3\ndemos_dir=/my demos\ngame_engine=\ngame_args=\n"
            "base_folder=baseq3\nhome_dir=\ndemo_protocols=\n\n"
            "[Demos]\nloop_demos=1\ntime_demos=1\n\n"
            "[Global]\nno_hints=0\nplay_sounds=1\nplay_musics=1\n\n"
            "[MainWindow]\nleft=10\ntop=20\nwidth=800\nheight=600\n\n"
            "[Columns]\nvisible_columns=game_type,players,score,game,recorded\nsort_column=\n"
            "sort_descending=0\n");
}

TEST(SettingsFile, SavingKeepsUnknownKeysAndRoundTrips) {
  ScratchFolder dir;
  // play_sounds=0 differs from the default, so finding it false after the round trip shows that it
  // was carried over.
  const auto path = dir.Write("a.ini", "[Global]\nplay_sounds=0\nuser_key=kept\n");
  Settings s = LoadSettings(path, kDesignedBounds);
  s.q3a_dir = "/games/q 3";
  s.game_engine = "/usr/games/openarena";
  s.game_args = "\"/a b\" +set fs_basepath \"/c d\"";  // quotes at both ends survive
  s.base_folder = "baseoa";
  s.home_dir = "/home/u/.openarena";
  s.demo_protocols = "66 67 68 71";
  s.visible_columns = "";  // no chosen column is not the default of all of them
  s.sort_column = "recorded";
  s.sort_descending = true;
  SaveSettings(path, s, {s.left, s.top, s.width, s.height});
  const Settings again = LoadSettings(path, kDesignedBounds);
  EXPECT_EQ(again.q3a_dir, "/games/q 3");
  EXPECT_EQ(again.game_engine, s.game_engine);
  EXPECT_EQ(again.game_args, s.game_args);
  EXPECT_EQ(again.base_folder, s.base_folder);
  EXPECT_EQ(again.home_dir, s.home_dir);
  EXPECT_EQ(again.demo_protocols, s.demo_protocols);
  EXPECT_EQ(again.visible_columns, "");
  EXPECT_EQ(again.sort_column, "recorded");
  EXPECT_TRUE(again.sort_descending);
  EXPECT_FALSE(again.play_sounds);
  EXPECT_NE(ReadWhole(path).find("user_key=kept\n"), std::string::npos);
}

TEST(SettingsFile, UnwritableFileThrowsNamingIt) {
  ScratchFolder dir;
  // The parent folder does not exist, and SaveSettings is expected to throw instead of creating
  // it.
  const auto path = dir / "no such folder/Kinoreel Vezidir.ini";
  try {
    SaveSettings(path, Settings{}, kDesignedBounds);
    ADD_FAILURE() << "SaveSettings did not throw";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
  }
}

}  // namespace
}  // namespace kv
