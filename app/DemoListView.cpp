#include "app/DemoListView.h"

#include <QApplication>
#include <QDrag>
#include <QFontMetrics>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QStackedLayout>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>
#include <map>
#include <utility>

#include "app/DemoColumns.h"
#include "views/LocalText.h"

namespace kv {
namespace {

// The picture that follows the pointer: one demo picture for one entry, a
// small stack of them for several.
QPixmap DragPicture(int count) {
  const QPixmap one(":/pictures/demo-32.png");
  if (count < 2) return one;
  QPixmap stack(one.width() + 8, one.height() + 8);
  stack.fill(Qt::transparent);
  QPainter painter(&stack);
  for (int i = 2; i >= 0; --i) painter.drawPixmap(i * 4, i * 4, one);
  return stack;
}

// An item view that drags the whole selection of its list and leaves the
// moving of entries to the drop.
template <class Base>
class SelectionDragView : public Base {
 public:
  using Base::Base;

 protected:
  void startDrag(Qt::DropActions) override {
    const QModelIndexList rows = this->selectionModel()->selectedRows();
    if (rows.isEmpty()) return;
    auto* drag = new QDrag(this);
    drag->setMimeData(this->model()->mimeData(rows));
    const QPixmap picture = DragPicture(int(rows.size()));
    drag->setPixmap(picture);
    drag->setHotSpot(QPoint(picture.width() / 2, picture.height() / 2));
    drag->exec(Qt::MoveAction, Qt::MoveAction);
  }
};

void SetUpCommon(QAbstractItemView* view, const DemoListModel* model) {
  view->setSelectionMode(QAbstractItemView::ExtendedSelection);
  view->setSelectionBehavior(QAbstractItemView::SelectRows);
  view->setDragEnabled(true);
  view->setAcceptDrops(true);
  view->setDropIndicatorShown(true);
  view->setDragDropMode(QAbstractItemView::DragDrop);
  view->setDefaultDropAction(Qt::MoveAction);
  // A drop lands on the entry under the pointer, never between two entries.
  view->setDragDropOverwriteMode(true);
  view->setEditTriggers(model->Kind() == ListKind::DemoList
                            ? QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked
                            : QAbstractItemView::NoEditTriggers);
  // The selection keeps its highlight colour when the list loses the focus.
  QPalette palette = view->palette();
  palette.setBrush(QPalette::Inactive, QPalette::Highlight, palette.brush(QPalette::Active, QPalette::Highlight));
  palette.setBrush(QPalette::Inactive, QPalette::HighlightedText,
                   palette.brush(QPalette::Active, QPalette::HighlightedText));
  view->setPalette(palette);
}

}  // namespace

// The report view's cells. While the columns are fitted, the cells after the
// first (the demo name with its picture) are measured once per column and
// text: in them nothing but the text sets the size, and a fit measures up to
// a thousand rows, most of them repeating a map or a length. What was
// measured is forgotten at the fit's end, so a later font or style is
// measured afresh.
class FitDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  // Measures through `fit` with the sizes remembered.
  template <class Fit>
  void Fitting(Fit&& fit) {
    fitting_ = true;
    fit();
    fitting_ = false;
    sizes_.clear();
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    if (!fitting_ || index.column() == 0) return QStyledItemDelegate::sizeHint(option, index);
    const std::pair<int, QString> key(index.column(), index.data(Qt::DisplayRole).toString());
    const auto found = sizes_.find(key);
    if (found != sizes_.end()) return found->second;
    const QSize size = QStyledItemDelegate::sizeHint(option, index);
    sizes_.emplace(key, size);
    return size;
  }

 private:
  bool fitting_ = false;
  mutable std::map<std::pair<int, QString>, QSize> sizes_;
};

DemoListView::DemoListView(DemoListModel* model, QWidget* parent)
    : QWidget(parent),
      model_(model),
      proxy_(new DemoListProxy(model, this)),
      report_(new SelectionDragView<QTreeView>(this)),
      fit_delegate_(new FitDelegate(report_)),
      icons_(new SelectionDragView<QListView>(this)),
      stack_(new QStackedLayout) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  stack_->setContentsMargins(0, 0, 0, 0);
  report_->setModel(proxy_);
  report_->setItemDelegate(fit_delegate_);
  icons_->setModel(proxy_);
  icons_->setSelectionModel(report_->selectionModel());
  SetUpCommon(report_, model);
  SetUpCommon(icons_, model);

  report_->setRootIsDecorated(false);
  report_->setItemsExpandable(false);
  report_->setUniformRowHeights(true);
  report_->setAllColumnsShowFocus(true);
  report_->header()->setStretchLastSection(false);
  report_->header()->setSectionsMovable(false);
  report_->header()->setSectionResizeMode(QHeaderView::Interactive);

  icons_->setLayoutMode(QListView::Batched);
  icons_->setBatchSize(500);

  stack_->addWidget(report_);
  stack_->addWidget(icons_);
  if (model->Kind() == ListKind::DemoList) SetUpDemoList();
  layout->addLayout(stack_);
  Watch(report_);
  Watch(icons_);
  SetStyle(ListViewStyle::Detailed);

  // Columns follow their contents whenever the rows change.
  connect(model, &QAbstractItemModel::modelReset, this, &DemoListView::FitColumns);
  connect(model, &QAbstractItemModel::layoutChanged, this, &DemoListView::FitColumns);
  connect(model, &QAbstractItemModel::dataChanged, this, &DemoListView::FitFactColumns);
  FitColumns();
}

// The filter field above the views, the sorting headers and the header's
// menu of columns.
void DemoListView::SetUpDemoList() {
  filter_ = new QLineEdit(this);
  filter_->setObjectName("DemoFilter1");
  filter_->setPlaceholderText(QStringLiteral("Filter: words, map:, player:, type:, game:, year:, -word"));
  filter_->setClearButtonEnabled(true);
  filter_->installEventFilter(this);
  static_cast<QVBoxLayout*>(layout())->addWidget(filter_);
  connect(filter_, &QLineEdit::textChanged, proxy_, &DemoListProxy::SetFilterText);

  QHeaderView* header = report_->header();
  header->setSectionsClickable(true);
  header->setSortIndicatorShown(true);
  header->setSortIndicator(-1, Qt::AscendingOrder);
  connect(header, &QHeaderView::sortIndicatorChanged, this, [this](int column, Qt::SortOrder order) {
    proxy_->sort(column, order);
    emit SortChosen();
  });
  header->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(header, &QWidget::customContextMenuRequested, this, &DemoListView::ShowColumnMenu);
}

void DemoListView::ShowColumnMenu(const QPoint& at) {
  auto* menu = new QMenu(this);
  menu->setObjectName("ColumnMenu");
  menu->setAttribute(Qt::WA_DeleteOnClose);
  for (int column = 0; column < model_->columnCount(); ++column) {
    QAction* action = menu->addAction(QString::fromLatin1(ColumnCaption(column)));
    action->setCheckable(true);
    action->setChecked(!report_->isColumnHidden(column));
    action->setEnabled(column >= kFirstChosenColumn);
    connect(action, &QAction::toggled, this, [this, column](bool on) {
      report_->setColumnHidden(column, !on);
      if (on) report_->resizeColumnToContents(column);
      emit ColumnsChosen();
    });
  }
  menu->popup(report_->header()->mapToGlobal(at));
}

void DemoListView::FocusFilter() {
  if (!filter_) return;
  filter_->setFocus(Qt::ShortcutFocusReason);
  filter_->selectAll();
}

bool DemoListView::Shown(std::size_t row) const {
  return proxy_->mapFromSource(model_->index(int(row), 0)).isValid();
}

std::vector<bool> DemoListView::VisibleColumns() const {
  std::vector<bool> visible;
  for (int column = 0; column < model_->columnCount(); ++column) visible.push_back(!report_->isColumnHidden(column));
  return visible;
}

void DemoListView::SetVisibleColumns(const std::vector<bool>& visible) {
  for (int column = 0; column < model_->columnCount() && std::size_t(column) < visible.size(); ++column)
    report_->setColumnHidden(column, !visible[std::size_t(column)]);
}

int DemoListView::SortColumn() const { return report_->header()->sortIndicatorSection(); }
Qt::SortOrder DemoListView::SortOrder() const { return report_->header()->sortIndicatorOrder(); }

void DemoListView::SortBy(int column, Qt::SortOrder order) {
  const QSignalBlocker quiet(report_->header());
  report_->header()->setSortIndicator(column, order);
  proxy_->sort(column, order);
}

void DemoListView::Watch(QAbstractItemView* view) {
  view->installEventFilter(this);
  view->viewport()->installEventFilter(this);
  connect(view, &QAbstractItemView::doubleClicked, this, [this] {
    if (on_activate) on_activate();
  });
}

QItemSelectionModel* DemoListView::Selection() const { return report_->selectionModel(); }

QAbstractItemView* DemoListView::CurrentView() const {
  return style_ == ListViewStyle::Detailed ? static_cast<QAbstractItemView*>(report_) : icons_;
}

void DemoListView::SetStyle(ListViewStyle style) {
  const bool had_focus = report_->hasFocus() || icons_->hasFocus();
  style_ = style;
  if (style != ListViewStyle::Detailed) {
    // Big icons wrap their captions under 32-pixel pictures; small icons and
    // the list show 16-pixel pictures beside one-line captions, in rows or in
    // columns.
    const bool big = style == ListViewStyle::BigIcons;
    icons_->setViewMode(big ? QListView::IconMode : QListView::ListMode);
    icons_->setIconSize(big ? QSize(32, 32) : QSize(16, 16));
    icons_->setFlow(style == ListViewStyle::List ? QListView::TopToBottom : QListView::LeftToRight);
    icons_->setWordWrap(big);
    // Setting the view mode also resets these; entries stay in list order.
    icons_->setMovement(QListView::Static);
    icons_->setWrapping(true);
    icons_->setResizeMode(QListView::Adjust);
    // Every caption gets the space it needs within its cell.
    icons_->setUniformItemSizes(false);
    // A static movement turns dragging and dropping off again.
    icons_->setDragEnabled(auto_drag_);
    icons_->viewport()->setAcceptDrops(true);
    icons_->setDragDropMode(QAbstractItemView::DragDrop);
  }
  FitGrid();
  stack_->setCurrentWidget(CurrentView());
  if (had_focus) CurrentView()->setFocus();
}

// Big icons sit in cells wide enough for two lines of caption; small icons
// and the list take columns as wide as the longest caption.
void DemoListView::FitGrid() {
  if (style_ == ListViewStyle::Detailed) {
    // Hidden behind the report view, the icon view lays out cheaply.
    icons_->setUniformItemSizes(true);
    return;
  }
  if (style_ == ListViewStyle::BigIcons) {
    icons_->setGridSize(QSize(104, 76));
    return;
  }
  const QVariant font = model_->data(model_->index(0, 0), Qt::FontRole);
  const QFontMetrics metrics(font.isValid() ? font.value<QFont>() : icons_->font());
  int widest = 0;
  for (const DemoEntry& entry : model_->Entries())
    widest = std::max(widest, metrics.horizontalAdvance(Local(entry.demo_name)));
  const int width = std::min(widest + 16 + 14, std::max(64, icons_->viewport()->width()));
  icons_->setGridSize(QSize(std::max(width, 64), std::max(20, metrics.height() + 4)));
}

std::vector<std::size_t> DemoListView::SelectedRows() const {
  std::vector<std::size_t> rows;
  // Ranges of a row selection are whole rows; walking them avoids sorting
  // a list of every selected index. The selection holds shown rows only.
  const QItemSelection selection = Selection()->selection();
  for (const QItemSelectionRange& range : selection)
    for (int row = range.top(); row <= range.bottom(); ++row)
      rows.push_back(std::size_t(proxy_->mapToSource(proxy_->index(row, 0)).row()));
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  return rows;
}

int DemoListView::SelectedCount() const { return int(SelectedRows().size()); }

// Rows the filter hides stay unselected.
void DemoListView::SelectRows(const std::vector<std::size_t>& rows) {
  std::vector<int> shown;
  shown.reserve(rows.size());
  for (const std::size_t row : rows) {
    const QModelIndex index = proxy_->mapFromSource(model_->index(int(row), 0));
    if (index.isValid()) shown.push_back(index.row());
  }
  std::sort(shown.begin(), shown.end());
  QItemSelection selection;
  const int last_column = proxy_->columnCount() - 1;
  for (std::size_t i = 0; i < shown.size();) {
    std::size_t j = i;
    while (j + 1 < shown.size() && shown[j + 1] == shown[j] + 1) ++j;
    selection.select(proxy_->index(shown[i], 0), proxy_->index(shown[j], last_column));
    i = j + 1;
  }
  Selection()->select(selection, QItemSelectionModel::ClearAndSelect);
}

void DemoListView::SelectAll() {
  if (proxy_->rowCount() == 0) return;
  Selection()->select(QItemSelection(proxy_->index(0, 0),
                                     proxy_->index(proxy_->rowCount() - 1, proxy_->columnCount() - 1)),
                      QItemSelectionModel::ClearAndSelect);
}

void DemoListView::SetAutoDrag(bool on) {
  auto_drag_ = on;
  report_->setDragEnabled(on);
  icons_->setDragEnabled(on);
}

void DemoListView::EditFirstSelected() {
  const std::vector<std::size_t> rows = SelectedRows();
  if (rows.empty()) return;
  const QModelIndex index = proxy_->mapFromSource(model_->index(int(rows.front()), 0));
  CurrentView()->setCurrentIndex(index);
  CurrentView()->edit(index);
}

void DemoListView::FitColumns() {
  FitGrid();
  fit_delegate_->Fitting([&] {
    for (int column = 0; column < kFirstChosenColumn && column < model_->columnCount(); ++column)
      report_->resizeColumnToContents(column);
  });
  name_content_width_ = report_->columnWidth(0);
  FitNameColumn();
  for (int column = kFirstChosenColumn; column < model_->columnCount(); ++column)
    report_->setColumnWidth(column, report_->header()->sectionSizeHint(column));
  FitFactColumns();
}

// The fact columns fit the rows in view (measuring more would cost each
// listing more than the listing itself) and widen as facts arrive, never
// narrowing meanwhile.
void DemoListView::FitFactColumns() {
  QHeaderView* header = report_->header();
  const int precision = header->resizeContentsPrecision();
  header->setResizeContentsPrecision(0);
  const QAbstractItemView* view = report_;
  fit_delegate_->Fitting([&] {
    for (int column = kFirstChosenColumn; column < model_->columnCount(); ++column) {
      if (report_->isColumnHidden(column)) continue;
      const int wanted = std::max(view->sizeHintForColumn(column), header->sectionSizeHint(column));
      if (wanted > report_->columnWidth(column)) report_->setColumnWidth(column, wanted);
    }
  });
  header->setResizeContentsPrecision(precision);
}

// Long demo names would push the map and the length out of the list at its
// usual width: the name column takes only the room the other two leave (its
// long names cut with "…"), down to the width of its caption, and its full
// width where there is room for it.
void DemoListView::FitNameColumn() {
  const int others = report_->columnWidth(1) + report_->columnWidth(2);
  const int room = report_->viewport()->width() - others;
  const int least = report_->header()->sectionSizeHint(0);
  report_->setColumnWidth(0, std::max(least, std::min(name_content_width_, room)));
}

void DemoListView::SetHint(const QString& hint) {
  hint_ = hint;
  setToolTip(hint);
}

bool DemoListView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == filter_) {
    // Escape empties the filter field.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
        !filter_->text().isEmpty()) {
      filter_->clear();
      return true;
    }
    return QWidget::eventFilter(watched, event);
  }
  if (event->type() == QEvent::Resize && watched == report_->viewport()) FitNameColumn();
  if (event->type() == QEvent::ToolTip) {
    // The list's hint shows anywhere over the list, entries or not.
    auto* help = static_cast<QHelpEvent*>(event);
    if (hint_.isEmpty())
      QToolTip::hideText();
    else
      QToolTip::showText(help->globalPos(), hint_, this);
    return true;
  }
  if (event->type() == QEvent::KeyPress && (watched == report_ || watched == icons_)) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // The in-place editor passes the Return that ends a rename on to its
    // list; that key is the editor's, not a request for the properties.
    const QWidget* focus = QApplication::focusWidget();
    const auto* view = static_cast<QWidget*>(watched);
    const bool from_editor = focus != nullptr && focus != view && view->isAncestorOf(focus);
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !from_editor) {
      if (on_activate) on_activate();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace kv
