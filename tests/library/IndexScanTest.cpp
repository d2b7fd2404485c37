/*
 * Writes small made-up demo files to a scratch folder, scans them for the index and compares the
 * resulting facts with what went into the files. The cases cover the order and cleaned names of
 * players, the score text for each kind of game, and the recording time, which comes from the
 * server's timestamp or else from the file. The older format and paths that are no regular file
 * have tests of their own. One test changes the time zone of the whole process and puts it back at
 * its end.
 */
#include "library/IndexScan.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

#include "tests/analysis/LocalTime.h"
#include "tests/library/LibraryFixtures.h"

namespace kv {
namespace {

using test::DemoBytes;
using test::TestDemo;
using ::testing::ElementsAre;

constexpr char kDash[] = " \u2013 ";

TEST(IndexScan, KeepsTheFactsOfTheFullScan) {
  test::ScratchFolder folder;
  TestDemo team;
  team.map = "OA_DM1";
  team.game_type = 3;
  // Neither in the order of scores nor of teams, so the order checked below must come from the
  // scan. Team 3 marks the spectator, whose 0 must come back as no score at all.
  team.players = {{"^1Sarge", 1, 5}, {"Grunt", 2, 7}, {"^4Major^7", 1, 3}, {"Watcher", 3, 0}};
  team.team_scores = {{8, 7}};
  const std::string path = folder.Write("team.dm_68", DemoBytes(team));
  // Set after writing, because writing gives the file a new time. The key holds it in nanoseconds,
  // so 1'600'000'000 seconds become 1'600'000'000'000'000'000.
  test::SetModified(path, 1'600'000'000);

  const std::optional<IndexedDemo> demo = ScanForIndex(folder.path(), "team.dm_68");
  ASSERT_TRUE(demo);
  EXPECT_EQ(demo->key, FileKeyOf(folder.path(), "team.dm_68"));
  EXPECT_EQ(demo->key.size, static_cast<std::int64_t>(std::filesystem::file_size(path)));
  EXPECT_EQ(demo->key.modified_ns, 1'600'000'000'000'000'000);
  EXPECT_EQ(demo->demo_name, "team.dm_68");
  EXPECT_EQ(demo->protocol, 68);
  // Map names are stored in lower case, whatever the file says.
  EXPECT_EQ(demo->map, "oa_dm1");
  EXPECT_EQ(demo->game_type_number, 3);
  EXPECT_EQ(demo->game_type, "Team Deathmatch");
  EXPECT_EQ(demo->server_name, "Red Arena");
  EXPECT_EQ(demo->score_text, std::string("8") + kDash + "7");
  EXPECT_EQ(demo->length_ms, 60000);
  EXPECT_EQ(demo->recorded, 1'600'000'000);  // no g_timestamp: the file's time
  // Highest score first, the spectator last and without a score.
  EXPECT_THAT(demo->players, ElementsAre(IndexedPlayer{"Grunt", "Grunt", 2, 7}, IndexedPlayer{"^1Sarge", "Sarge", 1, 5},
                                         IndexedPlayer{"^4Major^7", "Major", 1, 3},
                                         IndexedPlayer{"Watcher", "Watcher", 3, std::nullopt}));
}

// A duel gives both scores with the higher first: 4 and 9 become 9, then 4. A team game gives red
// before blue even if red lost, so 2 and 3 stay in that order. Where a second player or the team
// scores are lacking, the leader's score stands alone, and without players the text is empty.
TEST(IndexScan, ScoreTextByGame) {
  const struct {
    const char* what;
    int game_type;
    std::vector<test::TestPlayer> players;
    std::optional<std::pair<int, int>> team_scores;
    std::string score;
  } cases[] = {
      {"duel: both players, winner first", 1, {{"a", 0, 4}, {"b", 0, 9}}, std::nullopt, std::string("9") + kDash + "4"},
      {"free for all: the leader", 0, {{"a", 0, 4}, {"b", 0, 9}, {"c", 0, 1}}, std::nullopt, "9"},
      {"team game: red before blue", 4, {{"a", 1, 4}, {"b", 2, 9}}, std::pair{2, 3}, std::string("2") + kDash + "3"},
      {"team game without team scores: the leader", 3, {{"a", 1, 4}, {"b", 2, 9}}, std::nullopt, "9"},
      {"duel of one player", 1, {{"a", 0, 4}}, std::nullopt, "4"},
      {"nobody", 0, {}, std::nullopt, ""},
  };
  test::ScratchFolder folder;
  for (const auto& c : cases) {
    TestDemo spec;
    spec.game_type = c.game_type;
    spec.players = c.players;
    spec.team_scores = c.team_scores;
    // Each round overwrites the same file, so the scan has to read it afresh.
    folder.Write("demo.dm_68", DemoBytes(spec));
    const std::optional<IndexedDemo> demo = ScanForIndex(folder.path(), "demo.dm_68");
    ASSERT_TRUE(demo) << c.what;
    EXPECT_EQ(demo->score_text, c.score) << c.what;
  }
}

TEST(IndexScan, RecordedIsTheServersTimestampInLocalTime) {
  test::ScratchFolder folder;
  // 1'500'000'000 is the file's own time, set below, and stands for a timestamp that was not
  // accepted. Single digits are accepted, but trailing text or a month 13 rejects the whole
  // timestamp, not just the part that is wrong.
  const struct {
    std::string extra;
    std::int64_t recorded;
  } cases[] = {
      {"\\g_timestamp\\2009-11-14 21:05:30", test::LocalTime(2009, 11, 14, 21, 5, 30)},
      {"\\g_timestamp\\2009-11-4 21:5:30", test::LocalTime(2009, 11, 4, 21, 5, 30)},
      {"\\g_timestamp\\2009-11-14 21:05:30 and more", 1'500'000'000},
      {"\\g_timestamp\\not a time", 1'500'000'000},
      {"\\g_timestamp\\2009-13-14 21:05:30", 1'500'000'000},
      {"", 1'500'000'000},
  };
  for (const auto& c : cases) {
    TestDemo spec;
    spec.server_info_extra = c.extra;
    test::SetModified(folder.Write("demo.dm_68", DemoBytes(spec)), 1'500'000'000);
    const std::optional<IndexedDemo> demo = ScanForIndex(folder.path(), "demo.dm_68");
    ASSERT_TRUE(demo) << c.extra;
    EXPECT_EQ(demo->recorded, c.recorded) << c.extra;
  }

  // In a zone with daylight saving time, on both sides of its changes, the
  // time is the one the C library gives for the same wall-clock reading.
  const char* const zone = std::getenv("TZ");
  // Copied, because setenv may invalidate the text that getenv returned. The optional tells an
  // unset variable from an empty one.
  const std::optional<std::string> old_zone = zone ? std::optional<std::string>(zone) : std::nullopt;
  ::setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
  ::tzset();
  // In this zone the clock jumps from 02:00 to 03:00 on 29 March 2009, so the first two readings
  // are two hours apart on the clock but only one hour in seconds. In the last row, 31 February
  // becomes 3 March, and its second 60 makes that 4 March, 00:00:00.
  const struct {
    const char* text;
    int month, day, hour, minute, second;
  } dates[] = {
      {"2009-03-29 01:30:00", 3, 29, 1, 30, 0},   // the last hour of winter time
      {"2009-03-29 03:30:00", 3, 29, 3, 30, 0},   // the first of summer time
      {"2009-07-01 12:00:00", 7, 1, 12, 0, 0},
      {"2009-10-25 04:00:00", 10, 25, 4, 0, 0},   // winter time again
      {"2009-02-31 23:59:60", 2, 31, 23, 59, 60},  // runs on into March
  };
  for (const auto& date : dates) {
    TestDemo spec;
    spec.server_info_extra = std::string("\\g_timestamp\\") + date.text;
    // The file keeps the time of writing, so falling back to it could not give the expected values
    // from 2009.
    folder.Write("demo.dm_68", DemoBytes(spec));
    const std::optional<IndexedDemo> demo = ScanForIndex(folder.path(), "demo.dm_68");
    ASSERT_TRUE(demo) << date.text;
    EXPECT_EQ(demo->recorded, test::LocalTime(2009, date.month, date.day, date.hour, date.minute, date.second))
        << date.text;
  }
  // TZ belongs to the whole process, so later tests would see the change. A variable that was
  // unset is removed again, since an empty TZ means UTC and not the system's zone.
  if (old_zone) {
    ::setenv("TZ", old_zone->c_str(), 1);
  } else {
    ::unsetenv("TZ");
  }
  ::tzset();
}

TEST(IndexScan, OldFormatIsNamedWithoutItsExtension) {
  test::ScratchFolder folder;
  // The file is nothing but server settings and a zero byte, with no game data to measure, so the
  // length stays unknown. The zero is added as a character because a string literal would end
  // before it.
  folder.Write("old.dm3", std::string("\\sv_hostname\\Old\\mapname\\Q3DM6\\g_gametype\\1\\gamename\\baseq3") + '\0');
  const std::optional<IndexedDemo> demo = ScanForIndex(folder.path(), "old.dm3");
  ASSERT_TRUE(demo);
  EXPECT_EQ(demo->demo_name, "old");
  EXPECT_EQ(demo->map, "q3dm6");
  EXPECT_EQ(demo->game_type, "Tournament");
  EXPECT_EQ(demo->length_ms, std::nullopt);
}

TEST(IndexScan, OnlyRegularFilesHaveAKey) {
  test::ScratchFolder folder;
  // A folder with a demo's extension shows that the name alone does not make a file a demo.
  std::filesystem::create_directory(folder / "folder.dm_68");
  EXPECT_EQ(FileKeyOf(folder.path(), "folder.dm_68"), std::nullopt);
  EXPECT_EQ(FileKeyOf(folder.path(), "missing.dm_68"), std::nullopt);
  EXPECT_EQ(ScanForIndex(folder.path(), "folder.dm_68"), std::nullopt);
  EXPECT_EQ(ScanForIndex(folder.path(), "missing.dm_68"), std::nullopt);
}

}  // namespace
}  // namespace kv
