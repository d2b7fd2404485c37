// Shortcut keys, enabling rules, properties requests, views and options of the
// main window, driven by key presses and menu items on the offscreen platform.

#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "views/PropertiesBusy.h"
#include "tests/app/WindowFixture.h"

namespace kv::test {
namespace {

class KeysTest : public WindowTest {
 protected:
  void SetUp() override {
    AddDemos({"a", "b", "c"});
    PointSettingsAtGame();
    Open();
    ShowActive();
  }
  void Key(QWidget* to, const QKeySequence& key) {
    QTest::keySequence(to, key);
    QCoreApplication::processEvents();
  }
};

TEST_F(KeysTest, PlayListKeysDoNothingWhileThePlayListIsEmpty) {
  Window().ListView1->CurrentView()->setFocus();
  Select(Window().ListView1, {"a", "b"});
  for (const char* key : {"Ctrl+P", "Ctrl+Q", "Ctrl+T", "Ctrl+S"}) Key(&Window(), QKeySequence(key));
  EXPECT_TRUE(processes_.started.empty());
  EXPECT_TRUE(files_.asked.empty());
  EXPECT_TRUE(Window().isVisible());

  Key(&Window(), QKeySequence("Ctrl+L"));  // cancelled: nothing changes
  ASSERT_EQ(files_.asked.size(), 1u);
  EXPECT_EQ(files_.asked[0].preset_name, "demos.cfg");
  EXPECT_EQ(Window().ListView1->SelectedRows(), (std::vector<std::size_t>{0, 1}));
  EXPECT_EQ(Window().StatusText(0), "Demo List: 2 demo(s) selected");
}

TEST_F(KeysTest, PlayKeysWorkWithAPlayListAndPlayAndExitCloses) {
  Select(Window().ListView1, {"b"});
  Item("Movetoplaylist1")->trigger();
  Key(&Window(), QKeySequence("Ctrl+P"));
  ASSERT_EQ(processes_.started.size(), 1u);
  EXPECT_EQ(processes_.started[0], game_dir_ + "/quake3");
  std::ifstream launch(game_dir_ + "/baseq3/~demos.cfg", std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(launch), {}};
  EXPECT_EQ(text, "timedemo 0\r\nset d1 \"demo b; set nextdemo vstr d1\"\r\nvstr d1\r\n");

  Key(&Window(), QKeySequence("Ctrl+Q"));
  EXPECT_EQ(processes_.started.size(), 2u);
  EXPECT_FALSE(Window().isVisible());
}

TEST_F(KeysTest, UnwritableLaunchFileIsReportedAndTheGameNotStarted) {
  Select(Window().ListView1, {"a"});
  Item("Movetoplaylist1")->trigger();
  // A folder where the file should be; the demo itself stays playable.
  std::filesystem::create_directory(game_dir_ + "/baseq3/~demos.cfg");
  std::vector<QString> reported;
  App().SetErrorReporter([&](const QString& message) { reported.push_back(message); });
  Key(&Window(), QKeySequence("Ctrl+Q"));
  App().SetErrorReporter({});
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_TRUE(reported[0].contains("~demos.cfg")) << reported[0].toStdString();
  EXPECT_TRUE(processes_.started.empty());
  EXPECT_TRUE(Window().isVisible());
}

TEST_F(KeysTest, F2EditsTheSelectedDemoListCaption) {
  Select(Window().ListView1, {"b"});
  QAbstractItemView* view = Window().ListView1->CurrentView();
  view->setCurrentIndex(Window().ListView1->Model()->index(1, 0));
  view->setFocus();
  Key(view, QKeySequence(Qt::Key_F2));
  const QLineEdit* editor = view->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->text(), "b");
}

TEST_F(KeysTest, LoadingAPlayListMovesItsDemos) {
  Select(Window().ListView1, {"a"});
  Item("Movetoplaylist1")->trigger();
  const std::string file = game_dir_ + "/baseq3/mine.cfg";
  std::ofstream(file) << "timedemo 0\r\nset d1 \"demo c; set nextdemo vstr d2\"\r\n"
                         "set d2 \"demo zz; set nextdemo vstr d3\"\r\nset d3 \"demo b\"\r\nvstr d1\r\n";
  files_.answer = file;
  QSignalSpy closing(&Window(), &TForm1::PropertiesCloseRequested);
  Key(&Window(), QKeySequence("Ctrl+L"));
  EXPECT_EQ(closing.count(), 1);
  EXPECT_EQ(Names(Window().ListView1), (std::vector<std::string>{"a"}));
  EXPECT_EQ(Names(Window().ListView2), (std::vector<std::string>{"c", "b"}));
  EXPECT_EQ(files_.asked.at(0).initial_dir, game_dir_ + "/baseq3");
}

TEST_F(KeysTest, EnterAndDoubleClickAskForPropertiesOnlyWithOneSelectedEntry) {
  QSignalSpy requests(&Window(), &TForm1::PropertiesRequested);
  QAbstractItemView* view = Window().ListView1->CurrentView();
  view->setFocus();
  Select(Window().ListView1, {"a", "b"});
  requests.clear();  // selecting asks the open dialog, if any, to refill
  Key(view, QKeySequence(Qt::Key_Return));
  EXPECT_EQ(requests.count(), 0);
  EXPECT_FALSE(Item("Rename1")->isEnabled());
  EXPECT_FALSE(Item("properties1")->isEnabled());
  EXPECT_TRUE(Item("Delete1")->isEnabled());

  Select(Window().ListView1, {"b"});
  requests.clear();
  Key(view, QKeySequence(Qt::Key_Enter));
  ASSERT_EQ(requests.count(), 1);
  EXPECT_EQ(requests[0][0].value<ListKind>(), ListKind::DemoList);
  EXPECT_FALSE(requests[0][1].toBool());

  properties_busy = true;
  Key(view, QKeySequence(Qt::Key_Return));
  Select(Window().ListView1, {"c"});
  properties_busy = false;
  EXPECT_EQ(requests.count(), 1);

  const QPoint at = view->visualRect(Window().ListView1->Model()->index(0, 0)).center();
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
  QMouseEvent double_click(QEvent::MouseButtonDblClick, at, view->viewport()->mapToGlobal(at),
                           Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(view->viewport(), &double_click);
  EXPECT_EQ(requests.count(), 3);  // the click selects (a refill) and the double-click opens
  EXPECT_FALSE(requests.last()[1].toBool());
}

TEST_F(KeysTest, SelectingAnEntryAsksForARefill) {
  QSignalSpy requests(&Window(), &TForm1::PropertiesRequested);
  Select(Window().ListView1, {"a"});
  Item("Movetoplaylist1")->trigger();
  requests.clear();
  Select(Window().ListView2, {"a"});
  ASSERT_EQ(requests.count(), 1);
  EXPECT_EQ(requests[0][0].value<ListKind>(), ListKind::PlayList);
  EXPECT_TRUE(requests[0][1].toBool());
  EXPECT_EQ(Window().StatusText(1), "Play List: 1 demo(s) selected");
}

TEST_F(KeysTest, PopupKeysWorkWhileTheirListHasTheFocus) {
  QAbstractItemView* demo_view = Window().ListView1->CurrentView();
  demo_view->setFocus();
  Key(demo_view, QKeySequence("Ctrl+A"));
  EXPECT_EQ(Window().StatusText(0), "Demo List: 3 demo(s) selected");
  EXPECT_EQ(Window().ListView2->SelectedCount(), 0);

  Item("Movetoplaylist1")->trigger();
  EXPECT_EQ(Names(Window().ListView2), (std::vector<std::string>{"a", "b", "c"}));
  std::ofstream(DemoDir() + "/d.dm3") << "new";
  Window().ListView2->CurrentView()->setFocus();
  Key(Window().ListView2->CurrentView(), QKeySequence(Qt::Key_F5));  // the demo list's key
  EXPECT_EQ(Names(Window().ListView2).size(), 3u);
  Key(Window().ListView2->CurrentView(), QKeySequence("Ctrl+A"));
  EXPECT_EQ(Window().StatusText(1), "Play List: 3 demo(s) selected");

  demo_view->setFocus();
  QSignalSpy closing(&Window(), &TForm1::PropertiesCloseRequested);
  Key(demo_view, QKeySequence(Qt::Key_F5));
  EXPECT_EQ(closing.count(), 1);
  EXPECT_EQ(Names(Window().ListView1), (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_TRUE(Names(Window().ListView2).empty());
  EXPECT_EQ(Window().StatusText(1), "Play List: 0 demo(s) selected");
}

TEST_F(KeysTest, MenusCarryTheirItemsInOrderWithKeysAndMarks) {
  auto captions = [](QMenu* menu) {
    std::vector<std::string> out;
    for (QAction* action : menu->actions())
      out.push_back(action->isSeparator() ? "-" : action->text().toStdString() + "|" +
                                                      action->shortcut().toString().toStdString());
    return out;
  };
  QMenu* demo_play = Window().findChild<QMenu*>("DemoPlay");
  EXPECT_EQ(captions(demo_play),
            (std::vector<std::string>{"Play Current List|Ctrl+P",
                                      "Play Current List && Exit Kinoreel Vezidir|Ctrl+Q", "-",
                                      "Create Shortcut for Playlist...|Ctrl+T", "-",
                                      "Save Play List...|Ctrl+S", "Load Play List...|Ctrl+L", "-",
                                      "Loop demos|", "Hardware Stress Test (Timedemo)|", "-", "Exit|"}));
  QMenu* popup2 = Window().findChild<QMenu*>("PopupMenu2");
  EXPECT_EQ(captions(popup2),
            (std::vector<std::string>{"Move to Playlist|", "-", "Delete...|", "Rename|",
                                      "Select All|Ctrl+A", "-", "Refresh List|F5", "-", "Big Icons|",
                                      "Small Icons|", "List|", "Detailed List|", "-", "Properties|"}));
  EXPECT_EQ(popup2->defaultAction(), Item("properties1"));
  QMenu* popup3 = Window().findChild<QMenu*>("PopupMenu3");
  EXPECT_EQ(captions(popup3),
            (std::vector<std::string>{"Remove from Play List|", "Select All|Ctrl+A", "-", "Big Icons|",
                                      "Small Icons|", "List|", "Detailed List|", "-", "Properties|"}));
  EXPECT_EQ(popup3->defaultAction(), Item("Properties2"));
}

TEST_F(KeysTest, ViewItemsSwitchTheirListsView) {
  struct Case {
    const char* item;
    DemoListView* list;
    ListViewStyle style;
  } cases[] = {{"BigIcons1", Window().ListView1, ListViewStyle::BigIcons},
               {"SmallIcons2", Window().ListView2, ListViewStyle::SmallIcons},
               {"List1", Window().ListView1, ListViewStyle::List},
               {"DetailedList1", Window().ListView1, ListViewStyle::Detailed}};
  for (const Case& c : cases) {
    Item(c.item)->trigger();
    EXPECT_TRUE(Item(c.item)->isChecked()) << c.item;
    EXPECT_EQ(c.list->Style(), c.style) << c.item;
    EXPECT_TRUE(c.list->CurrentView()->isVisible()) << c.item;
  }
  EXPECT_EQ(Window().ListView1->CurrentView(), Window().ListView1->ReportView());
  EXPECT_EQ(Window().ListView2->IconView()->viewMode(), QListView::ListMode);
  Item("BigIcons1")->trigger();
  EXPECT_EQ(Window().ListView1->IconView()->viewMode(), QListView::IconMode);
  EXPECT_EQ(Window().ListView1->IconView()->iconSize(), QSize(32, 32));
}

TEST_F(KeysTest, SoundOptionsStopPlaybackByTheirRules) {
  struct Case {
    bool sounds, musics;
    const char* item;
    bool sounds_after, musics_after;
    int stops;
  } cases[] = {
      // Each item follows its rule (the rules' table is the core's test).
      {true, false, "PlaySounds1", false, false, 1},  // with music off too, playback stops
      {true, true, "PlayMusics1", true, false, 1},    // music off stops whatever plays
      {false, true, "PlaySounds1", true, true, 0},    // turning on starts nothing
  };
  for (const Case& c : cases) {
    if (Item("PlaySounds1")->isChecked() != c.sounds) Item("PlaySounds1")->trigger();
    if (Item("PlayMusics1")->isChecked() != c.musics) Item("PlayMusics1")->trigger();
    audio_.stops = 0;
    Item(c.item)->trigger();
    EXPECT_EQ(Window().CurrentSettings().play_sounds, c.sounds_after) << c.item << c.sounds << c.musics;
    EXPECT_EQ(Window().CurrentSettings().play_musics, c.musics_after) << c.item << c.sounds << c.musics;
    EXPECT_EQ(Item("PlaySounds1")->isChecked(), c.sounds_after);
    EXPECT_EQ(Item("PlayMusics1")->isChecked(), c.musics_after);
    EXPECT_EQ(audio_.stops, c.stops) << c.item << c.sounds << c.musics;
  }
}

TEST_F(KeysTest, OptionTogglesReachTheSettings) {
  Item("Loopdemos1")->trigger();
  Item("Timedemo1")->trigger();
  Item("nohints1")->trigger();
  EXPECT_FALSE(Window().CurrentSettings().loop_demos);
  EXPECT_TRUE(Window().CurrentSettings().time_demos);
  EXPECT_TRUE(Window().CurrentSettings().no_hints);
  EXPECT_TRUE(Window().ListView1->toolTip().isEmpty());
  EXPECT_TRUE(Window().ListView2->toolTip().isEmpty());
  Item("nohints1")->trigger();
  EXPECT_FALSE(Window().ListView2->toolTip().isEmpty());
}

}  // namespace
}  // namespace kv::test
