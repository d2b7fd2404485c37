#pragma once

#include <QListView>
#include <QTreeView>
#include <QWidget>
#include <functional>
#include <vector>

#include "app/DemoListModel.h"
#include "app/DemoListProxy.h"

class QLineEdit;
class QStackedLayout;

namespace kv {

class FitDelegate;

// The four views a list can take: "Big Icons", "Small Icons", "List" and
// "Detailed List".
enum class ListViewStyle { BigIcons, SmallIcons, List, Detailed };

// One list of the main window: a report view and an icon/list view over the
// same model and the same selection, one of them shown at a time. Multiple
// selection that stays visible without the focus, drags of the whole
// selection, Enter and double-click reported to the window. The demo list
// also has a filter field above its views, headers that sort, and a header
// menu that chooses the shown columns. The views show the model through a
// DemoListProxy; rows here are always the model's rows, and only the rows
// shown can be selected.
class DemoListView : public QWidget {
  Q_OBJECT
 public:
  DemoListView(DemoListModel* model, QWidget* parent = nullptr);

  DemoListModel* Model() const { return model_; }
  DemoListProxy* Proxy() const { return proxy_; }
  // The filter field of the demo list; none in the play list.
  QLineEdit* FilterEdit() const { return filter_; }
  void FocusFilter();
  QItemSelectionModel* Selection() const;
  QAbstractItemView* CurrentView() const;
  QTreeView* ReportView() const { return report_; }
  QListView* IconView() const { return icons_; }

  void SetStyle(ListViewStyle style);
  ListViewStyle Style() const { return style_; }

  // Selected rows, ascending, and their number.
  std::vector<std::size_t> SelectedRows() const;
  int SelectedCount() const;
  void SelectRows(const std::vector<std::size_t>& rows);
  void SelectAll();

  // Whether dragging the mouse with the left button starts a drag.
  void SetAutoDrag(bool on);
  // Starts the in-place edit of the first selected entry's caption.
  void EditFirstSelected();
  // Column widths follow their contents; the name column then gives way so
  // that the map and length columns stay in view (FitNameColumn).
  void FitColumns();
  // Cell sizes of the icon and list views follow the captions.
  void FitGrid();

  // Whether the filter lets model row `row` show.
  bool Shown(std::size_t row) const;
  // The shown columns (one flag per model column) and the sorting column
  // (-1: the model's own order) with its order.
  std::vector<bool> VisibleColumns() const;
  void SetVisibleColumns(const std::vector<bool>& visible);
  int SortColumn() const;
  Qt::SortOrder SortOrder() const;
  void SortBy(int column, Qt::SortOrder order);

  // The hover hint; empty shows none.
  void SetHint(const QString& hint);

  std::function<void()> on_activate;  // Enter, or a double-click

 signals:
  // The user chose the shown columns, or the sorting, in the header.
  void ColumnsChosen();
  void SortChosen();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Watch(QAbstractItemView* view);
  void FitNameColumn();
  void FitFactColumns();
  void SetUpDemoList();
  void ShowColumnMenu(const QPoint& at);

  DemoListModel* model_;
  DemoListProxy* proxy_;
  QLineEdit* filter_ = nullptr;
  QTreeView* report_;
  FitDelegate* fit_delegate_;  // the report's cells, measured once per text while the columns are fitted
  QListView* icons_;
  QStackedLayout* stack_;
  ListViewStyle style_ = ListViewStyle::Detailed;
  bool auto_drag_ = true;
  QString hint_;
  int name_content_width_ = 0;  // the name column's width for its contents
};

}  // namespace kv
