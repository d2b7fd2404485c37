#include "analysis/DemoScan.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tools/DemoBuilder.h"

namespace kv {
namespace {

using test::DemoBuilder;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr std::string_view kServerInfo = "\\sv_hostname\\Arena\\gamename\\baseq3\\timelimit\\15";

TEST(ScanDemoBytes, EmptyInputGivesOnlyTheClosingBackslash) {
  const DemoInfo info = ScanDemoBytes("");
  EXPECT_TRUE(info.readable);
  EXPECT_EQ(info.server_info, "\\");
  EXPECT_THAT(info.music, IsEmpty());
  EXPECT_THAT(info.real_map_name, IsEmpty());
  EXPECT_THAT(info.player_strings, IsEmpty());
  EXPECT_THAT(info.score_lines, IsEmpty());
}

TEST(ScanDemoBytes, CollectsEveryKindOfString) {
  const DemoInfo info = ScanDemoBytes(DemoBuilder()
                                          .Filler()
                                          .String(kServerInfo)
                                          .Filler()
                                          .SystemInfo("\\sv_serverid\\7")
                                          .Music("music/a.wav music/b.wav")
                                          .Message("The Longest Yard")
                                          .Player("Sarge\\t\\1\\model\\sarge")
                                          .Filler()
                                          .Player("Visor\\t\\2")
                                          .Scores("2 0 0 0 5 1 2 3 4")
                                          .Filler()
                                          .Bytes());
  EXPECT_EQ(info.server_info, std::string(kServerInfo) + "\\sv_serverid\\7\\");
  EXPECT_EQ(info.music, "music/a.wav music/b.wav");
  EXPECT_EQ(info.real_map_name, "The Longest Yard");
  EXPECT_THAT(info.player_strings, ElementsAre("Sarge\\t\\1\\model\\sarge", "Visor\\t\\2"));
  EXPECT_THAT(info.score_lines, ElementsAre("2 0 0 0 5 1 2 3 4"));
}

TEST(ScanDemoBytes, WithoutIntermissionEveryLongScoreStringIsCollected) {
  const DemoInfo info = ScanDemoBytes(DemoBuilder()
                                          .Scores("1 0 0 0 3")
                                          .String("scores 1")  // ten bytes: too short
                                          .Filler()
                                          .Scores("1 0 0 0 9")
                                          .Bytes());
  EXPECT_THAT(info.score_lines, ElementsAre("1 0 0 0 3", "1 0 0 0 9"));
}

TEST(ScanDemoBytes, IntermissionTakesTheNextScoreStringAndStops) {
  const DemoInfo info = ScanDemoBytes(DemoBuilder()
                                          .Scores("1 0 0 0 3")
                                          .Intermission()
                                          .Filler()
                                          .String("")
                                          .Player("Late\\t\\0")  // after the marker: never seen
                                          .String("scores")      // short, still taken
                                          .Scores("1 0 0 0 99")
                                          .Music("music/late.wav")
                                          .Bytes());
  EXPECT_THAT(info.score_lines, ElementsAre("1 0 0 0 3", ""));
  EXPECT_THAT(info.player_strings, IsEmpty());
  EXPECT_THAT(info.music, IsEmpty());
}

TEST(ScanDemoBytes, IntermissionWithoutLaterScoreStringEndsTheWalk) {
  const DemoInfo info =
      ScanDemoBytes(DemoBuilder().Intermission().Filler().String(kServerInfo).Bytes());
  EXPECT_THAT(info.score_lines, IsEmpty());
  EXPECT_EQ(info.server_info, "\\");
}

TEST(ScanDemoBytes, NearIntermissionMarkersArePassedOver) {
  for (const std::string_view near : {"cs 14 \"1\"", "cs 14 \"1\"\nx", "cs 14 \"1\" \n"}) {
    const DemoInfo info = ScanDemoBytes(
        DemoBuilder().String(near).Scores("1 0 0 0 3").Scores("1 0 0 0 4").Bytes());
    EXPECT_THAT(info.score_lines, ElementsAre("1 0 0 0 3", "1 0 0 0 4")) << near;
  }
}

TEST(ScanDemoBytes, LastSystemInfoWinsFirstMusicAndMessageWin) {
  const DemoInfo info = ScanDemoBytes(DemoBuilder()
                                          .SystemInfo("\\first\\1")
                                          .Music("music/first.wav")
                                          .Message("First Name")
                                          .SystemInfo("\\second\\2")
                                          .Music("music/second.wav")
                                          .Message("Second Name")
                                          .Bytes());
  EXPECT_EQ(info.server_info, "\\second\\2\\");
  EXPECT_EQ(info.music, "music/first.wav");
  EXPECT_EQ(info.real_map_name, "First Name");
}

TEST(ScanDemoBytes, SystemInfoNeedsABackslashRightAfterTheMarker) {
  const DemoInfo info = ScanDemoBytes(DemoBuilder().SystemInfo("sv_x\\1").Bytes());
  EXPECT_EQ(info.server_info, "\\");
}

TEST(ScanDemoBytes, FirstServerInfoWinsAndMustBeLongerThanTenBytes) {
  const DemoInfo info = ScanDemoBytes(DemoBuilder()
                                          .String("\\gamename\\")  // ten bytes
                                          .String("\\gamename\\a1")
                                          .String("\\gamename\\b2")
                                          .Bytes());
  EXPECT_EQ(info.server_info, "\\gamename\\a1\\");
}

TEST(ScanDemoBytes, OnlyStringsWithAnExaminedFirstByteCount) {
  const DemoInfo info = ScanDemoBytes(DemoBuilder()
                                          .String("x\\gamename\\baseq3")
                                          .String("cxx\\gamename\\baseq3")  // 'c' strings are skipped
                                          .String("xscores 1 0 0 0 3")
                                          .String("s")
                                          .Raw("\x03\x05\x02n\\GhostRider")  // no NUL at the end
                                          .Bytes());
  EXPECT_EQ(info.server_info, "\\");
  EXPECT_THAT(info.score_lines, IsEmpty());
  EXPECT_THAT(info.player_strings, ElementsAre("GhostRider"));
}

TEST(ScanDemoBytes, PlayerRecordNeedsItsLeadBytes) {
  const DemoInfo info = ScanDemoBytes(DemoBuilder()
                                          .String("pq\x02n\\Named\\t\\1")
                                          .String("pq\x02N\\Named\\t\\1")
                                          .String("xq\x02n\\Named\\t\\1")
                                          .Bytes());
  EXPECT_THAT(info.player_strings, ElementsAre("Named\\t\\1"));
}

TEST(ScanDemoBytes, MarkersCutOffByTheEndOfTheDataAreHarmless) {
  for (const std::string_view tail :
       {std::string_view("\x03\x02"), std::string_view("\x03\x03\0", 3),
        std::string_view("\x03\x01\0", 3), std::string_view("\x03\x01\0\\", 4),
        std::string_view("cs 14 \"1\"\n"), std::string_view("cs 14 \"1\"\n\0score", 16)}) {
    const DemoInfo info = ScanDemoBytes(tail);
    EXPECT_EQ(info.server_info.back(), '\\');
    EXPECT_THAT(info.music, IsEmpty());
    EXPECT_THAT(info.score_lines, IsEmpty());
  }
  EXPECT_EQ(ScanDemoBytes(std::string_view("\x03\x01\0\\a", 5)).server_info, "\\a\\");
}

}  // namespace
}  // namespace kv
