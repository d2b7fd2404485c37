// The layout rule: each list is half the client width, rounded down, at its
// edge of the window, with the status panels under them.

#include <QHeaderView>
#include <QLabel>
#include <QTest>
#include <QTreeView>
#include <algorithm>

#include "tests/app/WindowFixture.h"

namespace kv::test {
namespace {

TEST_F(WindowTest, ListsTakeHalfTheClientWidthEachAtOddAndEvenWidths) {
  PointSettingsAtGame();
  TForm1& window = Open();
  window.show();
  int previous_width = -1;
  int previous_list_width = -1;
  for (int width : {697, 698, 699, 400, 401}) {
    window.resize(width, 500);
    QCoreApplication::processEvents();
    const QWidget* client = window.centralWidget();
    const int client_width = client->width();
    const int half = client_width / 2;
    SCOPED_TRACE(client_width);
    EXPECT_EQ(window.ListView1->geometry(), QRect(0, 0, half, client->height() - 16));
    EXPECT_EQ(window.ListView2->geometry(), QRect(client_width - half, 0, half, client->height() - 16));
    // The two panels; the demo library's note sits inside the first.
    const QList<QLabel*> panels = window.findChild<QWidget*>("StatusBar1")
                                      ->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_EQ(panels.size(), 2);
    EXPECT_EQ(panels[0]->width(), half);
    EXPECT_EQ(panels[1]->width(), half);
    EXPECT_EQ(panels[0]->height(), 16);
    if (previous_width >= 0 && std::abs(width - previous_width) == 1) {
      EXPECT_LE(std::abs(window.ListView1->width() - previous_list_width), 1);
      EXPECT_LE(std::abs(window.ListView2->width() - previous_list_width), 1);
    }
    previous_width = width;
    previous_list_width = half;
  }
}

// At the window's usual width, long demo names give way: the map and length
// columns show whole inside the list, each at least as wide as its contents.
TEST_F(WindowTest, MapAndLengthColumnsStayInViewBesideLongNames) {
  AddDemos({"2000-04-12_q3dm17_fatal1ty_versus_everyone_final", "short"});
  PointSettingsAtGame();
  TForm1& window = Open();
  window.resize(696, 630);
  window.show();
  QCoreApplication::processEvents();
  const QTreeView* report = window.ListView1->ReportView();
  // The tree view hides its size hint; the item view's public one reaches it.
  const QAbstractItemView* items = report;
  const int viewport = report->viewport()->width();
  for (int column : {1, 2}) {
    SCOPED_TRACE(column);
    const int wanted = std::max(items->sizeHintForColumn(column),
                                report->header()->sectionSizeHint(column));
    EXPECT_GE(report->columnWidth(column), wanted);
    EXPECT_LE(report->header()->sectionViewportPosition(column) + report->columnWidth(column),
              viewport);
  }
  EXPECT_LT(report->columnWidth(0), items->sizeHintForColumn(0)) << "the long name is cut";

  window.resize(1600, 630);  // room for everything: the names show whole
  QCoreApplication::processEvents();
  EXPECT_GE(report->columnWidth(0), items->sizeHintForColumn(0));
}

}  // namespace
}  // namespace kv::test
