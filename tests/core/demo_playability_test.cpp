// Which demos the current game's engine can play, and which play lists it
// can hold, judged before anything is written.

#include "core/DemoPlayability.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/core/ScratchFolder.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

TEST(EngineRules, EachInstallKindPlaysTheFormatsOfItsEngine) {
  struct Case {
    const char* engine;
    const char* base_folder;
    EngineKind kind;
    std::vector<int> formats;
  };
  // The names overlap: ioquake3 and quake3e both contain quake3, yet each must get its own kind,
  // and endings such as .x86_64 must not matter. Format 71 is missing only from the Quake3 rows.
  const Case cases[] = {
      {"/usr/games/openarena", "baseoa", EngineKind::OpenArena, {66, 67, 71}},
      {"/opt/oa/openarena.x86_64", "baseoa", EngineKind::OpenArena, {66, 67, 71}},
      {"/usr/lib/ioquake3/ioquake3", "baseq3", EngineKind::IoQuake3, {66, 67, 68, 71}},
      {"/opt/ioquake3/ioquake3.x86_64", "baseq3", EngineKind::IoQuake3, {66, 67, 68, 71}},
      {"/opt/quake3e/quake3e.x64", "baseq3", EngineKind::Quake3e, {66, 67, 68, 71}},
      {"/usr/local/games/quake3/quake3.x86", "baseq3", EngineKind::Quake3, {66, 67, 68}},
      {"/usr/local/games/quake3/quake3", "baseq3", EngineKind::Quake3, {66, 67, 68}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.engine);
    Settings settings;
    settings.game_engine = c.engine;
    settings.base_folder = c.base_folder;
    const EngineRules rules = EngineRulesOf(settings);
    EXPECT_EQ(rules.kind, c.kind);
    EXPECT_EQ(rules.demo_formats, c.formats);
  }
  // Quake III Arena 1.32 holds half the variables and an eighth of the
  // command buffer of ioquake3.
  EXPECT_LT(RulesOfKind(EngineKind::Quake3).max_demos, 1024 - 600);
  // The byte limits lie strictly below the buffer sizes, 16 KiB here and eight times that, 128
  // KiB, for ioquake3.
  EXPECT_LT(RulesOfKind(EngineKind::Quake3).max_launch_file_bytes, 16 * 1024);
  EXPECT_LT(RulesOfKind(EngineKind::IoQuake3).max_demos, 2048 - 700);
  EXPECT_LT(RulesOfKind(EngineKind::IoQuake3).max_launch_file_bytes, 128 * 1024);
}

TEST(EngineRules, TheSettingNamesTheFormatsInsteadOfTheTable) {
  Settings settings;
  settings.game_engine = "/usr/games/openarena";
  settings.base_folder = "baseoa";
  // Blanks and commas separate alike, also in runs. One bad word discards the whole setting: "66
  // sixty" does not give 66 alone, and a 0 spoils "0 66" in the same way.
  const std::pair<const char*, std::vector<int>> cases[] = {
      {"3 48,66  67,68", {3, 48, 66, 67, 68}},
      {"", {66, 67, 71}},        // unset: the table's row
      {"66 sixty", {66, 67, 71}},  // not a list of numbers: the table's row
      {" , ", {66, 67, 71}},
      {"0 66", {66, 67, 71}},
  };
  for (const auto& [text, formats] : cases) {
    SCOPED_TRACE(text);
    settings.demo_protocols = text;
    EXPECT_EQ(EngineRulesOf(settings).demo_formats, formats);
  }
}

// An OpenArena installation as Debian's package lays it out, its home folder
// and its demos in both demo folders.
class DemoPlayabilityTest : public ::testing::Test {
 protected:
  // The folders are real, but no file is made at the engine's path, so the engine has to be
  // recognised from the settings alone.
  DemoPlayabilityTest() {
    fs::create_directories(scratch / "game/baseoa/demos");
    fs::create_directories(scratch / "home/.openarena/baseoa/demos");
    settings.q3a_dir = scratch / "game";
    settings.game_engine = scratch / "openarena";
    settings.base_folder = "baseoa";
    settings.home_dir = scratch / "home/.openarena";
    settings.demos_dir = HomeDemos();
  }
  std::string HomeDemos() const { return scratch / "home/.openarena/baseoa/demos"; }
  std::string BaseDemos() const { return scratch / "game/baseoa/demos"; }
  // Creates the files in the current demos_dir, so a test must set that first, to an existing
  // folder inside scratch. The names include their extension.
  std::vector<DemoEntry> Demos(const std::vector<std::string>& names) const {
    std::vector<DemoEntry> entries;
    for (const std::string& name : names) {
      // Write wants a path relative to scratch, so its path and the following slash are cut off:
      // /tmp/x/game/baseoa/demos with scratch at /tmp/x leaves game/baseoa/demos.
      scratch.Write(settings.demos_dir.substr(scratch.path().size() + 1) + "/" + name, "demo");
      entries.push_back({name, "oasago2", "00:00:10"});
    }
    return entries;
  }

  test::ScratchFolder scratch;
  Settings settings;
};

TEST_F(DemoPlayabilityTest, ADemoOfAFormatTheEngineDoesNotPlayIsNamedWithTheReason) {
  const PlayTarget target = PlayTargetOf(settings);
  // nullopt means playable. The next check shows that the letter case of the extension does not
  // count.
  EXPECT_EQ(WhyUnplayable({"duel.dm_71", "", ""}, target), std::nullopt);
  EXPECT_EQ(WhyUnplayable({"old.DM_66", "", ""}, target), std::nullopt);
  // A name with no extension, like "first", is taken as a .dm3 demo.
  const std::pair<const char*, const char*> refused[] = {
      {"duel.dm_68", "it is a .dm_68 demo"},
      {"first", "it is a .dm3 demo"},
      {"team.dm_48", "it is a .dm_48 demo"},
  };
  for (const auto& [name, reason] : refused) {
    SCOPED_TRACE(name);
    const auto why = WhyUnplayable({name, "", ""}, target);
    // Ends the test here when no reason came back, since the checks below dereference why.
    ASSERT_TRUE(why);
    EXPECT_NE(why->find("\"" + std::string(name) + "\""), std::string::npos) << *why;
    EXPECT_NE(why->find(reason), std::string::npos) << *why;
    EXPECT_NE(why->find("(OpenArena) plays only .dm_66, .dm_67 and .dm_71 demos"), std::string::npos) << *why;
  }

  // The whole list is refused for it, before its files are looked at.
  const auto refusal = PlayListRefusal(Demos({"a.dm_71", "duel.dm_68", "gone.dm_71"}), settings);
  ASSERT_TRUE(refusal);
  EXPECT_NE(refusal->find("\"duel.dm_68\""), std::string::npos) << *refusal;
  // Formats 71 and 67 may be mixed in one list, as the engine plays both.
  EXPECT_EQ(PlayListRefusal(Demos({"a.dm_71", "b.dm_67"}), settings), std::nullopt);
}

TEST_F(DemoPlayabilityTest, DemosOutsideTheEnginesDemoFoldersAreRefusedNamingTheFoldersItReads) {
  // The trailing slash and the "/./" are other spellings of the same two folders, so comparing the
  // paths as plain text would refuse them wrongly.
  for (const std::string& dir : {HomeDemos(), HomeDemos() + "/", BaseDemos(), scratch / "game/./baseoa/demos"}) {
    settings.demos_dir = dir;
    EXPECT_EQ(PlayListRefusal(Demos({"a.dm_71"}), settings), std::nullopt) << dir;
  }
  // Reached through a link, the folder is still the engine's.
  fs::create_symlink(BaseDemos(), scratch / "link");
  settings.demos_dir = scratch / "link";
  EXPECT_EQ(PlayListRefusal(Demos({"a.dm_71"}), settings), std::nullopt);

  fs::create_directories(scratch / "elsewhere");
  settings.demos_dir = scratch / "elsewhere";
  const auto refusal = PlayListRefusal(Demos({"a.dm_71"}), settings);
  ASSERT_TRUE(refusal);
  // The slash operator binds tighter than the plus, so the folder path is complete before it is
  // appended to the message.
  EXPECT_NE(refusal->find("\"a.dm_71\" cannot be played: it is in " + scratch / "elsewhere"), std::string::npos)
      << *refusal;
  // Both readable folders are named, the home one first.
  EXPECT_NE(refusal->find("plays demos only from " + HomeDemos() + " and " + BaseDemos()), std::string::npos)
      << *refusal;
}

TEST_F(DemoPlayabilityTest, NamesTheConsoleWouldSplitAreRefusedAsUnplayable) {
  // The two bytes are a UTF-8 "ü". The literal is broken after them because the "e" that follows
  // is a hex digit and would otherwise be read as part of the \xBC escape.
  const auto why = WhyUnplayable({"d\xC3\xBC" "el.dm_71", "", ""}, PlayTargetOf(settings));
  ASSERT_TRUE(why);
  EXPECT_NE(why->find("0x80 or above"), std::string::npos) << *why;
}

TEST_F(DemoPlayabilityTest, ListsBeyondTheEnginesLimitsAreRefusedSayingTheLimit) {
  const EngineRules rules = RulesOfKind(EngineKind::OpenArena);
  // One demo repeated up to the limit: entries are counted, not distinct files, so a single file
  // on disk is enough. Exactly max_demos must still pass.
  std::vector<DemoEntry> list(rules.max_demos, DemoEntry{"a.dm_71", "", ""});
  Demos({"a.dm_71"});
  EXPECT_EQ(PlayListRefusal(list, settings), std::nullopt);

  // One entry over the limit, and the message has to give both the actual count and the maximum.
  list.push_back(list.back());
  auto refusal = PlayListRefusal(list, settings);
  ASSERT_TRUE(refusal);
  EXPECT_NE(refusal->find("holds " + std::to_string(rules.max_demos + 1) + " demos"), std::string::npos) << *refusal;
  EXPECT_NE(refusal->find("at most " + std::to_string(rules.max_demos) + " demos"), std::string::npos) << *refusal;

  // Fewer demos with long names fill the command buffer first.
  const std::string long_name = std::string(200, 'n') + ".dm_71";
  Demos({long_name});
  // Back to exactly max_demos entries, which passed above, so only the size can cause the refusal
  // now. Each name is 206 characters long, 200 plus the six of ".dm_71".
  list.assign(rules.max_demos, DemoEntry{long_name, "", ""});
  refusal = PlayListRefusal(list, settings);
  ASSERT_TRUE(refusal);
  EXPECT_NE(refusal->find("at most " + std::to_string(rules.max_launch_file_bytes) + " bytes"), std::string::npos)
      << *refusal;
}

}  // namespace
}  // namespace kv
