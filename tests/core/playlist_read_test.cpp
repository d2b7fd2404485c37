#include <gtest/gtest.h>
#include <sys/stat.h>

#include "core/PlayList.h"
#include "tests/core/ScratchFolder.h"

namespace kv {
namespace {

using test::ScratchFolder;

std::vector<DemoEntry> Entries(const std::vector<std::string>& names) {
  std::vector<DemoEntry> entries;
  for (const std::string& name : names) entries.push_back({name, "map-" + name, "00:00:10"});
  return entries;
}

std::vector<std::string> Names(const std::vector<DemoEntry>& entries) {
  std::vector<std::string> names;
  for (const DemoEntry& entry : entries) names.push_back(entry.demo_name);
  return names;
}

struct ReadCase {
  const char* what;
  std::string file;
  std::vector<std::string> directory;
  std::vector<std::string> play_list;  // after reading
  std::vector<std::string> demo_list;  // after reading
};

TEST(ReadPlayList, RecoversTheNamesAsTheLinesGiveThem) {
  using V = std::vector<std::string>;
  const V abcd{"a", "b", "c", "d"};
  const ReadCase cases[] = {
      {"one entry", "timedemo 0\r\nset d1 \"demo b; set nextdemo vstr d1\"\r\nvstr d1\r\n", abcd,
       V{"b"}, V{"a", "c", "d"}},
      {"unlooped three", "timedemo 1\r\nset d1 \"demo c; set nextdemo vstr d2\"\r\n"
       "set d2 \"demo a; set nextdemo vstr d3\"\r\nset d3 \"demo b\"\r\nvstr d1\r\n",
       abcd, V{"c", "a", "b"}, V{"d"}},
      {"looped two", "timedemo 0\r\nset d1 \"demo a; set nextdemo vstr d2\"\r\n"
       "set d2 \"demo b; set nextdemo vstr d1\"\r\nvstr d1\r\n", abcd, V{"a", "b"}, V{"c", "d"}},
      {"no entries", "timedemo 0\r\nvstr d1\r\n", abcd, V{}, abcd},
      {"empty file", "", abcd, V{}, abcd},
      {"lone LF", "x\nset d1 \"demo a; x\"\nset d2 \"demo b\"\nx\n", abcd, V{"a", "b"}, V{"c", "d"}},
      {"lone CR", "x\rset d1 \"demo a; x\"\rset d2 \"demo b\"\rx", abcd, V{"a", "b"}, V{"c", "d"}},
      {"mixed endings", "x\r\n\"demo a;\n\"demo b;\r\r\n\"demo c;\rx", abcd, V{"a", "b", "c"}, V{"d"}},
      {"last line without ending is still skipped", "x\n\"demo a;\n\"demo b;", abcd, V{"a"},
       V{"b", "c", "d"}},
      {"text ends at the first zero byte",
       std::string("x\n\"demo a;\n\"demo b") + '\0' + ";\n\"demo c;\nx", abcd, V{"a"}, V{"b", "c", "d"}},
      {"first and last lines are never read", "\"demo a;\n\"demo b;\n\"demo c;", abcd, V{"b"},
       V{"a", "c", "d"}},
      {"unknown names are skipped", "x\n\"demo zz;\n\"demo b;\n\"demo a;\nx", abcd, V{"b", "a"},
       V{"c", "d"}},
      {"matching is case-exact", "x\n\"demo A;\n\"demo b;\nx", abcd, V{"b"}, V{"a", "c", "d"}},
      {"a name given twice moves once", "x\n\"demo a;\n\"demo a;\n\"demo b;\nx", abcd, V{"a", "b"},
       V{"c", "d"}},
      {"the first of equal names moves first", "x\n\"demo a;\n\"demo a;\nx", V{"a", "b", "a"},
       V{"a", "a"}, V{"b"}},
      {"cut at the first ';'", "x\nset d1 \"demo a;b; set nextdemo vstr d2\"\nx", V{"a", "a;b"}, V{"a"},
       V{"a;b"}},
      {"closing quote ends a name without ';'", "x\nset d1 \"demo c\"\nx", abcd, V{"c"}, V{"a", "b", "d"}},
      {"no ';' and no closing quote gives the empty name", "x\nset d1 \"demo c\nx", V{"c", ""}, V{""},
       V{"c"}},
      {"';' before the name gives the empty name", "x\n; \"demo c\"\nx", V{"c", ""}, V{""}, V{"c"}},
      {"a line without \"demo\" yields no name", "x\nset d1 \"Demo c;\"\nx", V{"c", ""}, V{},
       V{"c", ""}},
      {"any character follows \"demo\"", "x\nxdemo_b;\nx", abcd, V{"b"}, V{"a", "c", "d"}},
      {"the first \"demo\" counts", "x\nset demo \"demo a;\"\nx", V{"a", "\"demo a"}, V{"\"demo a"},
       V{"a"}},
  };
  ScratchFolder folder;
  for (const ReadCase& c : cases) {
    const std::string path = folder.Write("list.cfg", c.file);
    std::vector<DemoEntry> demo_list = Entries(c.directory);
    std::vector<DemoEntry> play_list;
    EXPECT_TRUE(ReadPlayList(path, demo_list, play_list)) << c.what;
    EXPECT_EQ(Names(play_list), c.play_list) << c.what;
    EXPECT_EQ(Names(demo_list), c.demo_list) << c.what;
  }
}

TEST(ReadPlayListNames, GivesTheNamesOfTheMiddleLinesOrNoneForAnotherFile) {
  using V = std::vector<std::string>;
  const std::pair<std::string, V> cases[] = {
      {"timedemo 0\r\nset d1 \"demo a; set nextdemo vstr d2\"\r\nset d2 \"demo b\"\r\nvstr d1\r\n",
       V{"a", "b"}},
      {"x\nset d1 \"demo c\nx", V{""}},  // a play-list line, though it names nothing
      {"timedemo 0\r\nvstr d1\r\n", V{}},
      {"", V{}},
      {"bind x \"say hello\"\nseta name player\nseta cl_run 1\n", V{}},  // another config
      {std::string("\0\0\0\x44\x01" "demo a;\n\"demo b;\n", 20), V{}},  // a demo file chosen by mistake
  };
  ScratchFolder folder;
  for (const auto& [file, names] : cases) {
    const auto read = ReadPlayListNames(folder.Write("list.cfg", file));
    ASSERT_TRUE(read.has_value()) << file;
    EXPECT_EQ(*read, names) << file;
  }
  EXPECT_FALSE(ReadPlayListNames(folder / "missing.cfg").has_value());
}

TEST(MovePlayListDemos, GivesTheNamesThatMatchNoDemoEachOnceInOrder) {
  std::vector<DemoEntry> demo_list = Entries({"a", "b", "c.dm_68"});
  std::vector<DemoEntry> play_list;
  const std::vector<std::string> missing =
      MovePlayListDemos({"gone", "a", "", "lost", "a", "gone", "c", "b"}, demo_list, play_list);
  // "a" given twice is no missing demo; "c" names c.dm_68, as the game plays it.
  EXPECT_EQ(missing, (std::vector<std::string>{"gone", "lost"}));
  EXPECT_EQ(Names(play_list), (std::vector<std::string>{"a", "c.dm_68", "b"}));
  EXPECT_TRUE(demo_list.empty());
}

TEST(ReadPlayList, MovesWholeEntriesToTheEndOfThePlayList) {
  ScratchFolder folder;
  const std::string path = folder.Write("list.cfg", "x\n\"demo b;\nx");
  std::vector<DemoEntry> demo_list = Entries({"a", "b"});
  std::vector<DemoEntry> play_list = Entries({"p"});
  ASSERT_TRUE(ReadPlayList(path, demo_list, play_list));
  EXPECT_EQ(play_list, (std::vector<DemoEntry>{{"p", "map-p", "00:00:10"}, {"b", "map-b", "00:00:10"}}));
}

TEST(ReadPlayList, WhatTheWriterWritesReadsBackInOrder) {
  ScratchFolder folder;
  const std::vector<DemoEntry> list = Entries({"z", "m-y", "a", "~e_1"});
  for (const bool loop : {false, true}) {
    Settings settings;
    settings.loop_demos = loop;
    WritePlayList(folder / "list.cfg", list, settings);
    std::vector<DemoEntry> demo_list = Entries({"a", "b", "m-y", "z", "~e_1"});
    std::vector<DemoEntry> play_list;
    ASSERT_TRUE(ReadPlayList(folder / "list.cfg", demo_list, play_list));
    EXPECT_EQ(play_list, list);
    EXPECT_EQ(Names(demo_list), std::vector<std::string>{"b"});
  }
}

TEST(ReadPlayList, AFileThatCannotBeReadGivesFalseAndChangesNothing) {
  ScratchFolder folder;
  std::vector<DemoEntry> demo_list = Entries({"a"});
  std::vector<DemoEntry> play_list;
  EXPECT_FALSE(ReadPlayList(folder / "missing.cfg", demo_list, play_list));
  EXPECT_FALSE(ReadPlayList(folder.path(), demo_list, play_list));
  EXPECT_EQ(Names(demo_list), std::vector<std::string>{"a"});
  EXPECT_TRUE(play_list.empty());
}

TEST(ReadPlayList, AFifoWithoutWriterReadsAsEmptyInsteadOfBlocking) {
  ScratchFolder folder;
  ASSERT_EQ(::mkfifo((folder / "pipe.cfg").c_str(), 0600), 0);
  std::vector<DemoEntry> demo_list = Entries({"a"});
  std::vector<DemoEntry> play_list;
  EXPECT_TRUE(ReadPlayList(folder / "pipe.cfg", demo_list, play_list));
  EXPECT_EQ(Names(demo_list), std::vector<std::string>{"a"});
  EXPECT_TRUE(play_list.empty());
}

TEST(ReadPlayList, ManyNamesMoveInFileOrder) {
  const int count = 20000;
  std::vector<std::string> names;
  std::string file = "timedemo 0\r\n";
  for (int i = 0; i < count; ++i) names.push_back("demo" + std::to_string(i));
  for (int i = count - 1; i >= 0; --i) file += "set d \"demo " + names[i] + "; x\"\r\n";
  file += "vstr d1\r\n";
  ScratchFolder folder;
  std::vector<DemoEntry> demo_list = Entries(names);
  std::vector<DemoEntry> play_list;
  ASSERT_TRUE(ReadPlayList(folder.Write("list.cfg", file), demo_list, play_list));
  ASSERT_EQ(play_list.size(), static_cast<std::size_t>(count));
  EXPECT_EQ(play_list.front().demo_name, names.back());
  EXPECT_EQ(play_list.back().demo_name, names.front());
  EXPECT_TRUE(demo_list.empty());
}

}  // namespace
}  // namespace kv
