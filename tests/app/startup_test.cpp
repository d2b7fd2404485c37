// Start-up and shutdown of the main window: settings, game check, caption,
// description folders, font file, first listing; settings written at exit.

#include <QAction>
#include <QGuiApplication>
#include <QScreen>
#include <filesystem>
#include <fstream>

#include "core/SettingsFile.h"
#include "tests/app/WindowFixture.h"

namespace kv::test {
namespace {

namespace fs = std::filesystem;

// With no settings written beforehand, this covers the whole first run: the folder prompt, the
// default menu checks, the first listing, the folders and font made at start, and what Close
// leaves behind for the next start.
TEST_F(WindowTest, FirstStartFindsTheGameThroughTheBrowserAndUsesDefaults) {
  AddDemos({"beta", "alpha"});
  folders_.answer = game_dir_;  // no settings file: the default folder has no game
  TForm1& window = Open();

  ASSERT_TRUE(window.GameFound());
  // Comparing the whole list also proves the browser was asked once only; a repeated prompt would
  // add a second entry.
  EXPECT_EQ(folders_.prompts, (std::vector<std::string>{"Please search your Quake III Arena program path"}));
  EXPECT_EQ(window.CurrentSettings().q3a_dir, game_dir_);
  EXPECT_EQ(window.windowTitle().toStdString(), "Kinoreel Vezidir (" + DemoDir() + ")");
  EXPECT_TRUE(Item("Loopdemos1")->isChecked());
  EXPECT_FALSE(Item("Timedemo1")->isChecked());
  EXPECT_TRUE(Item("PlaySounds1")->isChecked());
  EXPECT_TRUE(Item("PlayMusics1")->isChecked());
  EXPECT_FALSE(Item("nohints1")->isChecked());
  EXPECT_TRUE(Item("DetailedList1")->isChecked());
  EXPECT_TRUE(Item("DetailedList2")->isChecked());
  // The demos were added as beta, then alpha, so this order shows that the list is sorted by name.
  EXPECT_EQ(Names(window.ListView1), (std::vector<std::string>{"alpha", "beta"}));
  EXPECT_EQ(window.ListView1->Model()->Entries()[0].map_name, "q3dm17");
  EXPECT_EQ(window.StatusText(0), "Demo List: 0 demo(s) selected");
  EXPECT_EQ(window.StatusText(1), "Play List: 0 demo(s) selected");
  // Both lists carry their hint here because nohints1 is unchecked; with no_hints=1 stored, the
  // tooltip is empty.
  EXPECT_EQ(window.ListView1->toolTip(),
            "AVAILABLE DEMOS\nuse drag & drop to create your own Demo Play List");
  EXPECT_EQ(window.ListView2->toolTip(), "DEMO PLAY LIST\nuse drag & drop to remove or to reorder entries");
  EXPECT_TRUE(fs::is_directory(program_dir_ + "/description/map"));
  EXPECT_TRUE(fs::is_directory(program_dir_ + "/description/player"));
  // The font file exists only while the window is open: it is checked here and must be gone again
  // after Close.
  EXPECT_TRUE(fs::exists(root_ + "/QUAKE___.ttf"));
  EXPECT_TRUE(messages_.shown.empty());

  Close();
  EXPECT_FALSE(fs::exists(root_ + "/QUAKE___.ttf"));
  // Read after Close, because the settings are written at exit. The second argument supplies the
  // designed window bounds.
  const Settings saved = LoadSettings(SettingsFile(), kDesignedBounds);
  EXPECT_EQ(saved.q3a_dir, game_dir_);
  EXPECT_EQ(saved.demos_dir, DemoDir());
  EXPECT_EQ(saved.width, kDesignedBounds.width);
  EXPECT_EQ(saved.height, kDesignedBounds.height);
}

// Installed, the settings go to the configuration folder and the descriptions
// to the data folder, both made when missing; the read-me and the font come
// from the shared folder.
TEST_F(WindowTest, InstalledLayoutKeepsItsFilesInTheDesktopsFolders) {
  // The shared folder keeps the fixture's program folder, while configuration and data move
  // elsewhere. This must be set before Open, which already makes the description folders.
  const std::string share = program_dir_;
  program_folders_ = {root_ + "/config/kinoreel-vezidir", root_ + "/data/kinoreel-vezidir", share, false};
  AddDemo("alpha");
  PointSettingsAtGame();  // fails: the configuration folder is not made yet
  ASSERT_FALSE(fs::exists(SettingsFile()));
  folders_.answer = game_dir_;
  Open();
  EXPECT_TRUE(fs::is_directory(root_ + "/data/kinoreel-vezidir/description/map"));
  EXPECT_TRUE(fs::is_directory(root_ + "/data/kinoreel-vezidir/description/player"));
  // The shared folder must stay untouched: neither descriptions nor, after Close, a settings file
  // may appear in it.
  EXPECT_FALSE(fs::exists(program_dir_ + "/description"));
  EXPECT_TRUE(fs::exists(root_ + "/QUAKE___.ttf"));
  Item("howtouse1")->trigger();
  EXPECT_EQ(desktop_.opened, std::vector<std::string>{share + "/Kinoreel Vezidir 1.0 Beta.txt"});
  Close();
  EXPECT_EQ(LoadSettings(SettingsFile(), kDesignedBounds).q3a_dir, game_dir_);
  EXPECT_FALSE(fs::exists(program_dir_ + "/Kinoreel Vezidir.ini"));
}

TEST_F(WindowTest, StoredSettingsAndAnotherDemoFolderSurvive) {
  const std::string other = root_ + "/other";
  fs::create_directories(other);
  // The map name is upper case in the demo, yet the entry is expected as q3tourney2, so the
  // listing lowers it.
  std::ofstream(other + "/x.dm3") << "\\mapname\\Q3TOURNEY2\\";
  // The value 2 for time_demos must still check Timedemo1, so values other than 1 can also mean
  // on.
  WriteSettings("[Directories]\nq3a_dir=" + game_dir_ + "\ndemos_dir=" + other +
                "\n[Demos]\nloop_demos=0\ntime_demos=2\n[Global]\nno_hints=1\nplay_musics=0\n");
  TForm1& window = Open();
  // The stored folder holds the game, so the browser must not be opened at all.
  EXPECT_TRUE(folders_.prompts.empty());
  EXPECT_EQ(window.windowTitle().toStdString(), "Kinoreel Vezidir (" + other + ")");
  EXPECT_FALSE(Item("Loopdemos1")->isChecked());
  EXPECT_TRUE(Item("Timedemo1")->isChecked());
  EXPECT_TRUE(Item("nohints1")->isChecked());
  EXPECT_FALSE(Item("PlayMusics1")->isChecked());
  EXPECT_TRUE(window.ListView1->toolTip().isEmpty());
  EXPECT_EQ(Names(window.ListView1), (std::vector<std::string>{"x"}));
  EXPECT_EQ(window.ListView1->Model()->Entries()[0].map_name, "q3tourney2");
}

// A size stored on a bigger screen, or a display scale that makes the screen
// smaller in the window's units, must not open the window past the screen.
TEST_F(WindowTest, WindowOpensCentredAtTheStoredSizeCutToTheScreensAvailableArea) {
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  ASSERT_EQ(area, QGuiApplication::primaryScreen()->virtualGeometry()) << "one screen, no panels";
  struct Case {
    int width, height;
    QSize expected;
  };
  // Each axis is cut on its own: 5000 x 300 keeps its height of 300 and loses only width. The last
  // two cases probe the edge, one unit past the area and exactly equal to it.
  const Case cases[] = {
      {500, 300, {500, 300}},
      {5000, 300, {area.width(), 300}},
      {300, 5000, {300, area.height()}},
      {area.width() + 1, area.height() + 1, area.size()},
      {area.width(), area.height(), area.size()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    // Close in the previous pass wrote the settings again, so every pass points them at the game
    // afresh before adding its own size.
    PointSettingsAtGame();
    // Appending keeps the game folder already in the file. The stored left and top are far off on
    // purpose: the expected position ignores them.
    std::ofstream(SettingsFile(), std::ios::app)
        << "[MainWindow]\nleft=5000\ntop=-40\nwidth=" << c.width << "\nheight=" << c.height << "\n";
    TForm1& window = Open();
    window.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(window.size(), c.expected);
    // Half of the space left over goes before the window. In an area 800 wide, a width of 500
    // gives (800 - 500) / 2 = 150; a window cut to the full width gives 0.
    EXPECT_EQ(window.pos(), area.topLeft() + QPoint((area.width() - c.expected.width()) / 2,
                                                    (area.height() - c.expected.height()) / 2));
    Close();
  }
}

TEST_F(WindowTest, FailedGameCheckEndsTheProgramAndKeepsTheGameFolder) {
  WriteSettings("[Directories]\nq3a_dir=" + root_ + "/nothing\n");
  folders_.answer = root_;  // a folder without the game
  TForm1& window = Open();
  EXPECT_FALSE(window.GameFound());
  ASSERT_EQ(messages_.shown.size(), 1u);
  EXPECT_EQ(messages_.shown[0].first, MessageKind::Information);
  EXPECT_EQ(messages_.shown[0].second,
            "'Quake III Arena (c) 1999-2000 ID Software Inc.' not found!\r\n"
            "You must have a Quake III Arena Full Install\r\nProgram terminates now");
  Close();
  // The folder picked in the browser had no game either, so it must not replace the stored one.
  EXPECT_EQ(LoadSettings(SettingsFile(), kDesignedBounds).q3a_dir, root_ + "/nothing");
}

TEST_F(WindowTest, AWindowThatNeverShowedKeepsTheStoredGeometry) {
  WriteSettings("[Directories]\nq3a_dir=" + root_ + "/nothing\n"
                "[MainWindow]\nleft=17\ntop=23\nwidth=500\nheight=400\n");
  Open();  // the game check fails: the program ends before the window shows
  Close();
  const Settings saved = LoadSettings(SettingsFile(), kDesignedBounds);
  EXPECT_EQ(saved.left, 17);
  EXPECT_EQ(saved.top, 23);
  EXPECT_EQ(saved.width, 500);
  EXPECT_EQ(saved.height, 400);
}

TEST_F(WindowTest, AMaximisedWindowStoresItsNormalSize) {
  PointSettingsAtGame();
  std::ofstream(SettingsFile(), std::ios::app) << "[MainWindow]\nwidth=500\nheight=400\n";
  TForm1& window = Open();
  window.showMaximized();
  QCoreApplication::processEvents();
  ASSERT_TRUE(window.isMaximized());
  // If both sizes were equal, the checks below would pass even when the maximised size was stored.
  ASSERT_NE(window.size(), QSize(500, 400)) << "the offscreen screen is no bigger than the window";
  Close();
  const Settings saved = LoadSettings(SettingsFile(), kDesignedBounds);
  EXPECT_EQ(saved.width, 500);
  EXPECT_EQ(saved.height, 400);
}

TEST_F(WindowTest, UnwritableSettingsFileIsReportedByNameAtExit) {
  PointSettingsAtGame();
  Open();
  fs::remove(SettingsFile());
  // A folder at this path makes the write fail even for a privileged user, whom file permissions
  // would not stop. The file has to be removed first to free the name.
  fs::create_directory(SettingsFile());  // a folder where the file should be
  Close();
  // The count covers start and exit together, so it also proves that Open reported nothing.
  ASSERT_EQ(messages_.shown.size(), 1u);
  EXPECT_EQ(messages_.shown[0].first, MessageKind::Error);
  EXPECT_NE(messages_.shown[0].second.find("Kinoreel Vezidir.ini"), std::string::npos);
}

}  // namespace
}  // namespace kv::test
