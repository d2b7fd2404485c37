// Quake Live demos (protocols 73, 90 and 91): the full scan, the score
// command of each game type, UTF-8 texts and the properties' texts.
#include <clocale>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "analysis/ColourText.h"
#include "analysis/InfoText.h"
#include "analysis/PlayerFacts.h"
#include "analysis/PropertiesText.h"
#include "analysis/ProtocolScan.h"
#include "analysis/Roster.h"
#include "analysis/Utf8Text.h"
#include "tests/analysis/ProtocolDemoWriter.h"

namespace kv {
namespace {

using ::testing::ElementsAre;
using test::ProtocolDemoWriter;

constexpr int kFirstPlayer = 529;  // Quake Live's configstring of client 0
constexpr int kIntermission = 14;

std::vector<std::string> RowTexts(const Roster& roster) {
  std::vector<std::string> texts;
  for (const RosterRow& row : roster.rows) texts.push_back(row.text);
  return texts;
}

// A game state shaped as Quake Live records it: the server info names the
// game only by its base folder's version text; players from configstring 529.
ProtocolDemoWriter Opening(const std::vector<std::pair<int, std::string>>& players, int game_type = 1) {
  std::vector<std::pair<int, std::string>> strings = {
      {0, "\\g_compmode\\1\\sv_hostname\\host\\g_gametype\\" + std::to_string(game_type) +
              "\\mapname\\hektik\\version\\QuakeLive"},
      {1, "\\sv_serverid\\893001"},
      {3, "hektik"},
      {12, "baseqz"},
      {kIntermission, "0"},
  };
  for (const auto& [client, text] : players) strings.emplace_back(kFirstPlayer + client, text);
  ProtocolDemoWriter demo;
  demo.GameState(strings);
  return demo;
}

// `count` zeros joined by blanks, each after a blank.
std::string Zeros(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += " 0";
  return text;
}

// The plain "scores" of the early releases: count, two team scores, then 18
// fields per client, its number and its score first.
std::string PlainScores(const std::vector<std::pair<int, int>>& clients) {
  std::string line = "scores " + std::to_string(clients.size()) + " 0 0";
  for (const auto& [client, score] : clients) line += " " + std::to_string(client) + " " + std::to_string(score) + Zeros(16);
  return line;
}

TEST(ScanQuakeLiveDemo, DuelOfEachProtocolWithFinalScoresAndLength) {
  for (const int protocol : {73, 90, 91}) {
    SCOPED_TRACE(protocol);
    ProtocolDemoWriter demo = Opening({{0, "n\\mejtisson\\t\\0\\model\\sarge/default\\cn\\\\xcn\\"},
                                       {1, "n\\^4Terifire^7\\t\\0\\model\\visor/red\\cn\\345"}});
    demo.Commands({PlainScores({{1, 3}, {0, 2}})}, 994850);
    demo.Commands({"cs 14 \"1\"", PlainScores({{1, 24}, {0, 19}})}, 1608825);
    demo.Commands({PlainScores({{1, 30}, {0, 30}})});  // after the final one: not read
    const DemoInfo info = ScanProtocolDemoBytes(demo.Bytes(), protocol);

    EXPECT_EQ(info.protocol, protocol);
    EXPECT_EQ(ServerInfoValue(info, "mapname"), "hektik");
    EXPECT_EQ(ServerInfoValue(info, "sv_serverid"), "893001");
    EXPECT_EQ(info.real_map_name, "hektik");
    EXPECT_THAT(info.player_clients, ElementsAre(0, 1));
    EXPECT_EQ(info.length_ms, 613975);
    EXPECT_EQ(RecordedLengthText(info), "00:10:14");
    EXPECT_THAT(RowTexts(BuildRoster(info)), ElementsAre("^4Terifire^7 ^1(24)", "mejtisson ^1(19)"));

    EXPECT_TRUE(IsQuakeLiveDemo(info));
    EXPECT_EQ(GameNameText(info), "Quake Live");
    EXPECT_EQ(GameTypeText(ModGameName(info.server_info), ServerInfoValue(info, "g_gametype"), IsQuakeLiveDemo(info)), "Duel");
  }
}

TEST(ScanQuakeLiveDemo, ConfigstringsOfQuakeIIIPlacesMeanNothingHere) {
  // Client 0 of Quake III (configstring 544) is client 15 of Quake Live, and
  // configstring 22 is no intermission flag: the later scores still count.
  ProtocolDemoWriter demo = Opening({});
  demo.Commands({"cs 544 \"n\\Late\\t\\0\"", "cs 22 \"1\"", PlainScores({{15, 1}})});
  demo.Commands({PlainScores({{15, 4}})});
  const DemoInfo info = ScanProtocolDemoBytes(demo.Bytes(), 90);
  EXPECT_THAT(info.player_clients, ElementsAre(15));
  EXPECT_THAT(RowTexts(BuildRoster(info)), ElementsAre("Late ^1(4)"));
}

// Each game type's score command, as its release writes it, read through the
// whole scan: clients 3 (score 12) and 5 (score -2).
TEST(ScanQuakeLiveDemo, ScoreCommandOfEachGameType) {
  // A group: the client number, the fields before the score, the score, then
  // zeros up to `size` fields.
  const auto group = [](int client, const std::string& before, int score, int size) {
    const int before_count = static_cast<int>(std::count(before.begin(), before.end(), ' '));
    return " " + std::to_string(client) + before + " " + std::to_string(score) + Zeros(size - 2 - before_count);
  };
  const auto groups = [&](const std::string& before_red, const std::string& before_blue, int size) {
    return group(3, before_red, 12, size) + group(5, before_blue, -2, size);
  };
  const struct {
    const char* what;
    int protocol;
    std::string command;
  } cases[] = {
      {"plain scores", 73, "scores 2 0 0" + groups("", "", 18)},
      {"free for all", 91, "scores_ffa 2 0 0" + groups("", "", 12)},
      {"duel", 90, "scores_duel 2" + groups("", "", 91)},
      {"red rover", 90, "scores_rr 2 5 4" + groups("", "", 19)},
      {"red rover", 91, "scores_rr 2 5 4" + groups("", "", 18)},
      // Team games: the team, and before protocol 91 a subscriber flag, come
      // before the score.
      {"clan arena", 90, "scores_ca 2 7 3" + groups(" 1 0", " 2 1", 17)},
      {"clan arena", 91, "scores_ca 2 7 3" + groups(" 1", " 2", 16)},
      {"team deathmatch", 90, "scores_tdm" + Zeros(28) + " 2 40 31" + groups(" 1 0", " 2 0", 16)},
      {"team deathmatch without team scores", 73, "scores_tdm" + Zeros(28) + " 2" + groups(" 1 0", " 2 0", 16)},
      {"team deathmatch", 91, "scores_tdm" + Zeros(28) + " 2 40 31" + groups(" 1", " 2", 15)},
      {"freeze tag", 91, "scores_ft" + Zeros(28) + " 2 6 5" + groups(" 1", " 2", 17)},
      {"capture the flag", 90, "scores_ctf" + Zeros(34) + " 2 3 1" + groups(" 1 0", " 2 0", 19)},
      {"capture the flag", 91, "scores_ctf" + Zeros(34) + " 2 3 1" + groups(" 1", " 2", 17)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.what) + " " + std::to_string(c.protocol));
    ProtocolDemoWriter demo = Opening({{3, "n\\Red\\t\\1"}, {5, "n\\Blue\\t\\2"}});
    demo.Commands({c.command});
    EXPECT_THAT(RowTexts(BuildRoster(ScanProtocolDemoBytes(demo.Bytes(), c.protocol))),
                ElementsAre("Red ^1(12)", "Blue ^1(-2)"));
  }
}

TEST(ScanQuakeLiveDemo, LinesWithoutPlayerScoresLeaveTheLastOneThatHasThem) {
  const std::string ctf = "scores_ctf" + Zeros(34) + " 1 3 1 4 1 9" + Zeros(14);
  const struct {
    const char* what;
    std::string later;
  } cases[] = {
      {"attack & defend's team scores", "scores_ad" + Zeros(22)},
      {"an unknown score command", "scores_race 1 4 7"},
  };
  for (const auto& c : cases) {
    ProtocolDemoWriter demo = Opening({{4, "n\\Ann\\t\\1"}}, 11);
    demo.Commands({ctf, c.later});
    const DemoInfo info = ScanProtocolDemoBytes(demo.Bytes(), 91);
    EXPECT_THAT(RowTexts(BuildRoster(info)), ElementsAre("Ann ^1(9)")) << c.what;
  }
  // A line the game cut short fits no group size: no scores rather than wrong ones.
  ProtocolDemoWriter cut = Opening({{4, "n\\Ann\\t\\1"}});
  cut.Commands({"scores_duel 2 4 9" + Zeros(89) + " 1 2"});
  EXPECT_THAT(RowTexts(BuildRoster(ScanProtocolDemoBytes(cut.Bytes(), 91))), ElementsAre("Ann"));
}

// Sets LC_CTYPE for one test and puts the old one back.
class CharacterLocale {
 public:
  explicit CharacterLocale(const char* name) : old_(std::setlocale(LC_CTYPE, nullptr)) {
    available_ = std::setlocale(LC_CTYPE, name) != nullptr;
  }
  ~CharacterLocale() { std::setlocale(LC_CTYPE, old_.c_str()); }
  bool Available() const { return available_; }

 private:
  std::string old_;
  bool available_ = false;
};

TEST(ScanQuakeLiveDemo, ProtocolNinetyOneKeepsUtf8NamesInTheLocaleText) {
  const std::string name = "J\xC3\xBCrgen \xE2\x98\x85";  // "Jürgen ★"
  ProtocolDemoWriter demo = Opening({{0, "n\\" + name + "\\t\\0"}});
  demo.Commands({"cs 3 \"Caf\xC3\xA9\""});
  const std::string bytes = demo.Bytes();
  {
    const CharacterLocale utf8("C.UTF-8");
    ASSERT_TRUE(utf8.Available());
    const DemoInfo info = ScanProtocolDemoBytes(bytes, 91);
    EXPECT_THAT(info.player_strings, ElementsAre(name + "\\t\\0"));
    EXPECT_EQ(info.real_map_name, "Caf\xC3\xA9");
    // The older protocols' engines read every byte above 127 as ".".
    EXPECT_THAT(ScanProtocolDemoBytes(bytes, 90).player_strings, ElementsAre("J..rgen ...\\t\\0"));
  }
  const CharacterLocale ascii("C");
  EXPECT_THAT(ScanProtocolDemoBytes(bytes, 91).player_strings, ElementsAre("J?rgen ?\\t\\0"));
}

TEST(Utf8ToLocal, MalformedSequencesBecomeOneMarkPerByte) {
  const CharacterLocale utf8("C.UTF-8");
  ASSERT_TRUE(utf8.Available());
  const struct {
    std::string text;
    std::string local;
  } cases[] = {
      {"plain ^1text", "plain ^1text"},
      {"\xC3\xA9\xF0\x9F\x98\x80", "\xC3\xA9\xF0\x9F\x98\x80"},  // two and four bytes
      {"a\x80" "b", "a?b"},                                      // stray continuation byte
      {"a\xC3", "a?"},                                           // cut short at the end
      {"\xC0\xAF", "??"},                                        // overlong "/"
      {"\xED\xA0\x80", "???"},                                   // a surrogate
      {"\xF4\x90\x80\x80", "????"},                              // past U+10FFFF
      {"\xE2\x98" "x", "??x"},                                   // cut short by an ASCII byte
  };
  for (const auto& c : cases) EXPECT_EQ(Utf8ToLocal(c.text), c.local) << c.text;
}

// Records what the colour-coded drawing draws.
class RecordingSurface : public TextSurface {
 public:
  int TextWidth(std::string_view text) override { return static_cast<int>(text.size()); }
  void DrawText(int, int, std::string_view text, Rgb colour) override { drawn.emplace_back(text, colour); }
  std::vector<std::pair<std::string, Rgb>> drawn;
};

TEST(DrawColourCodedText, AMultibyteCharacterOfTheLocaleIsDrawnWhole) {
  const CharacterLocale utf8("C.UTF-8");
  ASSERT_TRUE(utf8.Available());
  RecordingSurface surface;
  DrawColourCodedText(surface, {0, 0, 1000, 16}, "^1\xC3\xBC" "a", 0);
  constexpr Rgb kRed{255, 0, 0};
  EXPECT_THAT(surface.drawn, ElementsAre(std::pair<std::string, Rgb>{"\xC3\xBC", kRed},
                                         std::pair<std::string, Rgb>{"a", kRed}));
}

TEST(GameTypeText, QuakeLiveNamesItsOwnGameTypes) {
  const std::vector<std::string> names = {
      "Free for All", "Duel",       "Race",       "Team Deathmatch", "Clan Arena",
      "Capture the Flag", "One Flag CTF", "Overload", "Harvester", "Freeze Tag",
      "Domination", "Attack & Defend", "Red Rover"};
  for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(GameTypeText("", std::to_string(i), true), names[i]);
  EXPECT_EQ(GameTypeText("", "13", true), "13");
  EXPECT_EQ(GameTypeText("", "-1", true), "-1");
  EXPECT_EQ(GameTypeText("", "4", false), "Capture the Flag");  // Quake III's numbering
}

TEST(PlayerTeamText, QuakeLiveTeamGamesShowTheTeam) {
  PlayerInf blue;
  blue.team = 2;
  for (const char* game : {"Clan Arena", "Freeze Tag", "Attack & Defend", "Red Rover", "One Flag CTF",
                           // the mods' team modes
                           "2v2", "CTF Elimination", "ClanBase TDM", "Capture Strike"}) {
    EXPECT_EQ(PlayerTeamText(blue, game).text, "BLUE") << game;
  }
  EXPECT_EQ(PlayerTeamText(blue, "Duel").text, "N/A");
  EXPECT_EQ(PlayerTeamText(blue, "Last Man Standing").text, "N/A");
}

}  // namespace
}  // namespace kv
