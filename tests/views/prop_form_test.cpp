/*
 * Builds demo files and archives for a test, fills the properties dialog from them and checks what
 * its labels, player list, pictures and buttons show. Archives are added before the call to Fill,
 * since the fill itself looks up the level shot and the music in them. Results are read by label
 * name through Label() or from the dialog's own members, while side effects such as moves and
 * music plays collect in host_. That record outlives a single fill, so the loops that check it
 * clear it first.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <QFontMetrics>
#include <QTest>

#include "analysis/InfoText.h"
#include "tests/analysis/ProtocolDemoWriter.h"
#include "tests/views/PropertiesFixture.h"
#include "views/Pictures.h"

namespace kv::test {
namespace {

// A whole match: server and system info, music, long name, players and the
// final scores after the intermission.
std::string FullMatch() {
  // The two leading music names, the score line and the client order matter to the expectations.
  // After the first three numbers the scores come in groups of six: "1 12 0 0 0 0" gives client 1
  // the score 12 and "0 5 0 0 0 0" gives client 0 the score 5. The third player has no group.
  return DemoBuilder()
      .Filler()
      .String(ServerInfo("\\sv_referencedPakNames\\baseq3/pak0"))
      .SystemInfo("\\sv_serverid\\4711\\sv_cheats\\0")
      .Music("music/fla22k02.wav music/other.wav")
      .Message("The Longest Yard")
      .Player("Sarge\\model\\sarge\\skill\\5\\t\\0")
      .Player("^1Kino^7Fan\\model\\visor/gorre\\t\\0")
      .Player("Watcher\\model\\crash\\t\\3")
      .Filler()
      .Intermission()
      .Scores("3 7 0 1 12 0 0 0 0 0 5 0 0 0 0")
      .Bytes();
}

TEST_F(PropertiesTest, FillShowsTheDemoItsMatchAndItsPlayers) {
  // The archive path matches the pak name in FullMatch, and it holds both the level shot and the
  // first music name, so one fill can find both.
  AddArchive("baseq3/pak0.pk3", {{.name = "levelshots/q3dm17.jpg", .data = NoisyJpeg(640, 480)},
                                 {.name = "music/fla22k02.wav", .data = "RIFF"}});
  TPropForm& dialog = Fill(AddDemo("final duel", "q3dm17", FullMatch()));
  EXPECT_EQ(dialog.windowTitle(), "Properties of final duel");
  EXPECT_EQ(Label("L_Name"), "final duel.dm3");
  EXPECT_EQ(Label("L_Length"), "~00:01:05");  // the list's estimate, marked
  EXPECT_EQ(Label("L_Size"), "0 KB");
  EXPECT_FALSE(Label("L_Time").isEmpty());
  EXPECT_EQ(dialog.L_RealMapName->text(), "The Longest Yard");
  EXPECT_EQ(Label("L_mapname"), "q3dm17.bsp");
  EXPECT_EQ(Label("L_Version"), "Q3 1.32c linux-i386");
  EXPECT_EQ(Label("L_Gametype"), "Free for All");
  EXPECT_EQ(Label("L_Gamename"), "baseq3");
  EXPECT_EQ(Label("L_MapMusic"), "fla22k02.wav");
  EXPECT_EQ(Label("L_Timelimit"), "15");
  EXPECT_EQ(Label("L_Capturelimit"), "N/S");
  EXPECT_EQ(Label("L_sv_hostname"), "Kino Arena");
  // The server id and the cheats flag come from the system info string, not from the server info;
  // "sv_cheats\0" shows as NO.
  EXPECT_EQ(Label("L_sv_serverid"), "4711");
  EXPECT_EQ(Label("L_sv_cheats"), "NO");
  EXPECT_EQ(Label("L_sv_pure"), "YES");
  EXPECT_EQ(Label("L_sv_maxPing"), "N/S");
  // Stops the test on a wrong count, because the Row() calls below need three rows.
  ASSERT_EQ(dialog.ListBox1->count(), 3);
  // Rows follow the score, not the order in which clients joined: client 1 with 12 stands above
  // client 0 with 5, and the player without a score comes last.
  EXPECT_EQ(dialog.ListBox1->Row(0).text, "^1Kino^7Fan ^1(12)");
  EXPECT_EQ(dialog.ListBox1->Row(1).text, "Sarge ^1(5)");
  EXPECT_EQ(dialog.ListBox1->Row(1).icon_index, 4);
  EXPECT_EQ(dialog.ListBox1->Row(2).icon_index, 5);
  EXPECT_EQ(dialog.LevelShotSize(), QSize(640, 480));
  EXPECT_EQ(host_.audio.plays, 1);
  // Button3 applies an edited description. Filling the dialog must not count as an edit, so it
  // stays disabled.
  EXPECT_FALSE(dialog.Button3->isEnabled());
  EXPECT_FALSE(host_.auto_drag);
  EXPECT_FALSE(dialog.Filling());
  dialog.ListBox1->grab();  // draws every row
}

TEST_F(PropertiesTest, ServerValuesThroughTheirFormatters) {
  struct Case {
    const char* info;
    const char* label;
    const char* text;
  };
  // The same game type number reads differently per game, and one without a name shows as the bare
  // number. A limit of 0 gives "N/S" but a missing one "N/A", while a missing game type or host
  // name gives "-1". The yes/no value sv_privateClients shows "N/A" for 2.
  const Case cases[] = {
      {"\\gamename\\baseq3\\g_gametype\\5", "L_Gametype", "5"},
      {"\\gamename\\baseq3\\g_gametype\\3", "L_Gametype", "Team Deathmatch"},
      {"\\gamename\\baseq3\\g_gametype\\4", "L_Gametype", "Capture the Flag"},
      {"\\gamename\\baseoa\\g_gametype\\8", "L_Gametype", "Elimination"},
      {"\\gamename\\Quake3Arena\\g_gametype\\9\\gamename\\cpma", "L_Gametype", "2v2"},
      {"\\gamename\\baseq3", "L_Gametype", "-1"},
      {"\\gamename\\baseq3\\timelimit\\0", "L_Timelimit", "N/S"},
      {"\\gamename\\baseq3", "L_Timelimit", "N/A"},
      {"\\gamename\\baseq3\\sv_privateClients\\2", "L_sv_privateClients", "N/A"},
      {"\\gamename\\baseq3\\sv_privateClients\\1", "L_sv_privateClients", "YES"},
      {"\\gamename\\baseq3\\g_maxGameClients\\4", "L_g_MaxGameClients", "4"},
      {"\\gamename\\baseq3", "L_sv_hostname", "-1"},
  };
  for (const Case& c : cases) {
    // The info string goes in as it stands, without ServerInfo(), so no other keys fill the gaps
    // that some rows test.
    Fill(AddDemo("d", "q3dm1", DemoBuilder().String(c.info).Bytes()));
    EXPECT_EQ(Label(c.label), c.text) << c.info;
  }
}

TEST_F(PropertiesTest, DemoThatCannotBeReadShowsEmptyValuesAndSaysSo) {
  // The entry is made by hand instead of through AddDemo, so no file stands behind it.
  TPropForm& dialog = Fill(DemoEntry{"gone", "q3dm17", "00:00:01"});
  EXPECT_EQ(dialog.windowTitle(), "Properties of gone (the demo file cannot be read)");
  EXPECT_EQ(Label("L_Size"), "");
  EXPECT_EQ(Label("L_Gametype"), "-1");
  EXPECT_EQ(Label("L_Fraglimit"), "N/A");
  EXPECT_EQ(dialog.ListBox1->count(), 0);
  // The window title alone reports the failure; no message box may open.
  EXPECT_TRUE(host_.messages.shown.empty());
}

TEST_F(PropertiesTest, MoveButtonCaptionFollowsTheListAndAMoveDisablesIt) {
  const DemoEntry entry = AddDemo("mover");
  struct Case {
    ListKind list;
    const char* caption;
  };
  // The second pass also checks that a new fill gives an enabled button after the move in the
  // first pass disabled it.
  for (const Case c : {Case{ListKind::DemoList, "--> Play List"}, Case{ListKind::PlayList, "Demo List <--"}}) {
    TPropForm& dialog = Fill(entry, c.list);
    EXPECT_EQ(dialog.Button4->text(), c.caption);
    ASSERT_TRUE(dialog.Button4->isEnabled());
    host_.moves.clear();
    QTest::mouseClick(dialog.Button4, Qt::LeftButton);
    EXPECT_FALSE(dialog.Button4->isEnabled());
    ASSERT_EQ(host_.moves.size(), 1u);
    // The move is recorded with the list the demo was shown from, not the one it goes to.
    EXPECT_EQ(host_.moves[0], std::make_pair(c.list, std::string("mover")));
  }
}

// Each archive holds a level shot of its own size, so the size tells which
// archive the shot came from; the default picture means none.
TEST_F(PropertiesTest, LevelShotSearchBranches) {
  const QSize kDefault = DefaultLevelShot().size();
  struct Case {
    const char* map;
    const char* paks;  // sv_referencedPakNames, or nullptr for none
    QSize shown;
  };
  // The two spellings of q3dm17 differ by one pixel in height. No row expects 151, so the
  // capitalised entry must not win even for the map Q3DM17.
  AddArchive("baseq3/pak0.pk3",
             {{.name = "levelshots/q3dm17.jpg", .data = NoisyJpeg(200, 150)},
              {.name = "levelshots/Q3DM17.jpg", .data = NoisyJpeg(200, 151)},
              {.name = "levelshots/ztn.jpg", .data = NoisyJpeg(200, 152)}});
  AddLevelShot("baseq3/ztn.pk3", "ztn", 300, 200);
  AddArchive("baseq3/mods.pk3", {{.name = "levelshots/ztn.jpg", .data = NoisyJpeg(320, 240)},
                                 {.name = "levelshots/mapb.jpg", .data = NoisyJpeg(321, 240)},
                                 {.name = "levelshots/q3dm17.jpg", .data = NoisyJpeg(322, 240)}});
  // This archive lies outside baseq3, so the search of the base folder cannot reach it, and 330
  // shows only where the pak list leads to it.
  AddLevelShot("first.pk3", "mapb", 330, 240);
  AddLevelShot("baseq3/mapb2.pk3", "mapb", 340, 240);
  // Swapping "first" and "baseq3/mods" shows that the last named archive wins, unless one bears
  // the map's name, as baseq3/ztn does. A list of a single name falls through to the base folder:
  // "first" alone gives 321 from mods, not 330, and "baseq3/mods" alone gives 150 from pak0, not
  // 322.
  const Case cases[] = {
      {"q3dm17", "baseq3/mods", {200, 150}},
      {"ztn", "baseq3/pak0 baseq3/ztn baseq3/mods", {300, 200}},
      {"ztn", "first baseq3/mods", {320, 240}},
      {"mapb", "baseq3/mods first", {330, 240}},
      {"mapb", "first baseq3/mods", {321, 240}},
      // Where the named archives give nothing, the base folder's archives are
      // searched last-loaded first (ztn, pak0, mods, mapb2), with names
      // compared without regard to case: mods holds mapb, pak0 "q3dm17".
      {"Q3DM17", nullptr, {200, 150}},
      {"Q3DM17", "first baseq3/pak0", {200, 150}},
      {"mapb", "first", {321, 240}},
      // "baseq3/mapb" occurs inside "baseq3/mapb2": only baseq3/mapb.pk3 is
      // tried, so mapb2's own shot (340) never shows.
      {"mapb", "first baseq3/mapb2 baseq3/mods", {321, 240}},
      {"mapb", nullptr, {321, 240}},
      {"zz", "baseq3/pak0 baseq3/zz baseq3/mods", kDefault},
  };
  for (const Case& c : cases) {
    const std::string info =
        c.paks ? ServerInfo(std::string("\\sv_referencedPakNames\\") + c.paks) : ServerInfo();
    TPropForm& dialog = Fill(AddDemo("shot", c.map, DemoBuilder().String(info).Bytes()));
    EXPECT_EQ(dialog.LevelShotSize(), c.shown) << c.map << " " << (c.paks ? c.paks : "-");
  }
}

// A demo of a later protocol keeps its extension in its name and shows the
// length it recorded (93.2 s), not the estimate of the list.
TEST_F(PropertiesTest, LaterProtocolDemoShowsItsFileNameAndRecordedLength) {
  // Two steps up from KV_TEST_DATA_DIR must land in the tests folder. A trailing slash in that
  // path would use up one of the steps.
  const std::filesystem::path tests = std::filesystem::path(KV_TEST_DATA_DIR).parent_path().parent_path();
  std::ifstream real(tests / "analysis/data/ffa_finished.dm_68", std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(real), {}};
  // A file that cannot be opened yields an empty string here, so the test stops at the cause
  // instead of failing on every label.
  ASSERT_FALSE(bytes.empty());
  TPropForm& dialog = Fill(AddDemo("ffa_finished.dm_68", "oa_dm1", bytes));
  EXPECT_EQ(dialog.windowTitle(), "Properties of ffa_finished.dm_68");
  EXPECT_EQ(Label("L_Name"), "ffa_finished.dm_68");
  EXPECT_EQ(Label("L_Length"), "00:01:33");
  EXPECT_EQ(Label("L_mapname"), "oa_dm1.bsp");
  EXPECT_GE(dialog.ListBox1->count(), 4);
}

// A Quake Live duel: its game and game type by Quake Live's names, its players
// from Quake Live's configstrings, and the default picture even where the
// game's archives hold a level shot of the same name.
TEST_F(PropertiesTest, QuakeLiveDemoShowsItsGameItsPlayersAndTheDefaultLevelShot) {
  AddLevelShot("baseq3/hektik.pk3", "hektik", 300, 200);
  test::ProtocolDemoWriter demo;
  // String 0 is the server info, 3 the long map name, and 529 and 530 belong to clients 0 and 1.
  demo.GameState({{0, "\\g_gametype\\1\\mapname\\hektik\\version\\QuakeLive\\sv_referencedPakNames\\baseq3/hektik"},
                  {3, "hektik"},
                  {529, "n\\mejtisson\\t\\0"},
                  {530, "n\\^4Terifire^7\\t\\0"}});
  std::string rest_of_group;  // 16 more fields per client
  for (int i = 0; i < 16; ++i) rest_of_group += " 0";
  // After three leading numbers each client takes 18 fields: its number, its score and the 16
  // fillers. Client 1 gets 24 and client 0 gets 19, so the list must reverse the order of the
  // configstrings.
  demo.Commands({"scores 2 0 0 1 24" + rest_of_group + " 0 19" + rest_of_group}, 994850);
  demo.Snapshot(1608825);
  TPropForm& dialog = Fill(AddDemo("duel.dm_73", "hektik", demo.Bytes()));
  EXPECT_EQ(Label("L_Gamename"), "Quake Live");
  EXPECT_EQ(Label("L_Gametype"), "Duel");
  // 1608825 - 994850 = 613975 ms, or 10 min 13.975 s, which is rounded to the nearest second.
  EXPECT_EQ(Label("L_Length"), "00:10:14");
  ASSERT_EQ(dialog.ListBox1->count(), 2);
  EXPECT_EQ(dialog.Players().rows[0].text, "^4Terifire^7 ^1(24)");
  EXPECT_EQ(dialog.Players().rows[1].text, "mejtisson ^1(19)");
  EXPECT_EQ(dialog.Image1->PicTo().size(), DefaultLevelShot().size());
}

TEST_F(PropertiesTest, UndecodableLevelShotShowsTheDefaultPicture) {
  AddArchive("baseq3/pak0.pk3", {{.name = "levelshots/q3dm17.jpg", .data = "not a picture"}});
  // The default map of AddDemo has to be q3dm17, or the broken picture would never be reached.
  TPropForm& dialog = Fill(AddDemo("broken shot"));
  EXPECT_EQ(dialog.Image1->PicTo(), DefaultLevelShot());
  EXPECT_FALSE(dialog.Filling());
}

TEST_F(PropertiesTest, MusicPlaysTheFirstNameOnly) {
  struct Case {
    const char* music;
    const char* member;  // in pak0
    const char* label;
    int plays;
  };
  // The second row has only the second name in the archive: the label still shows the first, and
  // nothing plays. Labels drop the leading folder and turn the remaining slashes round, so
  // "sound/music/deep.wav" becomes "music\deep.wav".
  const Case cases[] = {
      {"music/a.wav music/b.wav", "music/a.wav", "a.wav", 1},
      {"music/a.wav music/b.wav", "music/b.wav", "a.wav", 0},
      {"sound/music/deep.wav", "sound/music/deep.wav", "music\\deep.wav", 1},
      {"", "music/a.wav", "", 0},
  };
  for (const Case& c : cases) {
    // Each row writes the same archive path anew. If a.wav from the first row were still found,
    // the second row would play it.
    AddArchive("baseq3/pak0.pk3", {{.name = c.member, .data = "RIFF...."}});
    host_.audio.plays = 0;
    Fill(AddDemo("tune", "q3dm1", DemoBuilder().String(ServerInfo()).Music(c.music).Bytes()));
    EXPECT_EQ(Label("L_MapMusic"), c.label) << c.music;
    EXPECT_EQ(host_.audio.plays, c.plays) << c.music;
  }
}

TEST_F(PropertiesTest, LongMapNameRunsLeftAlignedAcrossThePage) {
  struct Case {
    const char* name;
    bool wide;
  };
  // The empty name comes after the wide one, so the label also has to return to its narrow, not
  // left-aligned form.
  for (const Case c : {Case{"Q3DM1", false}, Case{"The Very Long Name Of A Custom Arena", true},
                       Case{"", false}}) {
    TPropForm& dialog = Fill(AddDemo("long", "q3dm1", DemoBuilder().String(ServerInfo()).Message(c.name).Bytes()));
    const QLabel* label = dialog.L_RealMapName;
    EXPECT_EQ(label->text(), c.name);
    EXPECT_EQ(bool(label->alignment() & Qt::AlignLeft), c.wide) << c.name;
    EXPECT_EQ(label->width() > TPropForm::kLevelShotFrameWidth, c.wide) << c.name;
    // The left edge stays put in both forms; the label grows only to the right.
    EXPECT_EQ(label->x(), 8);
  }
}

// Descenders of the map's long name fall inside its label, not below it.
TEST_F(PropertiesTest, LongMapNameShowsItsDescenders) {
  for (const char* name : {"Foundry", "Temple of gypsy jugs"}) {
    TPropForm& dialog =
        Fill(AddDemo("map", "q3dm1", DemoBuilder().String(ServerInfo()).Message(name).Bytes()));
    const QLabel* label = dialog.L_RealMapName;
    const QFontMetrics metrics(label->font());
    EXPECT_EQ(label->alignment() & Qt::AlignVertical_Mask, Qt::AlignTop);
    // With the text at the top, its baseline lies one ascent down, and bottom() counts from there
    // to the last inked pixel row, hence the + 1. An ascent of 15 and a bottom of 3 would need 19
    // rows.
    EXPECT_LE(metrics.ascent() + metrics.tightBoundingRect(name).bottom() + 1,
              label->contentsRect().height())
        << name;
  }
}

// A demo name wider than its label is cut with "…" and shown whole as the
// label's tooltip; one that fits shows whole, without a tooltip.
TEST_F(PropertiesTest, LongDemoNameIsElidedWithTheWholeNameAsTooltip) {
  const std::string long_name = "2000-04-12_q3dm17_fatal1ty_versus_everyone_final_match_of_the_night";
  // The long name goes first, so the short one also checks that no tooltip is left over from it.
  for (const std::string& name : {long_name, std::string("short")}) {
    TPropForm& dialog = Fill(AddDemo(name));
    const QLabel* label = dialog.findChild<QLabel*>("L_Name");
    const QString whole = QString::fromStdString(name + ".dm3");
    EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->contentsRect().width());
    if (name == long_name) {
      EXPECT_TRUE(label->text().endsWith(QChar(0x2026))) << label->text().toStdString();
      // Without the ellipsis the text must be the beginning of the file name, so the cut is at the
      // end and not in the middle.
      EXPECT_TRUE(whole.startsWith(label->text().chopped(1)));
      EXPECT_EQ(label->toolTip(), whole);
    } else {
      EXPECT_EQ(label->text(), whole);
      EXPECT_EQ(label->toolTip(), "");
    }
  }
}

}  // namespace
}  // namespace kv::test
