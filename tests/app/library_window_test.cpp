// The demo library in the main window: the fact columns filled from the
// index and by the background worker, sorting by any column, the chosen
// columns kept in the settings, the filter field and the commands that act on
// the rows it shows, and finding a player's demos in every known folder.

#include <QDateTime>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "tests/analysis/ProtocolDemoWriter.h"
#include "app/DemoFacts.h"
#include "app/DemoListModel.h"
#include "app/IndexFeed.h"
#include "tests/TestApplication.h"
#include "tests/app/WindowFixture.h"
#include "views/TFindDemos.h"

namespace kv::test {
namespace {

struct Player {
  std::string name;
  int score = 0;
};

struct DemoFacts {
  std::string map = "q3dm17";
  int game_type = 0;
  std::string game = "baseoa";
  std::vector<Player> players{};
  std::string timestamp = "2020-05-17 21:30:00";
  std::string server = "Arena";
};

// A protocol 68 demo whose game state names the map, game type, game and
// players, followed by the game's score line.
std::string DemoBytes(const DemoFacts& facts) {
  std::vector<std::pair<int, std::string>> strings = {
      {0, "\\sv_hostname\\" + facts.server + "\\g_gametype\\" + std::to_string(facts.game_type) + "\\gamename\\" +
              facts.game + "\\mapname\\" + facts.map + "\\g_timestamp\\" + facts.timestamp}};
  std::string scores = "scores " + std::to_string(facts.players.size()) + " 0 0";
  for (std::size_t client = 0; client < facts.players.size(); ++client) {
    strings.emplace_back(544 + int(client), "n\\" + facts.players[client].name + "\\t\\0");
    scores += " " + std::to_string(client) + " " + std::to_string(facts.players[client].score) +
              " 50 3 0 0 0 0 0 0 0 0 0 0";
  }
  ProtocolDemoWriter demo;
  demo.GameState(strings);
  demo.Commands({scores}, 1000);
  return demo.Bytes();
}

class LibraryWindowTest : public WindowTest {
 protected:
  void AddScanned(const std::string& file_name, const DemoFacts& facts, const std::string& dir = {}) {
    std::ofstream(dir.empty() ? DemoDir() + "/" + file_name : dir + "/" + file_name, std::ios::binary)
        << DemoBytes(facts);
  }

  // Waits until the worker has indexed the listed folder and the window has
  // taken what it reported.
  void WaitIndexed() {
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Window().Indexing(); }, 10000)) << "indexing never ended";
  }

  QString Cell(const std::string& demo_name, int column) {
    const DemoList& entries = Window().ListView1->Model()->Entries();
    for (std::size_t row = 0; row < entries.size(); ++row)
      if (entries[row].demo_name == demo_name)
        return Window().ListView1->Model()->index(int(row), column).data().toString();
    ADD_FAILURE() << "no demo " << demo_name;
    return {};
  }

  // The demo names in the order the report view shows them.
  std::vector<std::string> ShownNames() {
    const QAbstractItemModel* shown = Window().ListView1->ReportView()->model();
    std::vector<std::string> names;
    for (int row = 0; row < shown->rowCount(); ++row)
      names.push_back(shown->index(row, 0).data().toString().toStdString());
    return names;
  }

  void Filter(const QString& text) { Window().ListView1->FilterEdit()->setText(text); }
};

QString ShortDate(int year, int month, int day) {
  return QLocale().toString(QDate(year, month, day), QLocale::ShortFormat);
}

TEST_F(LibraryWindowTest, FactColumnsFillAsTheWorkerReportsThenAtOnceOnTheNextStart) {
  AddScanned("duel.dm_68", {.map = "q3dm6", .game_type = 1, .players = {{"Bert", 10}, {"^1Anna", 18}}});
  const std::vector<Player> crowd = {{"Alexander", 9}, {"Bartholomew", 8}, {"Cornelius", 7}, {"Demetrius", 6},
                                     {"Eustace", 5},   {"Fitzgerald", 4},  {"Gwendolyn", 3}};
  AddScanned("crowd.dm_68", {.game = "cpma", .players = crowd, .timestamp = "2019-12-01 10:00:00"});
  AddDemo("broken");  // no demo the scan can read: its cells stay empty
  PointSettingsAtGame();
  TForm1& window = Open();
  const DemoListModel& model = *window.ListView1->Model();
  ASSERT_EQ(model.columnCount(), 8);
  const std::vector<QString> captions = {"Demoname", "Map", "Length", "Game type", "Players",
                                         "Score", "Game", "Recorded"};
  for (int column = 0; column < 8; ++column)
    EXPECT_EQ(model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString(), captions[std::size_t(column)]);
  EXPECT_EQ(window.ListView2->Model()->columnCount(), 3) << "the play list keeps its columns";
  EXPECT_EQ(Cell("duel.dm_68", 4), "") << "nothing is known before the worker reports";

  WaitIndexed();
  EXPECT_EQ(Cell("duel.dm_68", 3), "Tournament");
  EXPECT_EQ(Cell("duel.dm_68", 4), "Anna, Bert") << "plain names, highest score first";
  EXPECT_EQ(Cell("duel.dm_68", 5), QString::fromUtf8("18 \u2013 10"));
  EXPECT_EQ(Cell("duel.dm_68", 6), "baseoa");
  EXPECT_EQ(Cell("duel.dm_68", 7), ShortDate(2020, 5, 17));
  EXPECT_EQ(Cell("crowd.dm_68", 6), "cpma");
  EXPECT_EQ(Cell("crowd.dm_68", 7), ShortDate(2019, 12, 1));
  EXPECT_EQ(Cell("broken", 4), "");
  // A long player list is cut at a name's end; its tooltip holds every name.
  const QString players = Cell("crowd.dm_68", 4);
  EXPECT_TRUE(players.startsWith("Alexander, Bartholomew")) << players.toStdString();
  EXPECT_TRUE(players.endsWith("more")) << players.toStdString();
  const DemoList& entries = model.Entries();
  const auto crowd_row = int(std::find_if(entries.begin(), entries.end(),
                                          [](const DemoEntry& e) { return e.demo_name == "crowd.dm_68"; }) -
                             entries.begin());
  const QString tip = model.index(crowd_row, 4).data(Qt::ToolTipRole).toString();
  for (const Player& player : crowd) EXPECT_TRUE(tip.contains(QString::fromStdString(player.name))) << player.name;
  EXPECT_EQ(window.IndexStatusText(), "") << "the progress goes when the work is done";

  Close();
  TForm1& again = Open();
  EXPECT_TRUE(again.Indexing());
  EXPECT_EQ(Cell("duel.dm_68", 4), "Anna, Bert") << "the index's facts show before the worker reports";
  WaitIndexed();
}

TEST(IndexingProgress, CountsHaveTheirThousandsSeparated) {
  EXPECT_EQ(IndexingProgressText(0, 3), "Indexing 0 of 3 demos");
  EXPECT_EQ(IndexingProgressText(999, 1000), "Indexing 999 of 1,000 demos");
  EXPECT_EQ(IndexingProgressText(1234, 10000), "Indexing 1,234 of 10,000 demos");
  EXPECT_EQ(IndexingProgressText(123456, 1234567), "Indexing 123,456 of 1,234,567 demos");
}

// The column names the players in the game; spectators are left out of it.
TEST(DemoFacts, PlayersAreThoseInTheGame) {
  IndexedDemo demo;
  demo.players = {{"^1Anna", "Anna", 1, 12}, {"Spec", "Spec", 3, std::nullopt}, {"Bob", "Bob", 2, 3},
                  {"NoScore", "NoScore", 0, std::nullopt}};
  const ShownFacts facts = ShowFacts(demo);
  EXPECT_EQ(facts.players, "Anna, Bob, NoScore");
  EXPECT_EQ(facts.players_cut, "");
}

TEST(DemoFacts, NumbersAndLengthsSortAsNumbers) {
  struct Case {
    std::string text;
    std::optional<long long> number;
  };
  const Case numbers[] = {{"18 \u2013 10", 18}, {"-3", -3}, {"Red 4 \u2013 7", 4}, {"", std::nullopt}, {"n/a", std::nullopt}};
  for (const Case& c : numbers) EXPECT_EQ(FirstNumber(c.text), c.number) << c.text;
  EXPECT_EQ(LengthSeconds("00:09:59"), 599);
  EXPECT_EQ(LengthSeconds("~01:00:00"), 3600);
  EXPECT_EQ(LengthSeconds("100:00:01"), 360001);
  EXPECT_EQ(LengthSeconds("bad"), -1);
  EXPECT_LT(LengthSeconds("00:09:59"), LengthSeconds("~00:10:00"));
}

// On the next start the index's facts show, filter and sort before the
// worker reports anything; a demo rewritten since its scan shows none of its
// old facts until the worker has scanned it again.
TEST_F(LibraryWindowTest, StoredFactsServeTheFilterAndSortingAtStartButNotForAChangedFile) {
  AddScanned("same.dm_68", {.map = "q3dm6", .players = {{"Anna", 18}}});
  AddScanned("changed.dm_68", {.map = "q3dm6", .players = {{"Bert", 25}}});
  AddScanned("other.dm_68", {.map = "q3dm17", .players = {{"Carl", 3}}});
  PointSettingsAtGame();
  Open();
  WaitIndexed();
  Close();
  // The same size, a new modification time: only the key tells the change.
  AddScanned("changed.dm_68", {.map = "q3dm6", .players = {{"Dora", 25}}});
  std::filesystem::last_write_time(DemoDir() + "/changed.dm_68", std::filesystem::file_time_type::clock::now() +
                                                                     std::chrono::seconds(5));

  TForm1& window = Open();
  ASSERT_TRUE(window.Indexing());
  EXPECT_EQ(Cell("same.dm_68", 4), "Anna");
  EXPECT_EQ(Cell("changed.dm_68", 4), "") << "stale facts of a rewritten file";
  struct Case {
    QString filter;
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      {"player:anna", {"same.dm_68"}},
      {"carl", {"other.dm_68"}},
      {"bert", {}},
      {"map:q3dm6", {"changed.dm_68", "same.dm_68"}},  // the listing's map, known or not
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.filter.toStdString());
    Filter(c.filter);
    EXPECT_EQ(ShownNames(), c.shown);
  }
  Filter("");
  window.ListView1->SortBy(5, Qt::AscendingOrder);
  EXPECT_EQ(ShownNames(), (std::vector<std::string>{"other.dm_68", "same.dm_68", "changed.dm_68"}))
      << "by score, the unknown demo last";

  WaitIndexed();
  EXPECT_EQ(Cell("changed.dm_68", 4), "Dora");
  Filter("dora");
  EXPECT_EQ(ShownNames(), (std::vector<std::string>{"changed.dm_68"}));
}

// A start takes the list entry of a demo from the library while its file
// keeps its key, without reading it (new bytes under the same key are not
// seen), and reads a file whose key changed.
TEST_F(LibraryWindowTest, StartTakesListEntriesOfUnchangedFilesFromTheLibrary) {
  AddScanned("kept.dm_68", {.map = "q3dm6"});
  AddScanned("rewritten.dm_68", {.map = "q3dm6"});
  PointSettingsAtGame();
  Open();
  WaitIndexed();
  Close();
  const std::string kept = DemoDir() + "/kept.dm_68";
  const auto kept_time = std::filesystem::last_write_time(kept);
  AddScanned("kept.dm_68", {.map = "q3dm7"});
  std::filesystem::last_write_time(kept, kept_time);
  AddScanned("rewritten.dm_68", {.map = "q3dm7"});
  std::filesystem::last_write_time(DemoDir() + "/rewritten.dm_68",
                                   std::filesystem::file_time_type::clock::now() + std::chrono::seconds(5));

  Open();
  EXPECT_EQ(Cell("kept.dm_68", 1), "q3dm6");
  EXPECT_EQ(Cell("rewritten.dm_68", 1), "q3dm7");
  WaitIndexed();
}

// The model takes the facts of a listed demo only while its file is the one
// scanned, whichever part of the key differs, and searches the map the list
// shows.
TEST(DemoListModelFacts, SetFactsKeepsOnlyFactsOfUnchangedListedFiles) {
  test::App();  // the model's pictures need the application
  const auto stored = [](const std::string& name, const std::string& map) {
    IndexedDemo demo;
    demo.key = {"/demos", name, 100, 5000, 7};
    demo.demo_name = name;
    demo.map = map;
    demo.players = {{"^1Anna", "Anna", 0, 3}};
    return demo;
  };
  const ListedFile unchanged{true, 100, 5000, 7};
  struct Case {
    const char* what;
    ListedFile file;
    bool shown;
  };
  const Case cases[] = {
      {"unchanged", unchanged, true},
      {"another size", {true, 101, 5000, 7}, false},
      {"another time", {true, 100, 5001, 7}, false},
      {"another inode", {true, 100, 5000, 8}, false},
      {"no regular file", {false, 100, 5000, 7}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DemoListModel model(ListKind::DemoList);
    model.Edit([&](DemoList& entries) {
      entries = {{"a.dm_68", "q3dm6", "00:00:01", false}, {"b.dm_68", "-1", "00:00:01", false}};
      model.SetFacts(PrepareFacts({stored("a.dm_68", "q3dm1"), stored("b.dm_68", "q3dm2"), stored("gone.dm_68", "q3dm3")}),
                     {c.file, unchanged});
    });
    EXPECT_EQ(model.FactsOf("a.dm_68") != nullptr, c.shown);
    EXPECT_EQ(model.index(0, 4).data().toString(), c.shown ? "Anna" : "");
    EXPECT_EQ(model.SearchText(0).players, c.shown ? "anna\n" : "");
    EXPECT_EQ(model.SearchText(0).map, "q3dm6") << "the listed map, not the stored one";
    EXPECT_EQ(DemoFilter("q3dm1").Matches(model.SearchText(0)), false);
    EXPECT_EQ(model.SearchText(1).map, "") << "a listed demo that names no map";
    EXPECT_NE(model.FactsOf("b.dm_68"), nullptr);
    EXPECT_EQ(model.FactsOf("gone.dm_68"), nullptr) << "stored, but no longer listed";
  }
}

// Sorting by a column: names in the list's collation, numbers as numbers,
// dates as dates, demos the library does not know last; a second click turns
// the order round.
TEST_F(LibraryWindowTest, HeaderClickSortsByTheColumnsValues) {
  AddScanned("a.dm_68", {.map = "q3dm6", .game_type = 1, .players = {{"carl", 9}}, .timestamp = "2020-02-03 10:00:00"});
  AddScanned("b.dm_68", {.map = "q3dm17", .game_type = 4, .players = {{"Alice", 10}}, .timestamp = "2019-12-01 10:00:00"});
  AddScanned("c.dm_68", {.map = "ctf1", .game_type = 0, .players = {{"bob", -2}}, .timestamp = "2020-01-15 10:00:00"});
  AddDemo("d", "aaa");  // unknown to the library
  PointSettingsAtGame();
  TForm1& window = Open();
  window.resize(2000, 600);  // every column in view, to be clicked
  window.show();
  WaitIndexed();
  QHeaderView* header = window.ListView1->ReportView()->header();
  struct Case {
    int column;
    std::vector<std::string> ascending;
  };
  const Case cases[] = {
      {1, {"d", "c.dm_68", "b.dm_68", "a.dm_68"}},  // aaa, ctf1, q3dm17, q3dm6
      {4, {"b.dm_68", "c.dm_68", "a.dm_68", "d"}},  // Alice, bob, carl, unknown
      {5, {"c.dm_68", "a.dm_68", "b.dm_68", "d"}},  // -2, 9, 10: numbers, not text
      {7, {"b.dm_68", "c.dm_68", "a.dm_68", "d"}},  // 2019-12-01, 2020-01-15, 2020-02-03
      {0, {"a.dm_68", "b.dm_68", "c.dm_68", "d"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.column);
    const QPoint at(header->sectionViewportPosition(c.column) + header->sectionSize(c.column) / 2,
                    header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    if (header->sortIndicatorOrder() != Qt::AscendingOrder) QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    ASSERT_EQ(header->sortIndicatorSection(), c.column);
    EXPECT_EQ(ShownNames(), c.ascending);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(ShownNames(), std::vector<std::string>(c.ascending.rbegin(), c.ascending.rend()));
  }
  // The model's rows keep the list's own order whatever the view shows.
  EXPECT_EQ(Names(window.ListView1), (std::vector<std::string>{"a.dm_68", "b.dm_68", "c.dm_68", "d"}));
}

TEST_F(LibraryWindowTest, ChosenColumnsAndSortingAreKeptInTheSettings) {
  AddScanned("a.dm_68", {.players = {{"Anna", 3}}});
  AddScanned("b.dm_68", {.players = {{"Bert", 5}}});
  PointSettingsAtGame();
  TForm1& window = Open();
  window.show();
  QTreeView* report = window.ListView1->ReportView();
  EXPECT_FALSE(report->isColumnHidden(4)) << "every column shows at first";
  emit report->header()->customContextMenuRequested(QPoint(5, 5));
  QMenu* menu = window.ListView1->findChild<QMenu*>("ColumnMenu");
  ASSERT_NE(menu, nullptr);
  const QList<QAction*> items = menu->actions();
  ASSERT_EQ(items.size(), 8);
  EXPECT_FALSE(items[0]->isEnabled()) << "name, map and length always show";
  items[4]->setChecked(false);  // Players
  items[6]->setChecked(false);  // Game
  menu->close();
  EXPECT_TRUE(report->isColumnHidden(4));
  report->header()->setSortIndicator(5, Qt::DescendingOrder);
  Close();

  std::ifstream file(SettingsFile());
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("[Columns]\nvisible_columns=game_type,score,recorded\nsort_column=score\nsort_descending=1\n"),
            std::string::npos)
      << text;

  TForm1& again = Open();
  EXPECT_TRUE(again.ListView1->ReportView()->isColumnHidden(4));
  EXPECT_TRUE(again.ListView1->ReportView()->isColumnHidden(6));
  EXPECT_FALSE(again.ListView1->ReportView()->isColumnHidden(5));
  EXPECT_EQ(again.ListView1->SortColumn(), 5);
  EXPECT_EQ(again.ListView1->SortOrder(), Qt::DescendingOrder);
  WaitIndexed();
  EXPECT_EQ(ShownNames(), (std::vector<std::string>{"b.dm_68", "a.dm_68"}));
}

TEST_F(LibraryWindowTest, FilterLanguageInTheWindow) {
  AddScanned("monday.dm_68", {.map = "q3dm6", .game_type = 1, .players = {{"^1Anna", 5}, {"Bert", 3}},
                              .timestamp = "2019-03-04 12:00:00"});
  AddScanned("tuesday.dm_68", {.map = "q3dm17", .game_type = 4, .game = "cpma", .players = {{"Carl", 1}},
                               .timestamp = "2020-03-04 12:00:00", .server = "Duel Heaven"});
  AddDemo("anna_old", "q3dm6");  // unknown to the library: matched on name and map only
  PointSettingsAtGame();
  Open();
  WaitIndexed();
  struct Case {
    QString filter;
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      {"", {"anna_old", "monday.dm_68", "tuesday.dm_68"}},
      {"ANNA", {"anna_old", "monday.dm_68"}},  // a player's plain name or a demo name, any case
      {"player:anna", {"monday.dm_68"}},
      {"map:q3dm6", {"anna_old", "monday.dm_68"}},
      {"q3dm6 -anna", {}},
      {"type:tournament", {"monday.dm_68"}},
      {"-player:anna", {"anna_old", "tuesday.dm_68"}},
      {"heaven", {"tuesday.dm_68"}},  // the server's name
      {"game:cpma", {"tuesday.dm_68"}},
      {"year:2019", {"monday.dm_68"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.filter.toStdString());
    Filter(c.filter);
    EXPECT_EQ(ShownNames(), c.shown);
  }
}

TEST_F(LibraryWindowTest, CtrlFFocusesTheFilterAndEscapeClearsIt) {
  AddDemos({"a", "b"});
  PointSettingsAtGame();
  Open();
  ShowActive();
  Window().ListView1->ReportView()->setFocus();
  QTest::keyClick(&Window(), Qt::Key_F, Qt::ControlModifier);
  QLineEdit* field = Window().ListView1->FilterEdit();
  ASSERT_TRUE(field->hasFocus());
  QTest::keyClicks(field, "b");
  EXPECT_EQ(ShownNames(), std::vector<std::string>{"b"});
  QTest::keyClick(field, Qt::Key_Escape);
  EXPECT_EQ(field->text(), "");
  EXPECT_EQ(ShownNames(), (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(Window().isVisible()) << "Escape in the field closes nothing";
}

// Select All, Move to Playlist and Delete take the shown demos only; a
// selected demo that the filter then hides is no longer selected.
TEST_F(LibraryWindowTest, CommandsActOnTheShownDemosOnly) {
  AddDemos({"alpha", "alpine", "beta", "gamma"});
  PointSettingsAtGame();
  TForm1& window = Open();
  Select(window.ListView1, {"beta", "alpha"});
  Filter("alp");
  EXPECT_EQ(window.ListView1->SelectedRows(), std::vector<std::size_t>{0}) << "beta hidden, so not selected";
  Item("SelectAll1")->trigger();
  Item("Movetoplaylist1")->trigger();
  EXPECT_EQ(Names(window.ListView2), (std::vector<std::string>{"alpha", "alpine"}));
  EXPECT_EQ(Names(window.ListView1), (std::vector<std::string>{"beta", "gamma"}));

  Filter("gam");
  Item("SelectAll1")->trigger();
  Item("Delete1")->trigger();  // the confirmation is answered Yes
  EXPECT_FALSE(std::filesystem::exists(DemoDir() + "/gamma.dm3"));
  EXPECT_TRUE(std::filesystem::exists(DemoDir() + "/beta.dm3"));
  Filter("");
  EXPECT_EQ(ShownNames(), (std::vector<std::string>{"alpha", "alpine", "beta"}));
}

// The user filters, selects and moves demos while the worker indexes the
// folder, then refreshes, which cancels the worker; the list and the facts
// stay whole and the late reports of the cancelled worker change nothing.
TEST_F(LibraryWindowTest, UserKeepsWorkingWhileTheFolderIsIndexed) {
  constexpr int kDemos = 150;
  for (int i = 0; i < kDemos; ++i)
    AddScanned("demo" + std::to_string(1000 + i) + ".dm_68",
               {.players = {{i % 2 ? "Anna" : "Bert", i}}, .timestamp = "2020-01-01 00:00:00"});
  PointSettingsAtGame();
  TForm1& window = Open();
  window.show();
  Filter("demo11");
  Item("SelectAll1")->trigger();
  Item("Movetoplaylist1")->trigger();
  EXPECT_EQ(window.ListView2->Model()->Entries().size(), 50u);
  QTest::qWait(20);
  Filter("player:anna");
  QCoreApplication::processEvents();
  Item("RefreshList1")->trigger();  // cancels the worker, starts another
  EXPECT_TRUE(window.ListView2->Model()->Entries().empty());
  Filter("");
  WaitIndexed();
  QTest::qWait(150);  // a report of a cancelled worker would have come by now
  EXPECT_EQ(window.ListView1->Model()->Entries().size(), std::size_t(kDemos));
  for (int i : {0, 1, 99, 149}) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Cell("demo" + std::to_string(1000 + i) + ".dm_68", 4), i % 2 ? "Anna" : "Bert");
  }
  Filter("player:anna");
  EXPECT_EQ(ShownNames().size(), std::size_t(kDemos / 2));
}

TEST_F(LibraryWindowTest, FindInAllDemoFoldersGoesToTheFoundDemo) {
  const std::string other = root_ + "/other demos";
  std::filesystem::create_directories(other);
  AddScanned("here.dm_68", {.players = {{"Zed", 1}}});
  AddScanned("there.dm_68", {.map = "q3dm6", .players = {{"^3Ze^7dd", 4}}, .timestamp = "2021-07-08 09:10:11"},
             other);
  AddScanned("nobody.dm_68", {.players = {{"Anna", 4}}}, other);
  PointSettingsAtGame();
  TForm1& window = Open();
  WaitIndexed();
  folders_.answer = other;
  Item("SetDemoDirectorybaseq3demosisactive1")->trigger();
  WaitIndexed();
  folders_.answer = DemoDir();
  Item("SetDemoDirectorybaseq3demosisactive1")->trigger();
  Filter("nothing matches this");

  Item("FindinAllDemoFolders1")->trigger();
  TFindDemos* dialog = window.FindDemos;
  ASSERT_NE(dialog, nullptr);
  dialog->FindEdit->setText("zed");
  dialog->Search();
  ASSERT_EQ(dialog->ResultList->topLevelItemCount(), 2);
  // Newest first: demo, folder, map, date, score.
  const QTreeWidgetItem* first = dialog->ResultList->topLevelItem(0);
  EXPECT_EQ(first->text(0), "there.dm_68");
  EXPECT_EQ(first->text(1), QString::fromStdString(other));
  EXPECT_EQ(first->text(2), "q3dm6");
  EXPECT_EQ(first->text(3), ShortDate(2021, 7, 8));
  EXPECT_EQ(first->text(4), "4");
  dialog->ResultList->setCurrentItem(dialog->ResultList->topLevelItem(0));
  emit dialog->ResultList->itemActivated(dialog->ResultList->topLevelItem(0), 0);

  EXPECT_EQ(window.CurrentSettings().demos_dir, other);
  EXPECT_EQ(window.ListView1->FilterEdit()->text(), "") << "the filter hid the found demo";
  const std::vector<std::size_t> selected = window.ListView1->SelectedRows();
  ASSERT_EQ(selected.size(), 1u);
  EXPECT_EQ(window.ListView1->Model()->Entries()[selected[0]].demo_name, "there.dm_68");
  WaitIndexed();
}

}  // namespace
}  // namespace kv::test
