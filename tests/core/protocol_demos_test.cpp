// Demos of the later protocols (".dm_68" and the like) in the listing, the
// file commands and the play lists, beside ".dm3" demos.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "core/DemoFiles.h"
#include "core/DemoListing.h"
#include "core/DemoNames.h"
#include "core/GameInstall.h"
#include "core/PlayList.h"
#include "core/ProtocolListing.h"
#include "tests/analysis/ProtocolDemoWriter.h"
#include "tests/core/ScratchFolder.h"

namespace kv {
namespace {

using test::ScratchFolder;

// Gives the bytes of a small demo: a game state whose entry 0 is the server info, where the map
// name is looked up, followed by one snapshot. It uses the writer's default message coding; the
// ".dm_48" demo below asks for plain bytes instead.
std::string DemoOfMap(const std::string& server_info) {
  return test::ProtocolDemoWriter().GameState({{0, server_info}, {3, "Long name"}}).Snapshot(0).Bytes();
}

TEST(ProtocolListing, LaterDemosKeepTheirExtensionBesideDm3Demos) {
  ScratchFolder dir;
  dir.Write("duel.dm_68", DemoOfMap("\\mapname\\OA_DM1\\sv_hostname\\x"));
  // For a ".dm3" demo the bare text with the mapname key is enough to find the map.
  dir.Write("duel.dm3", "\\mapname\\q3dm17\\");
  dir.Write("Upper.DM_71", DemoOfMap("\\sv_hostname\\x\\mapname\\ps37ctf"));
  // A file with a known extension but unreadable contents is still listed, with "-1" as its map.
  dir.Write("old.dm_48", "not a demo");
  dir.Write("osp.dm_48", test::ProtocolDemoWriter(protocol::MessageCoding::kPlainBytes)
                             .GameState({{0, "\\gamename\\osp\\mapname\\ztn3tourney1\\protocol\\48"}})
                             .Snapshot(0)
                             .Bytes());
  dir.Write("live.DM_73", DemoOfMap("\\mapname\\hektik\\version\\QuakeLive"));
  dir.Write("live.dm_90", DemoOfMap("\\mapname\\UseAndAbuse"));
  dir.Write("live.dm_91", DemoOfMap("\\mapname\\bloodrun"));
  dir.Write("x.dm_68.dm3", "\\mapname\\q3dm1\\");  // would share the name x.dm_68: left out
  // The extension dm_69 is not among the known ones, so this file stays out of the list although
  // its contents are a valid demo.
  dir.Write("notes.dm_69", DemoOfMap("\\mapname\\a"));
  // A server info longer than the first read: the listing reads on.
  dir.Write("long.dm_67", DemoOfMap("\\sv_hostname\\" + std::string(6000, 'h') + "\\mapname\\q3dm6"));
  // A folder with a demo extension is listed too. Reading its map name must end in "-1" and not in
  // an error.
  std::filesystem::create_directory(dir / "folder.dm_66");

  std::vector<std::string> names;
  std::vector<std::string> maps;
  // Names and maps are collected in step, so position n in one expected list belongs to position n
  // in the other.
  for (const DemoEntry& entry : ListDemoDirectory(dir.path())) {
    names.push_back(entry.demo_name);
    maps.push_back(entry.map_name);
  }
  // Only ".dm3" demos lose their extension, which is how duel and duel.dm_68 stay apart. Capitals
  // sort before small letters, so Upper.DM_71 comes first, and extensions keep the case they have
  // on disk.
  EXPECT_EQ(names, (std::vector<std::string>{"Upper.DM_71", "duel", "duel.dm_68", "folder.dm_66", "live.DM_73",
                                             "live.dm_90", "live.dm_91", "long.dm_67", "old.dm_48", "osp.dm_48"}));
  // Map names come out in lower case: OA_DM1 in the server info becomes oa_dm1.
  EXPECT_EQ(maps, (std::vector<std::string>{"ps37ctf", "q3dm17", "oa_dm1", "-1", "hektik", "useandabuse", "bloodrun",
                                            "q3dm6", "-1", "ztn3tourney1"}));

  EXPECT_EQ(ReadMapName(dir / "long.dm_67"), "q3dm6");
  EXPECT_EQ(ReadMapName(dir / "duel.dm3"), "q3dm17");
  EXPECT_EQ(ReadMapName(dir / "folder.dm_66"), "-1");
}

TEST(ProtocolListing, LengthEstimateByTheProtocolsRate) {
  for (const int protocol : {48, 66, 67, 68, 71}) {
    EXPECT_EQ(EstimateProtocolSeconds(0, protocol), 0u);
    EXPECT_GT(EstimateProtocolSeconds(100000, protocol), 60u) << protocol;  // bots: well under 2 KB a second
    // The largest 64-bit size must stop at the largest 32-bit result instead of wrapping round to
    // a short time.
    EXPECT_EQ(EstimateProtocolSeconds(~std::uint64_t{0}, protocol), 0xFFFFFFFFu);
  }
  // 21:59 is 1319 seconds, so the rate for protocol 68 is about 758 bytes a second. For 71 it is
  // about 818, and for 48 about 1456.
  EXPECT_EQ(FormatClock(EstimateProtocolSeconds(1000000, 68)), "00:21:59");
  EXPECT_EQ(FormatClock(EstimateProtocolSeconds(1000000, 71)), "00:20:23");
  EXPECT_EQ(FormatClock(EstimateProtocolSeconds(1000000, 48)), "00:11:27");  // plain messages: more bytes
  // One byte decides between 0 and 1 here: the estimate is rounded to the nearest second, not cut
  // off.
  EXPECT_EQ(EstimateProtocolSeconds(379, 68), 0u);  // 0.4999 s
  EXPECT_EQ(EstimateProtocolSeconds(380, 68), 1u);  // 0.5012 s
  // A protocol without a rate of its own gives 0, the same as an empty file.
  EXPECT_EQ(EstimateProtocolSeconds(100000, 3), 0u);
}

TEST(ProtocolNames, PathsRenamesAndFormats) {
  EXPECT_EQ(DemoFilePath("/d", "duel.dm_68"), "/d/duel.dm_68");
  EXPECT_EQ(DemoFilePath("/d", "duel.DM_71"), "/d/duel.DM_71");
  EXPECT_EQ(DemoFilePath("/d", "duel"), "/d/duel.dm3");
  // An unknown extension counts as part of the name, so ".dm3" is added after it.
  EXPECT_EQ(DemoFilePath("/d", "duel.dm_69"), "/d/duel.dm_69.dm3");
  EXPECT_EQ(DemoFileName("duel.dm_68"), "duel.dm_68");
  EXPECT_EQ(DemoFileName("duel"), "duel.dm3");

  // A rename must not change the format. The old extension is added unless the typed name already
  // ends in it, in any case, so final.dm_71 typed for a dm_68 demo becomes final.dm_71.dm_68. For
  // a ".dm3" demo the typed name comes back unchanged, and KeepsDemoFormat is what tells that
  // final.dm_68 would not do.
  const struct {
    const char* old_name;
    const char* typed;
    const char* renamed;
  } renames[] = {
      {"duel.dm_68", "final", "final.dm_68"},
      {"duel.dm_68", "final.dm_68", "final.dm_68"},
      {"duel.dm_68", "final.DM_68", "final.DM_68"},
      {"duel.dm_68", "final.dm_71", "final.dm_71.dm_68"},
      {"duel", "final", "final"},
      {"duel", "final.dm_68", "final.dm_68"},
  };
  for (const auto& r : renames) EXPECT_EQ(RenamedDemoName(r.old_name, r.typed), r.renamed) << r.typed;

  EXPECT_TRUE(KeepsDemoFormat("duel.dm_68", "final.DM_68"));
  EXPECT_FALSE(KeepsDemoFormat("duel.dm_68", "final.dm_71"));
  EXPECT_FALSE(KeepsDemoFormat("duel", "final.dm_68"));
  EXPECT_TRUE(KeepsDemoFormat("duel", "final"));
}

TEST(ProtocolNames, RenameAndDeleteActOnTheNamedFile) {
  ScratchFolder demo_folder;
  ScratchFolder descriptions;
  const std::string demos = demo_folder.path();
  test::ScratchFolder& d = descriptions;
  std::filesystem::path demo_dir(demos);
  // The unnamed stream is closed at the end of the statement, so the contents are on disk before
  // the rename. The two files differ in contents to show which one was moved.
  std::ofstream(demo_dir / "duel.dm_68") << "68";
  std::ofstream(demo_dir / "duel.dm3") << "3";
  d.Write("duel.dm_68.description", "about 68");

  // The description file is named after the full demo name, extension included, and has to move
  // along with the demo.
  EXPECT_TRUE(RenameDemo(demos, d.path(), "duel.dm_68", RenamedDemoName("duel.dm_68", "final")));
  EXPECT_EQ(test::ReadWhole((demo_dir / "final.dm_68").string()), "68");
  EXPECT_EQ(test::ReadWhole(d / "final.dm_68.description"), "about 68");
  EXPECT_TRUE(std::filesystem::exists(demo_dir / "duel.dm3"));
  // A ".dm3" demo cannot take a later extension: it would pass for that format.
  EXPECT_FALSE(RenameDemo(demos, d.path(), "duel", "duel.dm_71"));

  // Answers yes to whatever is asked, so the delete goes ahead without a user.
  class Yes : public MessageBoxes {
    Answer Show(MessageKind, const std::string&) override { return Answer::Yes; }
  } yes;
  const std::vector<DemoEntry> list = {{"final.dm_68", "", ""}};
  // The selection holds positions in the list, here its only entry. The demo named duel must
  // survive.
  EXPECT_TRUE(DeleteSelectedDemos(yes, demos, list, std::vector<std::size_t>{0}));
  EXPECT_FALSE(std::filesystem::exists(demo_dir / "final.dm_68"));
  EXPECT_TRUE(std::filesystem::exists(demo_dir / "duel.dm3"));
}

TEST(ProtocolPlayList, WrittenWithTheFullNameAndReadBackEitherWay) {
  ScratchFolder dir;
  Settings settings;
  // Without looping the last demo gets no nextdemo, so the chain ends after d2.
  settings.loop_demos = false;
  const std::vector<DemoEntry> play_list = {{"duel.dm_68", "oa_dm1", ""}, {"a", "q3dm1", ""}};
  WritePlayList(dir / "list.cfg", play_list, settings);
  EXPECT_EQ(test::ReadWhole(dir / "list.cfg"),
            "timedemo 0\r\nset d1 \"demo duel.dm_68; set nextdemo vstr d2\"\r\nset d2 \"demo a\"\r\nvstr d1\r\n");

  // The order matters: c.dm_71 stands before c.dm_68, so taking the first match in the list would
  // give the wrong demo for "demo c".
  std::vector<DemoEntry> demo_list = {{"a", "", ""}, {"b", "", ""}, {"b.dm_71", "", ""}, {"c.dm_71", "", ""},
                                      {"c.dm_68", "", ""}, {"duel.dm_68", "", ""}};
  std::vector<DemoEntry> loaded;
  dir.Write("hand.cfg",
            "timedemo 0\n"
            "set d1 \"demo duel.dm_68; set nextdemo vstr d2\"\n"
            "set d2 \"demo b; set nextdemo vstr d3\"\n"   // the ".dm3" demo of that name first
            "set d3 \"demo c; set nextdemo vstr d4\"\n"   // no "c": the game tries .dm_68 before .dm_71
            "set d4 \"demo c; set nextdemo vstr d5\"\n"   // that one again: moved already
            "set d5 \"demo a.dm_68\"\n"                   // a full name matches only itself
            "vstr d1\n");
  ASSERT_TRUE(ReadPlayList(dir / "hand.cfg", demo_list, loaded));
  std::vector<std::string> names;
  for (const DemoEntry& entry : loaded) names.push_back(entry.demo_name);
  // The result follows the order of the play list file. d4 and d5 find no demo and are passed
  // over, yet the read as a whole succeeds.
  EXPECT_EQ(names, (std::vector<std::string>{"duel.dm_68", "b", "c.dm_68"}));
}

}  // namespace
}  // namespace kv
