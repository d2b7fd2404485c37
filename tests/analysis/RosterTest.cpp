/*
 * Checks the path from a scanned demo's text to its ranked players, starting with single score
 * fields and ending with whole rosters. Demo and ScoreLine build the input in memory, so no test
 * opens a file, and RowTexts reduces a roster to the texts whose order is compared. A player's
 * position in player_strings serves as the client number that the score groups name, unless
 * player_clients gives other numbers. Of several score lines the last one counts.
 */
#include "analysis/Roster.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace kv {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Sets only the two lists and leaves the other fields at DemoInfo's defaults; a test that needs a
// protocol or client numbers fills them in afterwards.
DemoInfo Demo(std::vector<std::string> players, std::vector<std::string> score_lines = {}) {
  DemoInfo info;
  info.player_strings = std::move(players);
  info.score_lines = std::move(score_lines);
  return info;
}

// A score line of three leading fields and one six-field group per
// (client, score) pair.
std::string ScoreLine(const std::vector<std::pair<std::string, std::string>>& groups) {
  // The single pair {"0", "-5"} gives "1 0 0 0 -5 50 3 0 0": the client is field 4 and its score
  // field 5, and each further group starts six fields later.
  std::string line = std::to_string(groups.size()) + " 0 0";
  for (const auto& [client, score] : groups) line += " " + client + " " + score + " 50 3 0 0";
  return line;
}

std::vector<std::string> RowTexts(const Roster& roster) {
  std::vector<std::string> texts;
  for (const RosterRow& row : roster.rows) texts.push_back(row.text);
  return texts;
}

// The minus counts as one of the three characters, so "1234" reads as 123 but "-150" as -15.
TEST(ScoreField, ThreeCharactersAtMostWithOptionalMinus) {
  // Fields count from one. The trailing blank makes field 11 an empty one, and field 12 lies past
  // the end; neither has a value, just like "x7" and "+4".
  const std::string line = "3 0 0 1234 -150 -5 0 x7 +4 12 ";
  const struct {
    std::size_t n;
    std::optional<std::int32_t> value;
  } cases[] = {
      {2, 0},   {4, 123}, {5, -15},          {6, -5},           {7, 0},
      {8, {}},  {9, {}},  {10, 12},          {11, {}},          {12, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(ScoreField(line, c.n), c.value) << c.n;
  EXPECT_EQ(ScoreField("5  7", 2), std::nullopt);  // two blanks: an empty field
  // Blanks are not merged: the second one closes an empty field 2, which moves the 7 to field 3.
  EXPECT_EQ(ScoreField("5  7", 3), 7);
  EXPECT_EQ(ScoreField("", 2), std::nullopt);
}

TEST(PlayerScore, FirstGroupNamingTheClientDecides) {
  // Client 2 appears twice in the last line and keeps 30, not 99. Client 0 has 1 in the earlier
  // line but gets -5, and client 1, whom no group names, gets NoScore.
  const DemoInfo info = Demo({"A", "B", "C"},
                             {ScoreLine({{"0", "1"}}),  // an earlier line is ignored
                              ScoreLine({{"2", "30"}, {"0", "-5"}, {"2", "99"}, {"7", "4"}})});
  EXPECT_EQ(PlayerScore(info, 0), -5);
  EXPECT_EQ(PlayerScore(info, 1), NoScore);
  EXPECT_EQ(PlayerScore(info, 2), 30);
  EXPECT_EQ(PlayerScore(Demo({"A"}), 0), NoScore);
}

TEST(PlayerScore, LooksAtNoMoreGroupsThanPlayersPlusOne) {
  // One player allows two groups, both naming client 9, so the third is not reached although the
  // line's own count says 3. A second player raises the limit to three groups, and client 0 gets
  // its 3.
  const std::string line = ScoreLine({{"9", "1"}, {"9", "2"}, {"0", "3"}});
  EXPECT_EQ(PlayerScore(Demo({"A"}, {line}), 0), NoScore);
  EXPECT_EQ(PlayerScore(Demo({"A", "B"}, {line}), 0), 3);
}

// The first line ends right after the client number and the second has a score that is no number.
// Both give NoScore rather than 0, which would be a real score.
TEST(PlayerScore, GroupWithoutItsScoreFieldGivesNoScore) {
  EXPECT_EQ(PlayerScore(Demo({"A"}, {"1 0 0 0"}), 0), NoScore);
  EXPECT_EQ(PlayerScore(Demo({"A"}, {"1 0 0 0 x"}), 0), NoScore);
}

// Players come from the player strings alone; a score group for client 0 does not create one.
TEST(BuildRoster, NoPlayersGivesAnEmptyRoster) {
  const Roster roster = BuildRoster(Demo({}, {ScoreLine({{"0", "5"}})}));
  EXPECT_THAT(roster.players, IsEmpty());
  EXPECT_THAT(roster.rows, IsEmpty());
}

TEST(BuildRoster, ReadsNameModelSkillAndTeam) {
  // The name runs up to the first backslash, and keys and values alternate after it. A missing key
  // reads as -1, which for the model is the text "-1".
  const Roster roster = BuildRoster(Demo({
      "^1Sarge\\t\\1\\model\\sarge/red\\skill\\4.00",
      "Human\\t\\2\\model\\visor",
      "Plain",
      "Odd\\t\\blue\\skill\\99999999999999999999",
  }));
  ASSERT_EQ(roster.players.size(), 4u);
  EXPECT_EQ(roster.players[0].name, "^1Sarge");
  EXPECT_EQ(roster.players[0].model, "sarge/red");
  EXPECT_EQ(roster.players[0].skill, 4);
  EXPECT_EQ(roster.players[0].team, 1);
  EXPECT_EQ(roster.players[1].skill, -1);
  EXPECT_EQ(roster.players[2].name, "Plain");
  EXPECT_EQ(roster.players[2].model, "-1");
  EXPECT_EQ(roster.players[2].team, -1);
  EXPECT_EQ(roster.players[3].team, -1);   // not a decimal integer
  EXPECT_EQ(roster.players[3].skill, -1);  // out of range
}

// A fraction is cut off, not rounded, so "2.75" gives 2. A point needs digits on both sides, and
// text that does not fit gives -1, the same value as a missing skill.
TEST(BuildRoster, SkillTextForms) {
  const struct {
    const char* skill;
    std::int32_t value;
  } cases[] = {{"5", 5},   {"3.00", 3}, {"2.75", 2}, {"0", 0},  {"-2", -2},
               {"", -1},   {"4.", -1},  {".5", -1},  {"4.0x", -1}, {"four", -1}};
  for (const auto& c : cases) {
    const Roster roster = BuildRoster(Demo({std::string("Bot\\skill\\") + c.skill}));
    EXPECT_EQ(roster.players[0].skill, c.value) << c.skill;
  }
}

// Without a special team the player's icon is the skill less one: skill 5 gives 4. Team 3 gives
// icon 5 with or without a skill. The row repeats the player's icon except for skill 8, where the
// player has 7 and the row -1.
TEST(BuildRoster, IconFollowsTeamThreeThenSkill) {
  const struct {
    const char* player;
    std::int32_t player_icon;
    std::int32_t row_icon;
  } cases[] = {
      {"A\\skill\\1", 0, 0},        {"A\\skill\\5", 4, 4},      {"A\\skill\\6", 5, 5},
      {"A\\skill\\7", 6, 6},        {"A\\skill\\8", 7, -1},     {"A\\skill\\0", -1, -1},
      {"A", -1, -1},                {"A\\t\\3", 5, 5},          {"A\\t\\3\\skill\\2", 5, 5},
      {"A\\t\\4\\skill\\2", 1, 1},
  };
  for (const auto& c : cases) {
    const Roster roster = BuildRoster(Demo({c.player}));
    EXPECT_EQ(roster.players[0].icon_index, c.player_icon) << c.player;
    EXPECT_EQ(roster.rows[0].icon_index, c.row_icon) << c.player;
  }
}

// Spec on team 3 and Far on team 4 have the highest scores, 50 and 80, yet come after NoScore, and
// their rows show no score. TieA and TieB both have 7 and keep their order of appearance.
TEST(BuildRoster, OrdersByScoreWithTiesInOrderOfAppearance) {
  const Roster roster = BuildRoster(Demo(
      {"Spec\\t\\3", "Low\\t\\1", "NoScore\\t\\0", "TieA\\t\\0", "TieB\\t\\2", "Zero", "Far\\t\\4"},
      {ScoreLine({{"1", "-5"}, {"3", "7"}, {"4", "7"}, {"5", "0"}, {"0", "50"}, {"6", "80"}})}));
  EXPECT_THAT(RowTexts(roster), ElementsAre("TieA ^1(7)", "TieB ^1(7)", "Zero ^1(0)",
                                            "Low ^1(-5)", "NoScore", "Spec", "Far"));
  // Indexed by player, not by row: player 0, Spec, stands in row 5, and player 3, TieA, in row 0.
  const std::vector<std::int32_t> expected_rows = {5, 3, 4, 0, 1, 2, 6};
  for (std::size_t i = 0; i < roster.players.size(); ++i) {
    EXPECT_EQ(roster.players[i].row_index, expected_rows[i]) << i;
    EXPECT_EQ(roster.players[i].placed, 1);
  }
  EXPECT_EQ(roster.players[0].score, SpectatorScore);
  EXPECT_EQ(roster.players[2].score, NoScore);
}

TEST(BuildRoster, WithoutScoreLinesRowsKeepTheirOrderAndSpectatorsGoLast) {
  const Roster roster = BuildRoster(Demo({"One\\t\\3", "Two\\t\\1", "Three"}));
  EXPECT_THAT(RowTexts(roster), ElementsAre("Two", "Three", "One"));
}

// The only group names client 1, so B moves to the front while A and C keep their order behind it.
TEST(BuildRoster, FewerGroupsThanPlayers) {
  const Roster roster =
      BuildRoster(Demo({"A", "B", "C"}, {ScoreLine({{"1", "3"}})}));
  EXPECT_THAT(RowTexts(roster), ElementsAre("B ^1(3)", "A", "C"));
}

// The standings a list keeps are the roster's players in the same order, with
// the same client numbers, teams and scores.
TEST(PlayerStandings, AgreeWithTheRosterRankedByScore) {
  // Here the client numbers have gaps, so a player's position no longer equals its client: Late is
  // the third player but client 7. Blue and Late tie at 12, and Watcher on team 3 holds the
  // highest score, 30.
  DemoInfo protocol_demo = Demo({"Red\\t\\1", "Blue\\t\\2", "Late\\t\\1", "Watcher\\t\\3"});
  protocol_demo.protocol = 68;
  protocol_demo.player_clients = {0, 3, 7, 9};
  protocol_demo.client_scores = {{3, 12}, {0, 4}, {7, 12}, {9, 30}};
  const DemoInfo demos[] = {
      Demo({}),
      Demo({"Spec\\t\\3", "Low\\t\\1", "NoScore\\t\\0", "TieA\\t\\0", "TieB\\t\\2", "Zero", "Far\\t\\4"},
           {ScoreLine({{"1", "-5"}, {"3", "7"}, {"4", "7"}, {"5", "0"}, {"0", "50"}, {"6", "80"}})}),
      Demo({"One\\t\\3", "Two\\t\\1", "Three", "Empty\\t", "Blank\\t\\\\skill\\2"}),
      Demo({"A", "B", "C"}, {ScoreLine({{"1", "3"}})}),
      protocol_demo,
  };
  for (const DemoInfo& info : demos) {
    // The expected list comes from the full roster, so a change to the ranking in only one of the
    // two paths fails here.
    const Roster roster = BuildRoster(info);
    std::vector<PlayerStanding> expected;
    for (const RankedPlayer& player : PlayersByScore(info, roster)) {
      expected.push_back({player.facts->name, player.client, player.facts->team, player.facts->score});
    }
    EXPECT_EQ(PlayerStandings(info), expected) << ::testing::PrintToString(info.player_strings);
  }
}

// Work for each pair of 200000 players would be forty billion steps, which shows as a very long
// run; the checks themselves look only at the results. Client 999 leads with 2 against client 0's
// 1.
TEST(BuildRoster, ManyPlayersStayLinear) {
  std::vector<std::string> players(200000, "Bot\\t\\1\\skill\\3");
  const std::string line = ScoreLine({{"0", "1"}, {"999", "2"}});
  const Roster roster = BuildRoster(Demo(std::move(players), {line}));
  EXPECT_EQ(roster.rows.front().text, "Bot ^1(2)");
  EXPECT_EQ(roster.players[999].row_index, 0);
  EXPECT_EQ(roster.players[1000].score, NoScore);
}

}  // namespace
}  // namespace kv
