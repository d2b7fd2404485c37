// Final scores of Huffman-coded demos as the game shows them: the score
// commands of Quake III, OSP and CPMA, the live leader scores that come after
// the last of them, and the last match of a demo that holds more than one.
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "analysis/DemoScan.h"
#include "analysis/LeaderScores.h"
#include "analysis/ProtocolScan.h"
#include "analysis/Roster.h"
#include "tests/analysis/ProtocolDemoWriter.h"
#include "tests/core/ScratchFolder.h"

namespace kv {
namespace {

using ::testing::ElementsAre;
using test::ProtocolDemoWriter;
using View = ProtocolDemoWriter::View;

// A game state of a game of `game_type` on a server of `game_name`, with these
// players as client number and player string.
ProtocolDemoWriter Opening(const std::string& game_name, int game_type,
                           const std::vector<std::pair<int, std::string>>& players,
                           std::vector<std::pair<int, std::string>> strings = {}) {
  strings.insert(strings.begin(),
                 {0, "\\sv_hostname\\Arena\\g_gametype\\" + std::to_string(game_type) + "\\gamename\\" + game_name});
  for (const auto& [client, text] : players) strings.emplace_back(544 + client, text);
  ProtocolDemoWriter demo;
  demo.GameState(strings);
  return demo;
}

// Each player's name and score, in the roster's order.
std::vector<std::string> Rows(const ProtocolDemoWriter& demo) {
  std::vector<std::string> rows;
  for (const RosterRow& row : BuildRoster(ScanProtocolDemoBytes(demo.Bytes(), 68)).rows) rows.push_back(row.text);
  return rows;
}

// A Quake III score line (three fields, then fourteen per client), as OSP
// sends it too.
std::string Scores(const std::vector<std::pair<int, int>>& clients) {
  std::string line = "scores " + std::to_string(clients.size()) + " 0 0";
  for (const auto& [client, score] : clients) {
    line += " " + std::to_string(client) + " " + std::to_string(score) + " 50 3 0 0 0 0 0 0 0 0 0 0";
  }
  return line;
}

const std::vector<std::pair<int, std::string>> kDuel = {{0, "n\\Anna\\t\\0"}, {1, "n\\Bert\\t\\0"}};

TEST(FinalScores, ScoreCommandsOfTheMods) {
  // CPMA's duel: "dmscores" names the first and second place; the round
  // information holds their scores ("sb" first, "sr" second).
  ProtocolDemoWriter duel = Opening("cpma", 1, kDuel);
  duel.Commands({"cs 710 \"sb\\0\\sr\\-3\"", "dmscores 1 0 -1"});
  EXPECT_THAT(Rows(duel), ElementsAre("Bert ^1(0)", "Anna ^1(-3)"));

  // CPMA's team modes: "xscores", seven fields per client; the spectator
  // keeps no score.
  ProtocolDemoWriter team = Opening("cpma", 9, {{0, "n\\Anna\\t\\1"}, {1, "n\\Bert\\t\\2"}, {2, "n\\Cleo\\t\\3"}});
  team.Commands({"xscores 3 0 38 abavaqayaaaa 15 2 35 0 1 -2 abbababiaaaa 15 0 10 0 2 12 acbbaFbcaa 6 0 0 0"});
  EXPECT_THAT(Rows(team), ElementsAre("Anna ^1(38)", "Bert ^1(-2)", "Cleo"));

  // OSP sends Quake III's "scores"; a negative score stays negative.
  ProtocolDemoWriter osp = Opening("osp", 1, kDuel);
  osp.Commands({Scores({{1, 4}, {0, -2}})});
  EXPECT_THAT(Rows(osp), ElementsAre("Bert ^1(4)", "Anna ^1(-2)"));
}

TEST(FinalScores, NewerLeaderScoresWinOverTheLastScoreCommand) {
  const struct {
    const char* what;
    std::string game_name;
    int game_type;
    std::vector<std::string> after;  // commands after the last score command
    std::vector<View> views;         // snapshots after them, the first one whole
    std::vector<std::string> rows;
  } cases[] = {
      {"the recorder is a player: its own score tells its place",
       "osp", 1, {"cs 6 \"18\"", "cs 7 \"10\""}, {{.client = 0, .score = 0, .following = false, .whole = true}, {.client = {}, .score = 10}},
       {"Bert ^1(18)", "Anna ^1(10)"}},
      {"a spectator follows a player: the followed score tells the place",
       "osp", 1, {"cs 6 \"18\"", "cs 7 \"10\""},
       {{.client = 2, .score = 0, .following = false, .whole = true},
        {.client = 1, .score = 18, .following = true, .whole = false}},
       {"Bert ^1(18)", "Anna ^1(10)"}},
      {"the view tells nothing: the board's ranking holds the places",
       "osp", 1, {"cs 6 \"18\"", "cs 7 \"10\""}, {},
       {"Anna ^1(18)", "Bert ^1(10)"}},
      {"only the second place changed", "baseq3", 1, {"cs 7 \"1\""}, {}, {"Anna ^1(2)", "Bert ^1(1)"}},
      {"a team game's configstrings hold the teams, not players",
       "baseq3", 3, {"cs 6 \"18\"", "cs 7 \"10\""}, {}, {"Anna ^1(2)", "Bert ^1(0)"}},
      {"after the intermission began nothing changes",
       "osp", 1, {"cs 22 \"1\"", "cs 6 \"18\""}, {}, {"Anna ^1(2)", "Bert ^1(0)"}},
      {"CPMA's round information", "cpma", 1, {"cs 710 \"sb\\7\\sr\\-1\""}, {}, {"Anna ^1(7)", "Bert ^1(-1)"}},
      {"CPMA's game information counts during a match only",
       "cpma", 1, {"cs 672 \"sb\\0\\sr\\0\\tw\\-1\""}, {}, {"Anna ^1(2)", "Bert ^1(0)"}},
      {"a player leaving ends the match (a forfeit)",
       "cpma", 1, {"cs 710 \"sb\\2\\sr\\-9999\"", "cs 710 \"sb\\0\\sr\\0\""}, {}, {"Anna ^1(2)", "Bert ^1(0)"}},
  };
  for (const auto& c : cases) {
    // The CPMA games are in a match ("tw" 0) from the game state on.
    ProtocolDemoWriter demo = Opening(c.game_name, c.game_type, kDuel, {{672, "sb\\0\\sr\\0\\tw\\0"}});
    demo.Commands({Scores({{0, 2}, {1, 0}})});
    demo.Commands(c.after);
    std::int32_t time = 200;
    for (const View& view : c.views) demo.ViewSnapshot(time += 50, view);
    EXPECT_THAT(Rows(demo), ::testing::ElementsAreArray(c.rows)) << c.what;
  }
}

TEST(FinalScores, TheViewIsFoundFarBackInTheFile) {
  // The first snapshot's view names the recorder; hundreds of kilobytes of
  // snapshots later, the last view gives its score. The file's scan reads
  // the views again from the file, walking back from its end.
  ProtocolDemoWriter demo = Opening("osp", 1, kDuel);
  demo.Commands({Scores({{0, 2}, {1, 0}})});
  demo.Commands({"cs 6 \"18\"", "cs 7 \"10\""});
  demo.ViewSnapshot(250, {.client = 0, .score = 0, .whole = true});
  for (int i = 0; i < 30000; ++i) demo.Snapshot(300 + 50 * i);
  demo.ViewSnapshot(300 + 50 * 30000, {.client = {}, .score = 10});
  test::ScratchFolder dir;
  const DemoInfo info = ScanDemo(dir.Write("view.dm_68", demo.Bytes()));
  std::vector<std::string> rows;
  for (const RosterRow& row : BuildRoster(info).rows) rows.push_back(row.text);
  EXPECT_THAT(rows, ElementsAre("Bert ^1(18)", "Anna ^1(10)"));
  EXPECT_THAT(Rows(demo), ElementsAre("Bert ^1(18)", "Anna ^1(10)"));
}

TEST(FinalScores, TheLastMatchCounts) {
  const struct {
    const char* what;
    std::string game_name;
    std::vector<std::vector<std::string>> messages;
    std::vector<std::string> rows;
  } cases[] = {
      {"a game state recorded in the intermission, then a restart",
       "baseq3", {{"cs 22 \"1\"", Scores({{0, 9}, {1, 3}})}, {"map_restart"}, {Scores({{1, 1}, {0, 0}})}},
       {"Bert ^1(1)", "Anna ^1(0)"}},
      {"a restart with no score command after it leaves no scores",
       "baseq3", {{Scores({{0, 9}, {1, 3}})}, {"map_restart"}}, {"Anna", "Bert"}},
      {"the intermission of the second match takes its first score command",
       "baseq3",
       {{"cs 22 \"1\"", Scores({{0, 9}})}, {"map_restart", "cs 22 \"0\""}, {"cs 22 \"1\"", Scores({{1, 4}, {0, 2}})},
        {Scores({{1, 5}, {0, 2}})}},
       {"Bert ^1(4)", "Anna ^1(2)"}},
      {"CPMA: a match starting drops the warm-up's scores",
       "cpma", {{"xscores 2 0 5 a 1 0 0 0 1 6 a 1 0 0 0"}, {"cs 672 \"sb\\0\\sr\\0\\tw\\0\""}}, {"Anna", "Bert"}},
  };
  for (const auto& c : cases) {
    ProtocolDemoWriter demo = Opening(c.game_name, 1, kDuel, {{672, "tw\\-1"}});
    for (const auto& commands : c.messages) demo.Commands(commands);
    EXPECT_THAT(Rows(demo), ::testing::ElementsAreArray(c.rows)) << c.what;
  }
  // A new game state (a map change) starts afresh too.
  ProtocolDemoWriter maps = Opening("baseq3", 1, kDuel);
  maps.Commands({Scores({{0, 9}, {1, 3}})});
  maps.GameState({{0, "\\g_gametype\\1"}, {544, "n\\Anna\\t\\0"}, {545, "n\\Bert\\t\\0"}});
  EXPECT_THAT(Rows(maps), ElementsAre("Anna", "Bert"));
}

TEST(WithNewerLeaderScores, WhoHoldsThePlaces) {
  const ScoreBoard board = {{3, 9}, {1, 7}, {2, 7}};
  const struct {
    const char* what;
    ScoreBoard board;
    LeaderScores newer;
    std::vector<int> in_game;
    std::optional<ClientScore> viewed;
    ScoreBoard expected;
  } cases[] = {
      {"the board's ranking", board, {12, 8}, {1, 2, 3}, std::nullopt, {{3, 12}, {1, 8}, {2, 7}}},
      {"the viewed client holds the second place", board, {12, 8}, {1, 2, 3}, ClientScore{2, 8},
       {{3, 12}, {1, 7}, {2, 8}}},
      {"the viewed client holds the first place", board, {12, 8}, {1, 2, 3}, ClientScore{1, 12},
       {{3, 8}, {1, 12}, {2, 7}}},
      {"a viewed score holding no place", board, {12, 8}, {1, 2, 3}, ClientScore{2, 5}, {{3, 12}, {1, 8}, {2, 7}}},
      {"players who left hold no place", board, {12, std::nullopt}, {1, 2}, std::nullopt, {{3, 9}, {1, 12}, {2, 7}}},
      {"no board: the viewed player and the other one of two", {}, {4, 1}, {5, 6}, ClientScore{6, 1},
       {{5, 4}, {6, 1}}},
      {"no board and no view: nobody can be placed", {}, {4, 1}, {5, 6}, std::nullopt, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WithNewerLeaderScores(c.board, c.newer, c.in_game, c.viewed), c.expected) << c.what;
  }
}

}  // namespace
}  // namespace kv
