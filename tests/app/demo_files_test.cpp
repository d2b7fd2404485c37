// Deleting, renaming and re-pointing demos from the main window, on real files
// in a scratch game folder.

#include <QFont>
#include <QLineEdit>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "tests/app/WindowFixture.h"

namespace kv::test {
namespace {

namespace fs = std::filesystem;

class DemoFilesTest : public WindowTest {
 protected:
  void SetUp() override {
    AddDemos({"a", "b", "c", "d"});
    PointSettingsAtGame();
    Open();
  }
  // Ends an in-place edit of `row`'s caption with `text`, as the editor does.
  void EditCaption(int row, const std::string& text) {
    DemoListModel* model = Window().ListView1->Model();
    model->setData(model->index(row, 0), QString::fromStdString(text), Qt::EditRole);
  }
  bool DemoExists(const std::string& name) { return fs::exists(DemoDir() + "/" + name + ".dm3"); }
};

TEST_F(DemoFilesTest, DeleteAsksThenDeletesAndRelists) {
  Select(Window().ListView1, {"c"});
  Item("Movetoplaylist1")->trigger();
  Select(Window().ListView1, {"a", "b", "d"});
  messages_.answers = {Answer::Yes};
  Item("Delete1")->trigger();
  ASSERT_EQ(messages_.shown.size(), 1u);
  EXPECT_EQ(messages_.shown[0].first, MessageKind::Confirmation);
  EXPECT_EQ(messages_.shown[0].second,
            "Really delete the 3 selected file(s) from\r\n" + game_dir_ + "/baseq3/demos ?");
  EXPECT_FALSE(DemoExists("a"));
  EXPECT_FALSE(DemoExists("d"));
  EXPECT_EQ(Names(Window().ListView1), (std::vector<std::string>{"c"}));
  EXPECT_TRUE(Names(Window().ListView2).empty());
}

TEST_F(DemoFilesTest, AnsweringNoChangesNothing) {
  Select(Window().ListView1, {"b", "c"});
  messages_.answers = {Answer::No};
  Item("Delete1")->trigger();
  EXPECT_TRUE(DemoExists("b"));
  EXPECT_EQ(Names(Window().ListView1).size(), 4u);
  EXPECT_EQ(Window().ListView1->SelectedRows(), (std::vector<std::size_t>{1, 2}));
}

TEST_F(DemoFilesTest, RenameOutcomes) {
  struct Case {
    const char* from;
    const char* to;
    bool renamed;
  } cases[] = {
      {"a", "zz", true},   // resorts to the end
      {"zz", "b", false},  // the name is taken: the caption goes back
  };
  for (const Case& c : cases) {
    const std::vector<std::string> before = Names(Window().ListView1);
    const auto row = std::find(before.begin(), before.end(), c.from) - before.begin();
    EditCaption(int(row), c.to);
    SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
    EXPECT_EQ(DemoExists(c.from), !c.renamed);
    std::vector<std::string> expected = before;
    if (c.renamed) {
      expected.erase(expected.begin() + row);
      expected.push_back(c.to);
    }
    EXPECT_EQ(Names(Window().ListView1), expected);
  }
  EXPECT_TRUE(DemoExists("zz"));
}

TEST_F(DemoFilesTest, RenameTakesTheDescriptionAlongAndKeepsTheSelectionOnTheEntry) {
  const std::string descriptions = program_dir_ + "/description/map/";
  std::ofstream(descriptions + "b.description") << "my notes";
  Select(Window().ListView1, {"b"});
  EditCaption(1, "e");
  EXPECT_TRUE(fs::exists(descriptions + "e.description"));
  EXPECT_FALSE(fs::exists(descriptions + "b.description"));
  EXPECT_EQ(Names(Window().ListView1), (std::vector<std::string>{"a", "c", "d", "e"}));
  EXPECT_EQ(Window().ListView1->SelectedRows(), (std::vector<std::size_t>{3}));
  EXPECT_EQ(Window().ListView1->Model()->Entries()[3].map_name, "q3dm17");
}

TEST_F(DemoFilesTest, RenameItemEditsOnlyDemoListCaptions) {
  Window().show();
  Select(Window().ListView1, {"c"});
  Item("Rename1")->trigger();
  const QLineEdit* editor = Window().ListView1->CurrentView()->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->text(), "c");
  DemoListModel* play = Window().ListView2->Model();
  Select(Window().ListView1, {"a"});
  Item("Movetoplaylist1")->trigger();
  EXPECT_FALSE(play->flags(play->index(0, 0)) & Qt::ItemIsEditable);
}

// A Quake Live demo may go into the play list, which marks it at once: struck
// out, with the reason as its tooltip. The other play-list demos carry no mark.
TEST_F(DemoFilesTest, QuakeLiveDemosAreMarkedInThePlayList) {
  std::ofstream(DemoDir() + "/duel.dm_73", std::ios::binary) << "recorded";
  Item("RefreshList1")->trigger();
  DemoListModel* demos = Window().ListView1->Model();
  DemoListModel* play = Window().ListView2->Model();
  const auto tooltip = [](DemoListModel* model, int row) { return model->data(model->index(row, 0), Qt::ToolTipRole); };
  const int listed = static_cast<int>(std::find_if(demos->Entries().begin(), demos->Entries().end(),
                                                   [](const DemoEntry& e) { return e.demo_name == "duel.dm_73"; }) -
                                      demos->Entries().begin());
  // In the demo list it is grey, as every demo the game cannot play, not struck out.
  EXPECT_EQ(tooltip(demos, listed).toString().toStdString(),
            "The demo \"duel.dm_73\" is a Quake Live demo: the game cannot play it.");
  EXPECT_FALSE(demos->data(demos->index(listed, 0), Qt::FontRole).value<QFont>().strikeOut());

  Select(Window().ListView1, {"a", "duel.dm_73"});
  Item("Movetoplaylist1")->trigger();
  ASSERT_EQ(Names(Window().ListView2), (std::vector<std::string>{"a", "duel.dm_73"}));
  EXPECT_FALSE(tooltip(play, 0).isValid());
  EXPECT_EQ(tooltip(play, 1).toString().toStdString(),
            "The demo \"duel.dm_73\" is a Quake Live demo: the game cannot play it. Remove it from the play list.");
  EXPECT_TRUE(play->data(play->index(1, 0), Qt::FontRole).value<QFont>().strikeOut());
  EXPECT_FALSE(play->data(play->index(0, 0), Qt::FontRole).value<QFont>().strikeOut());
}

// Return ends the in-place edit; it is the editor's key, not the list's, so
// it opens no properties dialog.
TEST_F(DemoFilesTest, ReturnThatConfirmsARenameOpensNothing) {
  ShowActive();
  Select(Window().ListView1, {"c"});
  Item("Rename1")->trigger();
  auto* editor = Window().ListView1->CurrentView()->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  editor->setFocus();
  editor->setText("e");
  QTest::keyClick(editor, Qt::Key_Return);
  QCoreApplication::processEvents();
  EXPECT_TRUE(DemoExists("e"));
  EXPECT_EQ(Window().PropForm, nullptr);

  // Return on the list itself still opens the dialog.
  Window().ListView1->CurrentView()->setFocus();
  QTest::keyClick(Window().ListView1->CurrentView(), Qt::Key_Return);
  EXPECT_NE(Window().PropForm, nullptr);
}

TEST_F(DemoFilesTest, SetDemoDirectoryRelistsAndSetsTheCaption) {
  const std::string other = root_ + "/elsewhere";
  fs::create_directories(other);
  std::ofstream(other + "/q.dm3") << "x";
  Select(Window().ListView1, {"a"});
  Item("Movetoplaylist1")->trigger();

  Item("SetDemoDirectorybaseq3demosisactive1")->trigger();  // cancelled
  EXPECT_EQ(Names(Window().ListView2), (std::vector<std::string>{"a"}));
  EXPECT_EQ(Window().windowTitle().toStdString(), "Kinoreel Vezidir (" + DemoDir() + ")");

  folders_.answer = other;
  Item("SetDemoDirectorybaseq3demosisactive1")->trigger();
  EXPECT_EQ(folders_.prompts.back(),
            "Please search your Demo path. Remember, if you change the Demo path, you can not play demos!");
  EXPECT_EQ(Names(Window().ListView1), (std::vector<std::string>{"q"}));
  EXPECT_TRUE(Names(Window().ListView2).empty());
  EXPECT_EQ(Window().windowTitle().toStdString(), "Kinoreel Vezidir (" + other + ")");
}

TEST_F(DemoFilesTest, DeleteAndRenameActOnTheFolderTheListShows) {
  const std::string other = root_ + "/elsewhere";
  fs::create_directories(other);
  for (const char* name : {"a", "b"}) std::ofstream(other + "/" + name + ".dm3") << "listed";
  folders_.answer = other;
  Item("SetDemoDirectorybaseq3demosisactive1")->trigger();

  Select(Window().ListView1, {"a"});
  messages_.answers = {Answer::Yes};
  Item("Delete1")->trigger();
  EditCaption(0, "renamed");  // b, now the only entry

  EXPECT_EQ(messages_.shown.at(0).second, "Really delete the 1 selected file(s) from\r\n" + other + " ?");
  EXPECT_FALSE(fs::exists(other + "/a.dm3"));
  EXPECT_TRUE(fs::exists(other + "/renamed.dm3"));
  EXPECT_EQ(Names(Window().ListView1), (std::vector<std::string>{"renamed"}));
  EXPECT_TRUE(DemoExists("a"));  // the game's own files of those names stay
  EXPECT_TRUE(DemoExists("b"));
}

}  // namespace
}  // namespace kv::test
