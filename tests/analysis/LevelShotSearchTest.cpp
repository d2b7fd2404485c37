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

TEST(PropertiesText, GameTypes) {
  const std::pair<const char*, const char*> cases[] = {
      {"0", "Free for All"}, {"1", "Tournament"}, {"2", "Singleplayer"},
      {"3", "Team Deathmatch"}, {"4", "Capture the Flag"}, {"5", "5"},
      {"-1", "-1"}, {"", ""}, {"x", "x"}, {"03", "Team Deathmatch"}};
  for (const auto& [value, text] : cases) EXPECT_EQ(GameTypeText(value), text) << value;
}

}  // namespace
}  // namespace kv
