// The full scan and the roster of the later protocols' demos: real demos
// recorded by the game, and written demos of exact shapes.
#include <algorithm>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "analysis/DemoScan.h"
#include "analysis/InfoText.h"
#include "analysis/ProtocolScan.h"
#include "analysis/Roster.h"
#include "tests/analysis/ProtocolDemoWriter.h"
#include "tests/core/ScratchFolder.h"

namespace kv {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using test::ProtocolDemoWriter;

// Tests append a slash and a file name to this folder, as in "/ffa_finished.dm_68", and the digits
// at the end of the name select the protocol.
const std::string kDataDir = KV_TEST_DATA_DIR;

// Keeps the order of the roster's rows, so an ElementsAre on the result checks the sorting as well
// as the texts.
std::vector<std::string> RowTexts(const Roster& roster) {
  std::vector<std::string> texts;
  for (const RosterRow& row : roster.rows) texts.push_back(row.text);
  return texts;
}

// Both recordings go through the same expectations; apart from the protocol number and the file
// size, nothing here may depend on which of the two was read.
TEST(ScanRealDemo, FinishedFreeForAllOfBothProtocols) {
  for (const int protocol : {68, 71}) {
    SCOPED_TRACE(protocol);
    const DemoInfo info = ScanDemo(kDataDir + "/ffa_finished.dm_" + std::to_string(protocol));
    ASSERT_TRUE(info.readable);
    EXPECT_EQ(info.protocol, protocol);
    EXPECT_EQ(ServerInfoValue(info, "com_protocol"), std::to_string(protocol));
    EXPECT_EQ(ServerInfoValue(info, "fraglimit"), "3");
    EXPECT_EQ(ServerInfoValue(info, "sv_fps"), "20");  // from the system info
    EXPECT_TRUE(info.server_info.ends_with("\\"));
    EXPECT_EQ(info.size_text, protocol == 68 ? "47 KB" : "30 KB");
    EXPECT_THAT(info.player_clients, ElementsAre(0, 1, 2, 3));
    ASSERT_EQ(info.player_strings.size(), 4u);
    EXPECT_TRUE(info.player_strings[0].starts_with("Sarge\\t\\0\\model\\sarge\\"));
    EXPECT_TRUE(info.music.starts_with("music/"));
    EXPECT_FALSE(info.real_map_name.empty());

    // In this file the players stand in client order, while the rows are sorted for display:
    // players[0] is Sarge, yet the front row belongs to the player with 3 points.
    const Roster roster = BuildRoster(info);
    EXPECT_EQ(roster.players[0].skill, 4);  // " 4.00" as the game writes it
    EXPECT_EQ(roster.players[0].icon_index, 3);
    EXPECT_EQ(roster.players[3].skill, -1);  // the recording player
    EXPECT_EQ(roster.rows.front().text.find(" ^1(3)") != std::string::npos, true);
  }
}

TEST(ScanRealDemo, FinalScoresLengthAndMap) {
  const DemoInfo info = ScanDemo(kDataDir + "/ffa_finished.dm_68");
  EXPECT_EQ(ServerInfoValue(info, "mapname"), "oa_dm1");
  EXPECT_EQ(info.real_map_name, "Place of Two Deaths (converted from q1 sources)");
  // 93200 ms is 93.2 seconds, so the text shows 1 minute 33 and leaves out the last 200 ms.
  EXPECT_EQ(info.length_ms, 93200);
  EXPECT_EQ(RecordedLengthText(info), "00:01:33");
  EXPECT_EQ(info.team_scores, std::nullopt);
  // The first score line after the intermission began is the final one.
  EXPECT_TRUE(info.score_lines.back().starts_with("4 0 0 7000 1 3 "));
  // Sarge and Major tie on 2, so this list also fixes the order in which equal scores are shown.
  EXPECT_THAT(RowTexts(BuildRoster(info)),
              ElementsAre("Grunt ^1(3)", "Sarge ^1(2)", "Major ^1(2)", "UnnamedPlayer ^1(0)"));
}

TEST(ScanRealDemo, TeamGameKeepsTheSpectatorLast) {
  for (const int protocol : {68, 71}) {
    SCOPED_TRACE(protocol);
    const DemoInfo info = ScanDemo(kDataDir + "/team_finished.dm_" + std::to_string(protocol));
    EXPECT_EQ(ServerInfoValue(info, "g_gametype"), "3");
    const Roster roster = BuildRoster(info);
    ASSERT_EQ(roster.players.size(), 5u);
    EXPECT_EQ(roster.players[0].team, 1);
    EXPECT_EQ(roster.players[1].team, 2);
    // SpectatorScore is a marker, not a number of points, which is why the spectator's row below
    // is the bare name without the "^1(...)" part.
    EXPECT_EQ(roster.players[4].score, SpectatorScore);
    EXPECT_EQ(roster.players[4].icon_index, 5);
    EXPECT_EQ(roster.rows.back().text, "UnnamedPlayer");
    // Anything above NoScore is a score that was really read, so this checks that all four team
    // players were matched with an entry of the score line.
    for (std::size_t i = 0; i < 4; ++i) EXPECT_GT(roster.players[i].score, NoScore) << i;
    // Played to the fraglimit of 4: the winning team's score.
    ASSERT_TRUE(info.team_scores);
    // Takes the higher of the two scores because either team may have won; the fraglimit says what
    // the winner reached, not which colour it was.
    EXPECT_EQ(std::max(info.team_scores->red, info.team_scores->blue), 4);
  }
}

TEST(ScanRealDemo, StoppedEarlyWithoutScores) {
  const DemoInfo info = ScanDemo(kDataDir + "/stopped_early.dm_68");
  EXPECT_THAT(info.score_lines, IsEmpty());
  EXPECT_EQ(info.length_ms, 24750);
  EXPECT_EQ(ServerInfoValue(info, "fraglimit"), "50");
  // No score command: only the recording player's own score is known, from
  // its view, as the second place's live score (the first place is 1).
  const Roster roster = BuildRoster(info);
  // Rows without a known score carry no "^1(...)" part. The recording player comes first even with
  // 0 points, since a known score sorts ahead of an unknown one.
  EXPECT_THAT(RowTexts(roster), ElementsAre("UnnamedPlayer ^1(0)", "Sarge", "Grunt"));
}

// A game state of the usual configstrings, players in the given slots.
ProtocolDemoWriter Opening(const std::vector<std::pair<int, std::string>>& players) {
  // Indexes 0 to 3 hold the server info, the system info, the music and the map's full name; the
  // tests below change some of them later with "cs" commands.
  std::vector<std::pair<int, std::string>> strings = {
      {0, "\\sv_hostname\\Arena\\mapname\\q3dm17\\g_gametype\\0"},
      {1, "\\sv_serverid\\7"},
      {2, "music/a.ogg music/b.ogg"},
      {3, "The Longest Yard"}};
  // Player strings start at index 544, so client 5 is sent as 549. The "cs" commands in the tests
  // use the same sum: "cs 546" is client 2.
  for (const auto& [client, text] : players) strings.emplace_back(544 + client, text);
  ProtocolDemoWriter demo;
  demo.GameState(strings);
  // The writer is returned instead of its bytes, so a test can add messages that continue the same
  // sequence numbers; Bytes() adds the end marker to a copy.
  return demo;
}

TEST(ScanProtocolDemo, ConfigstringChangesRenamesAndLeavers) {
  ProtocolDemoWriter demo = Opening({{0, "n\\Anna\\t\\0"}, {2, "n\\Bert\\t\\0"}, {5, "n\\Cleo\\t\\0"}});
  // All six commands travel in one message, ahead of its snapshot at 1000. Indexes 544, 546 and
  // 550 are clients 0, 2 and 6.
  demo.Commands({"cs 0 \"\\sv_hostname\\Renamed Arena\\mapname\\q3dm17\"",
                 "cs 544 \"n\\Anna2\\t\\0\\model\\visor\"",  // a rename
                 "cs 546 \"\"",                            // Bert leaves
                 "cs 550 \"n\\Dora\\t\\0\"",                 // Dora joins in slot 6
                 "cs 5000 \"n\\Nobody\"",                    // out of range: refused
                 "cs 3 Two words"},                          // unquoted words joined
                1000);
  const DemoInfo info = ScanProtocolDemoBytes(demo.Snapshot(1500).Bytes(), 68);
  EXPECT_EQ(ServerInfoValue(info, "sv_hostname"), "Renamed Arena");
  // Index 1 was not touched by the commands, so its value must survive the replacement of index 0,
  // although both are looked up through the same function.
  EXPECT_EQ(ServerInfoValue(info, "sv_serverid"), "7");
  EXPECT_EQ(info.real_map_name, "Two words");
  EXPECT_EQ(info.music, "music/a.ogg music/b.ogg");
  // The leading "n\" is stripped from each player string. Bert's emptied slot disappears instead
  // of leaving an empty entry, so texts and client numbers stay in step: 0, 5, 6.
  EXPECT_THAT(info.player_strings, ElementsAre("Anna2\\t\\0\\model\\visor", "Cleo\\t\\0", "Dora\\t\\0"));
  EXPECT_THAT(info.player_clients, ElementsAre(0, 5, 6));
  // The snapshots stand at 1000 and 1500, which makes 500 ms.
  EXPECT_EQ(info.length_ms, 500);
}

// Each game state's span counts on its own; after a map change the server
// keeps the old clock until the client has the new game state, then its
// time jumps back: those stale snapshots count nowhere.
TEST(ScanProtocolDemo, RecordedLengthCountsEachGameStatesOwnSpan) {
  // Cannot clash with a snapshot time in the lists, since Commands() takes a negative time to mean
  // that no snapshot is written.
  constexpr int kGameState = -1;
  const struct {
    const char* what;
    std::vector<int> events;  // snapshot server times, kGameState for a game state
    // Empty when no snapshot was seen, which differs from a length of 0.
    std::optional<std::int64_t> length_ms;
  } cases[] = {
      {"one game state", {kGameState, 1000, 2000, 5000}, 4000},
      {"a map change: the new clock starts low", {kGameState, 1000, 5000, kGameState, 400, 1400}, 5000},
      {"stale snapshots on the old clock", {kGameState, 1000, 5000, kGameState, 5100, 5200, 400, 1400}, 5000},
      {"stale snapshots in the first game state", {kGameState, 90000, 1000, 3000}, 2000},
      {"the new clock above the old one", {kGameState, 1000, 5000, kGameState, 9000, 9500}, 4500},
      {"a last game state without snapshots", {kGameState, 1000, 3000, kGameState}, 2000},
      {"no snapshot", {kGameState}, std::nullopt},
  };
  // Worked sums: with the map change, 5000 - 1000 plus 1400 - 400 is 5000. In the stale case 5100
  // and 5200 are dropped once the time falls to 400, giving the same 5000. In the first game state
  // 90000 is dropped, leaving 3000 - 1000. With the higher new clock, 4000 plus 500 is 4500.
  for (const auto& c : cases) {
    ProtocolDemoWriter demo;
    for (const int event : c.events) {
      if (event == kGameState) {
        demo.GameState({{0, "\\mapname\\q3dm17"}});
      } else {
        demo.Snapshot(event);
      }
    }
    EXPECT_EQ(ScanProtocolDemoBytes(demo.Bytes(), 68).length_ms, c.length_ms) << c.what;
  }
  // A restart of the match within a map keeps the server's clock.
  ProtocolDemoWriter restart = Opening({});
  // The restart command and the snapshot at 2000 share a message. The span runs on through it,
  // from 1000 to 2500, because no new game state arrives.
  restart.Snapshot(1000).Commands({"map_restart 0"}, 2000).Snapshot(2500);
  EXPECT_EQ(ScanProtocolDemoBytes(restart.Bytes(), 68).length_ms, 1500);
}

TEST(ScanProtocolDemo, LongConfigstringInPieces) {
  ProtocolDemoWriter demo = Opening({});
  // bcs0 opens the string, bcs1 adds to it and bcs2 adds the last piece and applies it. The cuts
  // fall inside the value "Bigger" and inside the key "mapname", so neither can be found unless
  // the pieces are joined exactly.
  demo.Commands({"bcs0 0 \"\\sv_hostname\\Big", "bcs1 0 \"ger Arena\\mapna", "bcs2 0 \"me\\q3dm1\""});
  const DemoInfo info = ScanProtocolDemoBytes(demo.Bytes(), 68);
  EXPECT_EQ(ServerInfoValue(info, "sv_hostname"), "Bigger Arena");
  EXPECT_EQ(ServerInfoValue(info, "mapname"), "q3dm1");

  // Pieces that reach the game's limit of 8192 characters drop the string,
  // as the game does, instead of growing it further: the value before stays.
  ProtocolDemoWriter long_demo = Opening({});
  long_demo.Commands({"cs 0 \"\\sv_hostname\\Kept\\mapname\\q3dm2\""});
  std::vector<std::string> pieces = {"bcs0 0 \"\\sv_hostname\\Too"};
  // The first piece brings 16 characters and eight of these make 8016, still under the limit; the
  // ninth passes it.
  for (int i = 0; i < 9; ++i) pieces.push_back("bcs1 0 \"" + std::string(1000, 'o') + "\"");
  // The closing piece names another map than the kept string, so applying the joined or the
  // partial text would show in the mapname below.
  pieces.push_back("bcs2 0 \"long\\mapname\\q3dm1\"");
  long_demo.Commands(pieces);
  const DemoInfo dropped = ScanProtocolDemoBytes(long_demo.Bytes(), 68);
  EXPECT_EQ(ServerInfoValue(dropped, "sv_hostname"), "Kept");
  EXPECT_EQ(ServerInfoValue(dropped, "mapname"), "q3dm2");
}

// A Quake III 1.32 score line: three fields, then fourteen per client.
std::string Scores(const std::vector<std::pair<int, int>>& clients) {
  std::string line = "scores " + std::to_string(clients.size()) + " 0 0";
  for (const auto& [client, score] : clients) {
    // Client and score are the first two of the fourteen fields, the twelve values here the rest.
    // Two clients make 3 + 2 * 14 = 31 fields, a number that tells this layout from OpenArena's
    // 34.
    line += " " + std::to_string(client) + " " + std::to_string(score) + " 50 3 0 0 0 0 0 0 0 0 0 0";
  }
  return line;
}

TEST(ScanProtocolDemo, IntermissionRuleTakesTheFirstScoresAfterItBegins) {
  const struct {
    const char* what;
    // Each inner list is one message. Commands count in the order they stand, so in the second
    // case the 5 comes after the intermission although both arrive in the same message.
    std::vector<std::vector<std::string>> messages;
    int final_score;
  } cases[] = {
      {"no intermission: the last line", {{Scores({{0, 1}})}, {Scores({{0, 2}})}}, 2},
      {"intermission: the first line after it",
       {{Scores({{0, 1}})}, {"cs 22 \"1\"", Scores({{0, 5}})}, {Scores({{0, 9}})}}, 5},
      {"two intermissions: the first one decides",
       {{"cs 22 \"1\""}, {Scores({{0, 5}})}, {"cs 22 \"\""}, {Scores({{0, 7}})}, {"cs 22 \"1\""}, {Scores({{0, 8}})}},
       5},
      {"intermission value 0 is off", {{"cs 22 \"0\""}, {Scores({{0, 3}})}, {Scores({{0, 4}})}}, 4},
  };
  for (const auto& c : cases) {
    ProtocolDemoWriter demo = Opening({{0, "n\\Anna\\t\\0"}});
    for (const auto& commands : c.messages) demo.Commands(commands);
    const DemoInfo info = ScanProtocolDemoBytes(demo.Bytes(), 68);
    const Roster roster = BuildRoster(info);
    ASSERT_EQ(roster.players.size(), 1u) << c.what;
    // In the third case 5 stays final: the 7 comes after the intermission was cleared, and the 8
    // after a second one began, but the decision was already made.
    EXPECT_EQ(roster.players[0].score, c.final_score) << c.what;
  }
}

TEST(ScanProtocolDemo, IntermissionInTheGameState) {
  ProtocolDemoWriter demo;
  // Index 22 is already "1" in the game state, so the intermission is on before any command is
  // read, and the first score line, 6, wins over the later 1.
  demo.GameState({{22, "1"}, {544, "n\\Anna"}}).Commands({Scores({{0, 6}})}).Commands({Scores({{0, 1}})});
  EXPECT_EQ(BuildRoster(ScanProtocolDemoBytes(demo.Bytes(), 68)).players[0].score, 6);
}

TEST(ScanProtocolDemo, ScoresByClientNumberWithEachLayoutAndReadWhole) {
  ProtocolDemoWriter quake3 = Opening({{1, "n\\Anna\\t\\0"}, {4, "n\\Bert\\t\\0"}});
  // Client 4 is listed before client 1, so scores matched by position would end up swapped. The
  // values 1234 and -150 check that several digits and a sign are read.
  quake3.Commands({Scores({{4, 1234}, {1, -150}})});
  EXPECT_THAT(RowTexts(BuildRoster(ScanProtocolDemoBytes(quake3.Bytes(), 68))),
              ElementsAre("Bert ^1(1234)", "Anna ^1(-150)"));

  // OpenArena's layout: four fields, then fifteen per client.
  const std::string open_arena =
      "scores 2 0 0 7000 4 7 0 0 0 0 0 0 0 0 0 0 0 0 0 1 3 0 0 0 0 0 0 0 0 0 0 0 0 0";
  // The line has 4 + 2 * 15 = 34 fields where the other layout would need 31. Under both protocols
  // the number of fields decides the layout, not the protocol.
  for (const int protocol : {68, 71}) {
    ProtocolDemoWriter demo = Opening({{1, "n\\Anna\\t\\0"}, {4, "n\\Bert\\t\\0"}});
    demo.Commands({open_arena});
    EXPECT_THAT(RowTexts(BuildRoster(ScanProtocolDemoBytes(demo.Bytes(), protocol))),
                ElementsAre("Bert ^1(7)", "Anna ^1(3)"))
        << protocol;
  }
  // A line the game cut short fits no layout: the protocol's usual one reads it.
  ProtocolDemoWriter cut = Opening({{0, "n\\Anna\\t\\0"}, {1, "n\\Bert\\t\\0"}});
  // Three clients are announced, which would take 4 + 3 * 15 = 49 fields, but 21 are there: four
  // in front, fifteen for client 1, then client 0 with its score 2. An entry cut after its score
  // still counts.
  cut.Commands({"scores 3 0 0 7000 1 8 0 0 0 0 0 0 0 0 0 0 0 0 0 0 2"});
  const Roster roster = BuildRoster(ScanProtocolDemoBytes(cut.Bytes(), 71));
  EXPECT_EQ(roster.players[1].score, 8);
  EXPECT_EQ(roster.players[0].score, 2);
}

TEST(ScanProtocolDemo, BadInputEndsTheWalkWithWhatWasRead) {
  // Snapshots at 100 and 300 give the 200 ms expected of every case below.
  const std::string good = Opening({{0, "n\\Anna"}}).Commands({"cs 3 \"Later\""}, 100).Snapshot(300).Bytes();
  // Reading this message would turn the map name into "Never" and the length into 800, so either
  // value reveals a walk that went too far.
  const std::string tail = ProtocolDemoWriter().Commands({"cs 3 \"Never\""}, 900).Bytes();
  // Drops the eight 0xFF bytes of the end marker, so that the cases can put something else after
  // the last good message.
  const std::string body = good.substr(0, good.size() - 8);
  const struct {
    const char* what;
    std::string file;
  } cases[] = {
      {"end marker", good + tail},
      {"cut inside the next message", body + tail.substr(0, 12)},
      {"cut inside a header", body + tail.substr(0, 5)},
      {"no end marker", body},
      {"length over the maximum", body + ProtocolDemoWriter().Header(16385).BytesWithoutEnd() + std::string(16385, '\0')},
      {"garbage message", body + ProtocolDemoWriter().Frame(std::string(40, '\x55')).BytesWithoutEnd() + tail},
  };
  // The oversized message has all its 16385 bytes, so its length alone must stop the walk. The
  // garbage message is followed by a whole good one, which must stay unread: a broken message ends
  // the scan and is not skipped.
  for (const auto& c : cases) {
    const DemoInfo info = ScanProtocolDemoBytes(c.file, 68);
    EXPECT_EQ(info.real_map_name, "Later") << c.what;
    EXPECT_EQ(info.length_ms, 200) << c.what;
    EXPECT_THAT(info.player_strings, ElementsAre("Anna")) << c.what;
  }
  const DemoInfo empty = ScanProtocolDemoBytes("", 68);
  // With no configstrings at all the server info is still a single backslash, not an empty text.
  EXPECT_EQ(empty.server_info, "\\");
  EXPECT_EQ(empty.length_ms, std::nullopt);
  EXPECT_EQ(RecordedLengthText(empty), "N/A");
}

// A 1.27 duel of the OSP mod as protocol 48 records it, in plain messages: a
// spectator comes and goes, the intermission begins and the final scores
// follow, 15 minutes and 17 seconds after the first snapshot.
std::string OspDuelOfProtocol48() {
  ProtocolDemoWriter demo(protocol::MessageCoding::kPlainBytes);
  demo.GameState({{0, "\\Score_Time\\Waiting for Players\\gameversion\\OSP v0.99t\\gamename\\osp"
                      "\\mapname\\ztn3tourney1\\protocol\\48\\g_gametype\\1"},
                  {2, "music\\fla22k_03.wav"},
                  {3, "Blood Run Tourney by ztn"},
                  {22, "0"},
                  {544, "n\\^0cK^3-^7fatal^01^7ty\\t\\0\\model\\sarge/blue"},
                  {545, "n\\^2c58^3|^2PELE ^3[^2PK^3]^7\\t\\0\\model\\doom/blue"}});
  // The first and last snapshots set the length: 38208550 - 37291550 is 917000 ms, or 917 seconds,
  // which is 15 minutes 17.
  demo.Snapshot(37291550);
  demo.Commands({"cs 546 \"n\\CPL Spec\\t\\3\\model\\ranger/default\""}, 37300000);
  // The spectator's slot, client 2, is emptied again here, and the 6 to 2 is an interim score that
  // the line after the intermission must replace.
  demo.Commands({"cs 546 \"\"", Scores({{0, 6}, {1, 2}})}, 37700000);
  demo.Commands({"cs 22 \"1\""}, 38200000);
  demo.Commands({Scores({{0, 14}, {1, 3}})}, 38208550);
  return demo.Bytes();
}

TEST(ScanProtocolDemo, Protocol48SendsItsMessagesPlain) {
  test::ScratchFolder dir;
  // The ".dm_48" of the written name is what makes the scan read plain messages; the contents are
  // not asked.
  const DemoInfo info = ScanDemo(dir.Write("osp_duel.dm_48", OspDuelOfProtocol48()));
  EXPECT_EQ(info.protocol, 48);
  EXPECT_EQ(ServerInfoValue(info, "mapname"), "ztn3tourney1");
  EXPECT_EQ(ServerInfoValue(info, "g_gametype"), "1");
  EXPECT_EQ(info.music, "music\\fla22k_03.wav");
  EXPECT_EQ(info.real_map_name, "Blood Run Tourney by ztn");
  EXPECT_THAT(info.player_clients, ElementsAre(0, 1));
  EXPECT_EQ(info.length_ms, 917000);
  EXPECT_EQ(RecordedLengthText(info), "00:15:17");
  EXPECT_THAT(RowTexts(BuildRoster(info)),
              ElementsAre("^0cK^3-^7fatal^01^7ty ^1(14)", "^2c58^3|^2PELE ^3[^2PK^3]^7 ^1(3)"));

  // Read as coded messages, the same bytes give nothing of this.
  const DemoInfo coded = ScanProtocolDemoBytes(OspDuelOfProtocol48(), 68);
  EXPECT_THAT(coded.player_strings, IsEmpty());
  EXPECT_EQ(coded.length_ms, std::nullopt);
}

TEST(ScanDemo, AFileReadInPiecesGivesWhatItsBytesGive) {
  // Hundreds of kilobytes, so that messages straddle the pieces the file is
  // read in: players come and go and the scores change till the end.
  ProtocolDemoWriter demo = Opening({{0, "n\\Anna\\t\\0"}, {2, "n\\Bert\\t\\0"}});
  for (int i = 0; i < 30000; ++i) {
    // Runs for i = 0, 997 and so on up to 29910. The guests take clients 3, 4 and 5 in turn, each
    // new name replacing the one before in that slot.
    if (i % 997 == 0) {
      demo.Commands({"cs " + std::to_string(547 + i % 3) + " \"n\\Guest" + std::to_string(i) + "\"",
                     Scores({{0, i / 100}, {2, i / 200}})},
                    1000 + 50 * i);
    } else {
      demo.Snapshot(1000 + 50 * i);
    }
  }
  const std::string whole = demo.Bytes();
  // Takes off the 8 bytes of the end marker and 12 more, so the last message is incomplete and the
  // file ends without a marker.
  const std::string cut = whole.substr(0, whole.size() - 20);
  test::ScratchFolder dir;
  for (const std::string& bytes : {whole, cut}) {
    const DemoInfo from_bytes = ScanProtocolDemoBytes(bytes, 68);
    const DemoInfo from_file = ScanDemo(dir.Write("pieces.dm_68", bytes));
    EXPECT_EQ(from_file.server_info, from_bytes.server_info);
    EXPECT_EQ(from_file.player_strings, from_bytes.player_strings);
    EXPECT_EQ(from_file.player_clients, from_bytes.player_clients);
    EXPECT_EQ(from_file.client_scores, from_bytes.client_scores);
    EXPECT_EQ(from_file.score_lines, from_bytes.score_lines);
    EXPECT_EQ(from_file.length_ms, from_bytes.length_ms);
  }
  // The last pass of the loop left the shortened bytes under this name, so the whole demo has to
  // be written again.
  const DemoInfo info = ScanDemo(dir.Write("pieces.dm_68", whole));
  EXPECT_EQ(info.length_ms, 50 * 29999);
  // The last change is at i = 29910: 29910 / 100 is 299 and 29910 / 200 is 149. The guests' last
  // names came at 29910, 27916 and 28913 for clients 3, 4 and 5; no score line lists them, so they
  // follow in client order without a number.
  EXPECT_THAT(RowTexts(BuildRoster(info)), ElementsAre("Anna ^1(299)", "Bert ^1(149)", "Guest29910", "Guest27916",
                                                       "Guest28913"));
}

TEST(ScanDemo, TheExtensionChoosesTheFormat) {
  const std::string modern = Opening({{0, "n\\Anna"}}).Bytes();
  test::ScratchFolder dir;
  // The capital letters check that the extension is recognised in any case.
  const DemoInfo as_modern = ScanDemo(dir.Write("a.DM_67", modern));
  EXPECT_EQ(as_modern.protocol, 67);
  EXPECT_THAT(as_modern.player_strings, ElementsAre("Anna"));
  // The same bytes under ".dm3" go to the other format's reader: protocol 0 and no players,
  // without a second try as a later protocol.
  const DemoInfo as_dm3 = ScanDemo(dir.Write("a.dm3", modern));
  EXPECT_EQ(as_dm3.protocol, 0);
  EXPECT_THAT(as_dm3.player_strings, IsEmpty());
}

}  // namespace
}  // namespace kv
