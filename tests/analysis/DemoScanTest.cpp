/*
 * Feeds short demos built in memory to ScanDemoBytes and checks the DemoInfo it returns: server
 * info, music, map name, player strings with their client numbers, and score lines. DemoBuilder
 * calls are chained in the order the scan meets the strings, so the order of calls decides what
 * counts as first, last or after the intermission. Many cases put an almost valid string beside a
 * valid one, so that accepting the wrong one changes the result. One test passes the result on to
 * BuildRoster, because client numbers and score lines only prove right together.
 */
#include "analysis/DemoScan.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "analysis/Roster.h"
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
  // The closing backslash is added even when nothing was collected, so the text is never empty.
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
  // The two infos are joined without a separator, since the system info brings its own leading
  // backslash; the closing one comes after both.
  EXPECT_EQ(info.server_info, std::string(kServerInfo) + "\\sv_serverid\\7\\");
  EXPECT_EQ(info.music, "music/a.wav music/b.wav");
  EXPECT_EQ(info.real_map_name, "The Longest Yard");
  EXPECT_THAT(info.player_strings, ElementsAre("Sarge\\t\\1\\model\\sarge", "Visor\\t\\2"));
  EXPECT_THAT(info.score_lines, ElementsAre("2 0 0 0 5 1 2 3 4"));
}

// Until an intermission is seen, a long enough score string replaces the one kept before it. Here
// 3 gives way to 9, and the short string at the end must not wipe out the 9.
TEST(ScanDemoBytes, WithoutIntermissionTheLastLongScoreStringIsFinal) {
  const DemoInfo info = ScanDemoBytes(DemoBuilder()
                                          .Scores("1 0 0 0 3")
                                          .String("scores 1")  // ten bytes: too short
                                          .Filler()
                                          .Scores("1 0 0 0 9")
                                          .String("scores 1")
                                          .Bytes());
  EXPECT_THAT(info.score_lines, ElementsAre("1 0 0 0 9"));
}

// After the marker the scan looks for nothing but a score string, takes the first one whatever its
// length, and ends. The player, the 99 and the late music must therefore all be missing from the
// result.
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
  // A score line is what follows the command word, here nothing. The single empty entry shows that
  // the short string was taken and replaced the earlier 3; an empty list would mean that none was
  // found.
  EXPECT_THAT(info.score_lines, ElementsAre(""));
  EXPECT_THAT(info.player_strings, IsEmpty());
  EXPECT_THAT(info.music, IsEmpty());
}

// The server info would be accepted anywhere before the marker. Behind it, it is passed over while
// the scan searches for a score string up to the end of the data.
TEST(ScanDemoBytes, IntermissionWithoutLaterScoreStringEndsTheWalk) {
  const DemoInfo info =
      ScanDemoBytes(DemoBuilder().Intermission().Filler().String(kServerInfo).Bytes());
  EXPECT_THAT(info.score_lines, IsEmpty());
  EXPECT_EQ(info.server_info, "\\");
}

// The marker must match as a whole, line end included: these lack the line end, carry text after
// it, or have a space before it. If one were taken for the marker, the walk would stop at the
// first score string and give 3 instead of 4.
TEST(ScanDemoBytes, NearIntermissionMarkersArePassedOver) {
  for (const std::string_view near : {"cs 14 \"1\"", "cs 14 \"1\"\nx", "cs 14 \"1\" \n"}) {
    const DemoInfo info = ScanDemoBytes(
        DemoBuilder().String(near).Scores("1 0 0 0 3").Scores("1 0 0 0 4").Bytes());
    EXPECT_THAT(info.score_lines, ElementsAre("1 0 0 0 4")) << near;
  }
}

// A later system info replaces the earlier one completely, so nothing of "\first\1" may remain,
// while music and message keep the first value they were given.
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

// The limit is exclusive: a string of exactly ten bytes is refused, and it does not use up the
// place of the first server info. The next one, of twelve bytes, takes it and shuts out the third.
TEST(ScanDemoBytes, FirstServerInfoWinsAndMustBeLongerThanTenBytes) {
  const DemoInfo info = ScanDemoBytes(DemoBuilder()
                                          .String("\\gamename\\")  // ten bytes
                                          .String("\\gamename\\a1")
                                          .String("\\gamename\\b2")
                                          .Bytes());
  EXPECT_EQ(info.server_info, "\\gamename\\a1\\");
}

// A string is judged by its first byte, so a known text further inside it does not count. The raw
// record has the index bytes 0x20 0x02, low byte first: 0x220 is 544, which is client 0. Its name
// runs to the end of the data and is kept without a NUL.
TEST(ScanDemoBytes, OnlyStringsWithAnExaminedFirstByteCount) {
  const DemoInfo info = ScanDemoBytes(DemoBuilder()
                                          .String("x\\gamename\\baseq3")
                                          .String("cxx\\gamename\\baseq3")  // 'c' strings are skipped
                                          .String("xscores 1 0 0 0 3")
                                          .String("s")
                                          .Raw("\x03\x20\x02n\\GhostRider")  // no NUL at the end
                                          .Bytes());
  EXPECT_EQ(info.server_info, "\\");
  EXPECT_THAT(info.score_lines, IsEmpty());
  EXPECT_THAT(info.player_strings, ElementsAre("GhostRider"));
}

// The two bytes after the lead byte are the configstring index, low byte first, and the client is
// that index minus 544. Clients 0 to 63 thus span 544 to 607: 0x25F is 607, client 63, while 0x21F
// (543) and 0x260 (608) fall just outside. The "n" key must be lower case.
TEST(ScanDemoBytes, PlayerRecordNeedsItsLeadBytesAndAPlayerIndex) {
  const DemoInfo info = ScanDemoBytes(DemoBuilder()
                                          .String("p!\x02n\\Named\\t\\1")     // 0x221: client 1
                                          .String("p!\x02N\\Upper\\t\\1")
                                          .String("x\x22\x02n\\Unexamined\\t\\1")
                                          .String("p\x1F\x02n\\Index543\\t\\1")  // below the players
                                          .String("p\x60\x02n\\Index608\\t\\1")  // past client 63
                                          .String("p\x5F\x02n\\Last\\t\\1")      // client 63
                                          .Bytes());
  EXPECT_THAT(info.player_strings, ElementsAre("Named\\t\\1", "Last\\t\\1"));
  EXPECT_THAT(info.player_clients, ElementsAre(1, 63));
}

TEST(ScanDemoBytes, PlayersKeepTheLatestRecordOfTheirSlot) {
  DemoBuilder demo;
  demo.Player("Anna\\t\\0", 12).Player("Bert\\t\\0", 3).Player("Cleo\\t\\0", 0).Player("Dora\\t\\0", 1);
  // A long demo sends the same slots over and over: one record each is kept.
  for (int i = 0; i < 1000; ++i) demo.Player("Anna\\t\\" + std::to_string(i % 2), 12).Filler(1);
  // Commands change the same slots as the records before them: a new text replaces the old one and
  // an empty text frees the slot. A number with a letter in it and an index past the last client
  // must change nothing.
  demo.PlayerCommand(3, "n\\Bert2\\t\\1")  // a rename sent as a server command
      .PlayerCommand(1, "")                    // Dora leaves
      .PlayerCommand(5, "n\\Emil\\t\\2")   // Emil joins
      .String("cs 5x \"n\\Bad\"\n")
      .String("cs 608 \"n\\Beyond\"\n")
      .Scores("0 0 0");
  const DemoInfo info = ScanDemoBytes(demo.Bytes());
  // The result is ordered by client number, not by arrival. Anna came first but stands last as
  // client 12, with team 1 because the loop's last round is i = 999 and 999 % 2 is 1.
  EXPECT_THAT(info.player_strings, ElementsAre("Cleo\\t\\0", "Bert2\\t\\1", "Emil\\t\\2", "Anna\\t\\1"));
  EXPECT_THAT(info.player_clients, ElementsAre(0, 3, 5, 12));
}

// The shape of a real 1.17 duel of the OSP mod: clients 0 to 4, three of them
// spectators, the final score line naming every client, spectators first.
TEST(ScanDemoBytes, ScoresGoToTheClientOfEachConfigstring) {
  const DemoInfo info = ScanDemoBytes(DemoBuilder()
                                          .String(kServerInfo)
                                          .Player("AA1: Porjector3\\t\\3\\model\\sarge")
                                          .Player("Blue\\t\\0\\model\\sarge/red")
                                          .Player("QTV\\t\\3\\model\\orbb")
                                          .Player("fatal^41^7ty\\t\\0\\model\\sarge/blue")
                                          .Player("AA1: Projector4\\t\\3\\model\\sarge")
                                          .Filler()
                                          .Intermission()
                                          .Scores("5 0 0 3 7 14 15 0 0 1 2 7 15 0 0 2 2 7 15 0 0 0 7 14 15 0 0 "
                                                  "4 2 7 15 0 0")
                                          .Bytes());
  // After three leading fields the score line has six per client, beginning with client number and
  // score: "3 7" gives fatal^41^7ty 7 points and "1 2" gives Blue 2. Clients 0, 2 and 4 are on
  // team 3, so they follow the players in client order and show no score, although the line holds
  // one for each.
  const Roster roster = BuildRoster(info);
  std::vector<std::string> rows;
  for (const RosterRow& row : roster.rows) rows.push_back(row.text);
  EXPECT_THAT(rows, ElementsAre("fatal^41^7ty ^1(7)", "Blue ^1(2)", "AA1: Porjector3", "QTV", "AA1: Projector4"));

  // A server whose client numbers have gaps.
  const DemoInfo gaps = ScanDemoBytes(DemoBuilder()
                                          .Player("Anna\\t\\0", 0)
                                          .Player("Bert\\t\\0", 1)
                                          .Player("Cleo\\t\\0", 3)
                                          .Player("Dora\\t\\0", 12)
                                          .Scores("4 0 0 12 9 0 0 0 0 3 5 0 0 0 0 1 -2 0 0 0 0 0 7 0 0 0 0")
                                          .Bytes());
  std::vector<std::int32_t> scores;
  for (const PlayerInf& player : BuildRoster(gaps).players) scores.push_back(player.score);
  // The players stand in client order 0, 1, 3, 12, while the line lists 12, 3, 1, 0. Giving out
  // scores by position would yield 9, 5, -2, 7, and client 12 is no valid index into a list of
  // four players.
  EXPECT_THAT(scores, ElementsAre(7, -2, 5, 9));
}

TEST(ScanDemoBytes, MarkersCutOffByTheEndOfTheDataAreHarmless) {
  // Literals with a NUL inside need their length spelled out, because a string_view made from a
  // plain literal ends at the first NUL and would drop the bytes being tested.
  for (const std::string_view tail :
       {std::string_view("\x03\x02"), std::string_view("\x03\x03\0", 3),
        std::string_view("\x03\x01\0", 3), std::string_view("\x03\x01\0\\", 4),
        std::string_view("cs 14 \"1\"\n"), std::string_view("cs 14 \"1\"\n\0score", 16)}) {
    const DemoInfo info = ScanDemoBytes(tail);
    // back() requires a non-empty string, which the closing backslash guarantees.
    EXPECT_EQ(info.server_info.back(), '\\');
    EXPECT_THAT(info.music, IsEmpty());
    EXPECT_THAT(info.score_lines, IsEmpty());
  }
  // One byte more than the four-byte case above makes a usable system info. It ends with the data
  // instead of a NUL, and the closing backslash is still added.
  EXPECT_EQ(ScanDemoBytes(std::string_view("\x03\x01\0\\a", 5)).server_info, "\\a\\");
}

}  // namespace
}  // namespace kv
