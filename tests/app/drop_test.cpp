// Drops through the real views: drag-enter, drag-move and drop events sent to
// the target view's viewport at the target entry (or below the entries).

#include <QDragEnterEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>

#include "tests/app/WindowFixture.h"

namespace kv::test {
namespace {

struct DropCase {
  const char* name;
  std::vector<std::string> play;       // moved to the play list first, in this order
  std::vector<std::string> selected;   // then selected in the source list
  ListKind source;
  ListKind target;
  int target_row;                      // -1: the empty area below the entries
  ListViewStyle style;                 // of the target list
  std::vector<std::string> expect_demo;
  std::vector<std::string> expect_play;
};

void PrintTo(const DropCase& c, std::ostream* out) { *out << c.name; }

class DropTest : public WindowTest, public ::testing::WithParamInterface<DropCase> {
 protected:
  void Drop(DemoListView* source, DemoListView* target, int row) {
    QAbstractItemView* view = target->CurrentView();
    const QPoint at = row >= 0 ? view->visualRect(view->model()->index(row, 0)).center()
                               : QPoint(view->viewport()->width() / 2, view->viewport()->height() - 3);
    std::unique_ptr<QMimeData> data(source->Model()->mimeData({}));
    QDragEnterEvent enter(at, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view->viewport(), &enter);
    QDragMoveEvent move(at, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view->viewport(), &move);
    QDropEvent drop(QPointF(at), Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view->viewport(), &drop);
  }
};

TEST_P(DropTest, GivesTheListsOfTheDragRules) {
  const DropCase& c = GetParam();
  AddDemos({"1", "2", "3", "4", "a", "b", "w", "x", "y", "z"});
  PointSettingsAtGame();
  TForm1& window = Open();
  window.show();
  for (const std::string& name : c.play) {
    Select(window.ListView1, {name});
    Item("Movetoplaylist1")->trigger();
  }
  DemoListView* source = c.source == ListKind::DemoList ? window.ListView1 : window.ListView2;
  DemoListView* target = c.target == ListKind::DemoList ? window.ListView1 : window.ListView2;
  target->SetStyle(c.style);
  QCoreApplication::processEvents();  // lays out the icon views
  Select(source, c.selected);

  Drop(source, target, c.target_row);

  EXPECT_EQ(Names(window.ListView1), c.expect_demo);
  EXPECT_EQ(Names(window.ListView2), c.expect_play);
}

const std::vector<std::string> kDemoAll{"1", "2", "3", "4", "a", "b", "w", "x", "y", "z"};
const std::vector<std::string> kDemoWithout1234{"a", "b", "w", "x", "y", "z"};
const std::vector<std::string> kDemoWithoutWxyz{"1", "2", "3", "4", "a", "b"};
const std::vector<std::string> k1234{"1", "2", "3", "4"};
const std::vector<std::string> kXyzw{"x", "y", "z", "w"};

INSTANTIATE_TEST_SUITE_P(
    Drops, DropTest,
    ::testing::Values(
        DropCase{"GroupBeforeTarget", kXyzw, {"a", "b"}, ListKind::DemoList, ListKind::PlayList, 2,
                 ListViewStyle::Detailed, {"1", "2", "3", "4"}, {"x", "y", "a", "b", "z", "w"}},
        DropCase{"GroupBeforeTargetInIconView", kXyzw, {"a", "b"}, ListKind::DemoList,
                 ListKind::PlayList, 2, ListViewStyle::BigIcons, {"1", "2", "3", "4"},
                 {"x", "y", "a", "b", "z", "w"}},
        DropCase{"GroupOnEmptyAreaIsAppended", kXyzw, {"b", "a"}, ListKind::DemoList,
                 ListKind::PlayList, -1, ListViewStyle::Detailed, {"1", "2", "3", "4"},
                 {"x", "y", "z", "w", "a", "b"}},
        DropCase{"DownwardsLandsAfterTarget", k1234, {"1"}, ListKind::PlayList, ListKind::PlayList, 2,
                 ListViewStyle::Detailed, kDemoWithout1234, {"2", "3", "1", "4"}},
        DropCase{"ReorderInListView", k1234, {"1"}, ListKind::PlayList, ListKind::PlayList, 2,
                 ListViewStyle::List, kDemoWithout1234, {"2", "3", "1", "4"}},
        DropCase{"OneOnEmptyAreaDoesNotReorder", k1234, {"1"}, ListKind::PlayList,
                 ListKind::PlayList, -1, ListViewStyle::Detailed, kDemoWithout1234, k1234},
        DropCase{"BackToSortedPlaces", kXyzw, {"z", "w"}, ListKind::PlayList, ListKind::DemoList, 0,
                 ListViewStyle::Detailed, {"1", "2", "3", "4", "a", "b", "w", "z"}, {"x", "y"}},
        DropCase{"BackToSortedPlacesInSmallIcons", kXyzw, {"x"}, ListKind::PlayList,
                 ListKind::DemoList, -1, ListViewStyle::SmallIcons,
                 {"1", "2", "3", "4", "a", "b", "x"}, {"y", "z", "w"}},
        DropCase{"DemoListRefusesItsOwnDrag", kXyzw, {"a"}, ListKind::DemoList, ListKind::DemoList,
                 0, ListViewStyle::Detailed, kDemoWithoutWxyz, kXyzw}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowTest, MovedEntriesArriveUnselectedAndOthersKeepTheirSelection) {
  AddDemos({"a", "b", "c", "d"});
  PointSettingsAtGame();
  TForm1& window = Open();
  Select(window.ListView1, {"a", "c"});
  Item("Movetoplaylist1")->trigger();
  Select(window.ListView1, {"b", "d"});
  Select(window.ListView2, {"c"});
  Item("Movetoplaylist1")->trigger();
  EXPECT_EQ(Names(window.ListView2), (std::vector<std::string>{"a", "c", "b", "d"}));
  EXPECT_EQ(window.ListView2->SelectedRows(), (std::vector<std::size_t>{1}));
  EXPECT_EQ(window.StatusText(1), "Play List: 1 demo(s) selected");

  Select(window.ListView2, {"a", "b"});
  Select(window.ListView1, {});
  Item("Remove1")->trigger();
  EXPECT_EQ(Names(window.ListView1), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(Names(window.ListView2), (std::vector<std::string>{"c", "d"}));
  EXPECT_EQ(window.ListView1->SelectedCount(), 0);
  EXPECT_EQ(window.StatusText(0), "Demo List: 0 demo(s) selected");
}

TEST_F(WindowTest, MovesKeepTheListScrolledWhereItWas) {
  for (int i = 100; i < 300; ++i) AddDemo("demo" + std::to_string(i));
  PointSettingsAtGame();
  TForm1& window = Open();
  window.show();
  QCoreApplication::processEvents();
  QAbstractItemView* view = window.ListView1->CurrentView();
  view->scrollToBottom();
  const int scrolled = view->verticalScrollBar()->value();
  ASSERT_GT(scrolled, 0);
  Select(window.ListView1, {"demo290"});
  Item("Movetoplaylist1")->trigger();
  QCoreApplication::processEvents();
  EXPECT_GE(view->verticalScrollBar()->value(), scrolled - 1);
}

}  // namespace
}  // namespace kv::test
