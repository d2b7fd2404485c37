#include "analysis/LevelShotSearch.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "analysis/PropertiesText.h"

namespace kv {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(IsStandardMap, ThirtyNamesLetterCaseIncluded) {
  for (const char* name : {"q3dm0", "q3dm17", "q3dm19", "q3tourney1", "q3tourney6", "q3ctf1", "q3ctf4"})
    EXPECT_TRUE(IsStandardMap(name)) << name;
  for (const char* name : {"Q3DM17", "q3dm20", "q3dm01", "q3tourney0", "q3tourney7", "q3ctf5",
                           "q3dm", "q3dm17x", "", "-1"})
    EXPECT_FALSE(IsStandardMap(name)) << name;
}

DemoInfo WithPaks(const std::string& paks) {
  DemoInfo info;
  info.server_info = "\\gamename\\baseq3\\sv_referencedPakNames\\" + paks + "\\";
  return info;
}

TEST(LevelShotArchives, ThreeBranches) {
  const std::string game = "/g";
  const std::string pak0 = "/g/baseq3/pak0.pk3";
  // A standard map: pak0 only, whatever the referenced paks say.
  EXPECT_THAT(LevelShotArchives("q3dm17", WithPaks("baseq3/q3dm17 baseq3/x"), game, pak0),
              ElementsAre(pak0));
  // Capitals make it a custom map.
  EXPECT_THAT(LevelShotArchives("Q3DM17", DemoInfo{}, game, pak0), IsEmpty());
  // The map's own pak named anywhere: that archive alone.
  EXPECT_THAT(LevelShotArchives("ztn", WithPaks("baseq3/pak0 xbaseq3/ztnx baseq3/other"), game, pak0),
              ElementsAre("/g/baseq3/ztn.pk3"));
  // Otherwise last to second, the first never, pak0 skipped.
  EXPECT_THAT(LevelShotArchives("ztn", WithPaks("first/a baseq3/pak0 mod/b  baseq3/c"), game, pak0),
              ElementsAre("/g/baseq3/c.pk3", "/g/mod/b.pk3"));
  EXPECT_THAT(LevelShotArchives("ztn", DemoInfo{}, game, pak0), IsEmpty());
  EXPECT_THAT(LevelShotArchives("ztn", WithPaks("only/one"), game, pak0), IsEmpty());
}

TEST(LevelShotArchives, OpenArenaDemosNameTheirOwnBaseFolder) {
  const std::string pak0 = "/g/baseoa/pak0.pk3";
  EXPECT_THAT(LevelShotArchives("ztn", WithPaks("baseoa/pak0 baseoa/ztn"), "/g", pak0, "baseoa"),
              ElementsAre("/g/baseoa/ztn.pk3"));
  EXPECT_THAT(LevelShotArchives("ztn", WithPaks("first baseoa/pak0 baseoa/maps"), "/g", pak0, "baseoa"),
              ElementsAre("/g/baseoa/maps.pk3"));
}

TEST(LevelShotArchives, NamesFromTheDemoStayInsideTheGameFolder) {
  EXPECT_THAT(LevelShotArchives("ztn", WithPaks("a ../../etc/x baseq3/../../y /abs b/..x/c"), "/g", "p"),
              ElementsAre("/g/b/..x/c.pk3"));
  EXPECT_THAT(LevelShotArchives("../../x", WithPaks("baseq3/../../x"), "/g", "p"), IsEmpty());
}

TEST(LevelShotMember, BackslashPath) {
  EXPECT_EQ(LevelShotMember("q3dm17"), "levelshots\\q3dm17.jpg");
}

TEST(PropertiesText, MusicNameAndLabel) {
  struct Case {
    const char* music;
    const char* member;
    const char* label;
  };
  const Case cases[] = {
      {"music/fla22k02.wav", "music\\fla22k02.wav", "fla22k02.wav"},
      {"music/a.wav music/b.wav", "music\\a.wav", "a.wav"},
      {"sound/music/x.wav", "sound\\music\\x.wav", "music\\x.wav"},
      {"plain.wav", "plain.wav", "plain.wav"},
      {"", "", ""},
      {" lead.wav", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MusicMemberName(c.music), c.member) << c.music;
    EXPECT_EQ(MusicLabelText(MusicMemberName(c.music)), c.label) << c.music;
  }
  EXPECT_EQ(MusicLabelText("d\\" + std::string(150, 'x')), std::string(100, 'x'));
}

TEST(PropertiesText, GameTypesAreNamedByTheGameThatRecorded) {
  struct Case {
    const char* game_name;
    const char* value;
    const char* text;
  };
  const Case cases[] = {
      // The base game: its five names, any other value as it stands.
      {"baseq3", "0", "Free for All"},
      {"baseq3", "1", "Tournament"},
      {"baseq3", "2", "Singleplayer"},
      {"baseq3", "3", "Team Deathmatch"},
      {"baseq3", "4", "Capture the Flag"},
      {"baseq3", "03", "Team Deathmatch"},
      {"baseq3", "5", "5"},
      {"baseq3", "8", "8"},
      {"baseq3", "-1", "-1"},
      {"baseq3", "", ""},
      {"baseq3", "x", "x"},
      {"-1", "1", "Tournament"},  // no game name
      // OpenArena: Team Arena's types and its own.
      {"baseoa", "1", "Tournament"},
      {"baseoa", "5", "One Flag CTF"},
      {"baseoa", "7", "Harvester"},
      {"baseoa", "8", "Elimination"},
      {"baseoa", "9", "CTF Elimination"},
      {"baseoa", "10", "Last Man Standing"},
      {"baseoa", "11", "Double Domination"},
      {"baseoa", "12", "Domination"},
      {"baseoa", "13", "13"},
      // CPMA: its duel and its own modes; a missing value is not its Hoonymode.
      {"cpma", "1", "Duel"},
      {"cpma", "4", "Capture the Flag"},
      {"cpma", "5", "Clan Arena"},
      {"cpma", "6", "Freeze Tag"},
      {"cpma", "7", "Capture Strike"},
      {"cpma", "8", "Not Team Fortress"},
      {"cpma", "9", "2v2"},
      {"cpma", "10", "10"},
      {"cpma", "-1", "-1"},
      {"CPMA2", "9", "9"},  // only CPMA's own name
      // OSP, by any game name that holds it: ClanBase TDM in place of single player.
      {"osp", "2", "ClanBase TDM"},
      {"OSP Tourney DM", "2", "ClanBase TDM"},
      {"osp", "1", "Tournament"},
      {"osp", "9", "9"},
      // A mod's numbers belong to that mod only.
      {"baseq3", "9", "9"},
  };
  for (const Case& c : cases) EXPECT_EQ(GameTypeText(c.game_name, c.value), c.text) << c.game_name << " " << c.value;
}

TEST(PropertiesText, ModGameNameIsTheLastGameNameOfTheServerInfo) {
  const std::pair<const char*, const char*> cases[] = {
      {"\\gamename\\Quake3Arena\\g_gametype\\9\\gamename\\cpma\\gameversion\\1.48", "cpma"},
      {"\\g_gametype\\1\\gamename\\osp", "osp"},
      // Only the whole key counts: the engine's com_gamename coming last is not the mod.
      {"\\gamename\\cpma\\com_gamename\\Quake3Arena", "cpma"},
      {"\\gamename\\\\x\\1", ""},
      {"\\sv_hostname\\x", "-1"},
      {"", "-1"},
  };
  for (const auto& [info, name] : cases) EXPECT_EQ(ModGameName(info), name) << info;

  // The properties name the game the same way.
  DemoInfo demo;
  demo.server_info = cases[0].first;
  EXPECT_EQ(GameNameText(demo), "cpma");
}

}  // namespace
}  // namespace kv
