#include "app/DemoListModel.h"

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QMimeData>
#include <QStyle>

#include "core/DemoListing.h"
#include "core/PlayList.h"
#include "views/LocalText.h"

namespace kv {
namespace {

constexpr char kDragMime[] = "application/x-kinoreel-vezidir-list";

// Drag data names the process and the list, so a drop from another running
// copy of the program is refused.
QByteArray DragTag(ListKind kind) {
  return QByteArray::number(QCoreApplication::applicationPid()) + ':' +
         (kind == ListKind::DemoList ? "demo" : "play");
}

}  // namespace

DemoListModel::DemoListModel(ListKind kind, QObject* parent)
    : QAbstractTableModel(parent), kind_(kind) {
  icon_.addFile(":/pictures/demo-16.png", QSize(16, 16));
  icon_.addFile(":/pictures/demo-32.png", QSize(32, 32));
  decoration_ = QVariant(icon_);
  // The play list's text: red, 11-pixel sans-serif. Made once, since the
  // views ask for them for every cell they measure or paint.
  if (kind_ == ListKind::PlayList) {
    QFont font(QStringLiteral("Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    font_ = font;
    foreground_ = QColor(Qt::red);
    font.setStrikeOut(true);
    unplayable_font_ = font;
    unplayable_decoration_ = QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
  }
}

std::optional<std::string> DemoListModel::UnplayableReason(const DemoEntry& entry) const {
  if (kind_ != ListKind::PlayList) return std::nullopt;
  return QuakeLiveDemoMessage(entry.demo_name);
}

void DemoListModel::RenameSorted(int row, const std::string& name) {
  if (row < 0 || std::size_t(row) >= entries_.size()) return;
  emit layoutAboutToBeChanged();
  const int to = int(RenameInSortedList(entries_, std::size_t(row), name));
  // Only the renamed row moved; the rows it passed shift by one towards its old place.
  const QModelIndexList before = persistentIndexList();
  QModelIndexList after;
  after.reserve(before.size());
  for (const QModelIndex& index : before) {
    int r = index.row();
    if (r == row)
      r = to;
    else if (row < to && r > row && r <= to)
      --r;
    else if (to < row && r >= to && r < row)
      ++r;
    after.append(createIndex(r, index.column()));
  }
  changePersistentIndexList(before, after);
  emit layoutChanged();
}

int DemoListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(entries_.size());
}

int DemoListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 3; }

QVariant DemoListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || std::size_t(index.row()) >= entries_.size()) return {};
  const DemoEntry& entry = entries_[std::size_t(index.row())];
  // A play-list demo that the game cannot play is marked at once: struck
  // out, with a warning picture and the reason as its tooltip.
  if (role == Qt::ToolTipRole || role == Qt::FontRole || (role == Qt::DecorationRole && index.column() == 0)) {
    if (const std::optional<std::string> reason = UnplayableReason(entry)) {
      if (role == Qt::ToolTipRole) return Local(*reason);
      return role == Qt::FontRole ? unplayable_font_ : unplayable_decoration_;
    }
  }
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
      switch (index.column()) {
        case 0: return Local(entry.demo_name);
        case 1: return Local(entry.map_name);
        case 2: return Local(ShownLength(entry));
      }
      return {};
    case Qt::DecorationRole:
      return index.column() == 0 ? decoration_ : QVariant();
    case Qt::ForegroundRole:
      if (target_ && WhyUnplayable(entry, *target_)) return QColor(Qt::gray);
      return foreground_;
    case Qt::ToolTipRole:
      if (target_) {
        if (const auto why = WhyUnplayable(entry, *target_)) return Local(*why);
      }
      return {};
    case Qt::FontRole:
      return font_;
  }
  return {};
}

QVariant DemoListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal) return {};
  if (role == Qt::ToolTipRole && section == 2) {
    return QStringLiteral("The recorded length; ~ marks a length estimated from the file size");
  }
  if (role != Qt::DisplayRole) return {};
  switch (section) {
    case 0: return QStringLiteral("Demoname");
    case 1: return QStringLiteral("Map");
    case 2: return QStringLiteral("Length");
  }
  return {};
}

Qt::ItemFlags DemoListModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::ItemIsDropEnabled;
  Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled |
                        Qt::ItemIsDropEnabled | Qt::ItemNeverHasChildren;
  if (kind_ == ListKind::DemoList && index.column() == 0) flags |= Qt::ItemIsEditable;
  return flags;
}

bool DemoListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::EditRole || kind_ != ListKind::DemoList || index.column() != 0 ||
      std::size_t(index.row()) >= entries_.size())
    return false;
  emit CaptionEdited(index.row(), Local(value.toString()));
  return true;
}

QStringList DemoListModel::mimeTypes() const { return {QString::fromLatin1(kDragMime)}; }

QMimeData* DemoListModel::mimeData(const QModelIndexList&) const {
  // A drag always carries the list's whole selection; the window reads it
  // from the list when the drop arrives.
  auto* data = new QMimeData;
  data->setData(kDragMime, DragTag(kind_));
  return data;
}

std::optional<ListKind> DemoListModel::DragSource(const QMimeData* data) {
  if (!data || !data->hasFormat(kDragMime)) return std::nullopt;
  const QByteArray tag = data->data(kDragMime);
  if (tag == DragTag(ListKind::DemoList)) return ListKind::DemoList;
  if (tag == DragTag(ListKind::PlayList)) return ListKind::PlayList;
  return std::nullopt;
}

bool DemoListModel::canDropMimeData(const QMimeData* data, Qt::DropAction, int, int,
                                    const QModelIndex&) const {
  const std::optional<ListKind> source = DragSource(data);
  if (!source) return false;
  // The demo list takes drags from the play list only; the play list takes both.
  return kind_ == ListKind::PlayList || *source == ListKind::PlayList;
}

bool DemoListModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row,
                                 int column, const QModelIndex& parent) {
  if (!canDropMimeData(data, action, row, column, parent)) return false;
  std::optional<std::size_t> target;
  if (parent.isValid())
    target = std::size_t(parent.row());
  else if (row >= 0 && std::size_t(row) < entries_.size())
    target = std::size_t(row);
  emit Dropped(*DragSource(data), target);
  // The entries were moved by the window; the view must remove nothing.
  return false;
}

Qt::DropActions DemoListModel::supportedDropActions() const { return Qt::MoveAction; }
Qt::DropActions DemoListModel::supportedDragActions() const { return Qt::MoveAction; }

}  // namespace kv
