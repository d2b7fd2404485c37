/*
 * Serves both the demo list and the play list as a table over one vector of entries, whose order
 * is the row order. Facts and search texts lie beside it in tables keyed by demo name, so they
 * need no change when rows move. They arrive as a whole through SetFacts or in batches through
 * AddFacts, and data and Less look them up by name. Edits and drops are only announced by signals,
 * while RenameSorted changes an entry and keeps the views' indexes right.
 */
#include "app/DemoListModel.h"

#include <QApplication>
#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QLocale>
#include <QMimeData>
#include <QStyle>
#include <algorithm>
#include <string_view>
#include <unordered_set>

#include "app/DemoColumns.h"
#include "core/DemoListing.h"
#include "core/PlayList.h"
#include "views/LocalText.h"

namespace kv {
namespace {

// Views offer a drop only for data of this type, so files or text dragged in from elsewhere are
// not taken.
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
    // Asking for the style needs a running QApplication, so a play list model can only be made
    // after it.
    unplayable_decoration_ = QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
  }
}

// The demo list gets no reason here, so its rows never take the struck-out font or the warning
// picture.
std::optional<std::string> DemoListModel::UnplayableReason(const DemoEntry& entry) const {
  if (kind_ != ListKind::PlayList) return std::nullopt;
  return QuakeLiveDemoMessage(entry.demo_name);
}

// Stores one demo's facts and search text and gives its row, or no value when the list does not
// hold it. The name-to-row table is rebuilt only if rows changed since the last call, which keeps
// a batch from searching the entries for every demo.
std::optional<int> DemoListModel::TakeFacts(const IndexedDemo& demo) {
  if (rows_changed_) {
    row_of_.clear();
    for (std::size_t row = 0; row < entries_.size(); ++row) row_of_[entries_[row].demo_name] = int(row);
    rows_changed_ = false;
  }
  facts_[demo.demo_name] = ShowFacts(demo);
  // The search text takes the name and map as the list shows them.
  const auto row = row_of_.find(demo.demo_name);
  // A demo outside the list still gets a search text, made from its stored name and map.
  const DemoEntry entry = row != row_of_.end() ? entries_[std::size_t(row->second)]
                                               : DemoEntry{demo.demo_name, demo.map, {}, false};
  search_[demo.demo_name] = SearchTextOf(entry, &demo);
  return row != row_of_.end() ? std::optional<int>(row->second) : std::nullopt;
}

// Row n of the entries must belong to files[n], as both are compared by position. Facts are
// dropped where the file differs or has no counterpart in `files`; the rest replace the model's
// tables whole. No signal is emitted here.
void DemoListModel::SetFacts(PreparedFacts facts, const std::vector<ListedFile>& files) {
  rows_changed_ = true;
  std::size_t kept = 0;
  for (std::size_t row = 0; row < entries_.size(); ++row) {
    const DemoEntry& entry = entries_[row];
    const auto shown = facts.shown.find(entry.demo_name);
    if (shown == facts.shown.end()) continue;
    if (row >= files.size() || !SameFile(shown->second, files[row])) {
      // Changed since its scan: the worker scans it again.
      facts.shown.erase(shown);
      facts.search.erase(entry.demo_name);
      continue;
    }
    ++kept;
    // The search takes the map as the list shows it (lower case already).
    const auto search = facts.search.find(entry.demo_name);
    // A map name of "-1" is compared as an empty text, so it does not count as different from an
    // empty stored map.
    const std::string_view map = entry.map_name == "-1" ? std::string_view() : std::string_view(entry.map_name);
    if (search != facts.search.end() && search->second.map != map) SetSearchMap(search->second, entry.map_name);
  }
  // With distinct names, equal counts mean that every remaining fact has its row, so the set of
  // names need not be built.
  if (kept != facts.shown.size()) {
    // Stored demos the listing did not find (gone since) are not shown.
    std::unordered_set<std::string_view> listed;
    // The views point into the entries' own names, which stay untouched while the set is in use.
    for (const DemoEntry& entry : entries_) listed.insert(entry.demo_name);
    std::erase_if(facts.shown, [&](const auto& item) { return !listed.contains(item.first); });
    std::erase_if(facts.search, [&](const auto& item) { return !listed.contains(item.first); });
  }
  facts_ = std::move(facts.shown);
  search_ = std::move(facts.search);
}

PreparedFacts DemoListModel::ReleaseFacts() {
  PreparedFacts released{std::move(facts_), std::move(search_), {}};
  // A moved-from table is valid but its content is unspecified; clearing makes sure the model goes
  // on with none.
  facts_.clear();
  search_.clear();
  return released;
}

// Takes a batch of reports and announces them with a single signal over the span of touched rows:
// facts for rows 7 and 3 refresh rows 3 to 7. Reports about a file state already known are
// skipped.
void DemoListModel::AddFacts(const std::vector<IndexedDemo>& demos) {
  // This start value and -1 below form an empty span, so a batch that touches no row emits
  // nothing.
  int first = int(entries_.size());
  int last = -1;
  for (const IndexedDemo& demo : demos) {
    const auto known = facts_.find(demo.demo_name);
    if (known != facts_.end() && SameFile(known->second, demo.key)) continue;
    const std::optional<int> row = TakeFacts(demo);
    if (!row) continue;
    first = std::min(first, *row);
    last = std::max(last, *row);
  }
  // The play list has no fact columns, and its last column would lie before the first one named
  // here.
  if (last >= first && columnCount() > kFirstChosenColumn)
    emit dataChanged(index(first, kFirstChosenColumn), index(last, columnCount() - 1));
}

// The pointer leads into the table and must not be kept across a call that replaces or removes
// facts.
const ShownFacts* DemoListModel::FactsOf(const std::string& demo_name) const {
  const auto found = facts_.find(demo_name);
  return found == facts_.end() ? nullptr : &found->second;
}

// Makes the text on first use for a demo without facts and stores it, so later searches reuse it.
// TakeFacts overwrites it once facts arrive.
const DemoSearchText& DemoListModel::SearchText(int row) const {
  const DemoEntry& entry = entries_[std::size_t(row)];
  const auto found = search_.find(entry.demo_name);
  if (found != search_.end()) return found->second;
  return search_.emplace(entry.demo_name, SearchTextOf(entry, nullptr)).first->second;
}

// Orders two rows by a column for sorting. Equal or missing values fall back to the row numbers,
// so the order is total and repeatable: scores 18, none and 18 in rows 0, 1 and 2 sort as rows 0,
// 2, 1.
bool DemoListModel::Less(int column, int left_row, int right_row) const {
  const DemoEntry& left = entries_[std::size_t(left_row)];
  const DemoEntry& right = entries_[std::size_t(right_row)];
  // Known before unknown, then the values, then the list's own order.
  const auto by = [&](auto key) -> bool {
    const auto a = key(left);
    const auto b = key(right);
    if (a.has_value() != b.has_value()) return a.has_value();
    if (a && b) {
      if constexpr (std::is_same_v<std::decay_t<decltype(*a)>, std::string>) {
        if (*a != *b) return DemoNameLess(*a, *b);
      } else {
        if (*a != *b) return *a < *b;
      }
    }
    return left_row < right_row;
  };
  const auto facts = [this](const DemoEntry& entry) { return FactsOf(entry.demo_name); };
  switch (column) {
    case kMapColumn:
      return by([](const DemoEntry& e) { return std::optional<std::string>(e.map_name); });
    case kLengthColumn:
      // An unreadable length is the value -1 here, not a missing one, so it sorts before the real
      // lengths.
      return by([](const DemoEntry& e) { return std::optional<long long>(LengthSeconds(e.length_text)); });
    case kGameTypeColumn:
      return by([&](const DemoEntry& e) {
        const ShownFacts* f = facts(e);
        return f && !f->game_type.empty() ? std::optional<std::string>(f->game_type) : std::nullopt;
      });
    case kPlayersColumn:
      return by([&](const DemoEntry& e) {
        const ShownFacts* f = facts(e);
        return f && !f->players.empty() ? std::optional<std::string>(f->players) : std::nullopt;
      });
    case kScoreColumn:
      return by([&](const DemoEntry& e) {
        const ShownFacts* f = facts(e);
        // A score text without digits has no number and sorts with the demos that have no facts.
        return f ? f->score_number : std::nullopt;
      });
    case kGameColumn:
      return by([&](const DemoEntry& e) {
        const ShownFacts* f = facts(e);
        return f && !f->game.empty() ? std::optional<std::string>(f->game) : std::nullopt;
      });
    case kRecordedColumn:
      return by([&](const DemoEntry& e) {
        const ShownFacts* f = facts(e);
        return f ? std::optional<std::int64_t>(f->recorded) : std::nullopt;
      });
  }
  // The names: the list keeps its rows in their order.
  return left_row < right_row;
}

// Gives an empty value for a demo without facts, which leaves its cells blank. A tooltip exists
// only for a player list that was cut, with one name to a line.
QVariant DemoListModel::FactsData(const DemoEntry& entry, int column, int role) const {
  const ShownFacts* facts = FactsOf(entry.demo_name);
  if (!facts) return {};
  if (role == Qt::ToolTipRole) {
    if (column != kPlayersColumn || facts->players_cut.empty()) return {};
    QString names = Local(facts->players);
    return names.replace(QStringLiteral(", "), QStringLiteral("\n"));
  }
  switch (column) {
    case kGameTypeColumn: return Local(facts->game_type);
    case kPlayersColumn: return Local(facts->players_cut.empty() ? facts->players : facts->players_cut);
    case kScoreColumn: return Local(facts->score);
    case kGameColumn: return Local(facts->game);
    case kRecordedColumn:
      // The stored seconds are turned into a date in the user's time zone.
      return QLocale().toString(QDateTime::fromSecsSinceEpoch(facts->recorded).date(), QLocale::ShortFormat);
  }
  return {};
}

// Gives the entry its new name, moves it to its sorted place and takes facts, search text and
// persistent indexes along. A row outside the list is ignored.
void DemoListModel::RenameSorted(int row, const std::string& name) {
  if (row < 0 || std::size_t(row) >= entries_.size()) return;
  // The library's facts follow the demo to its new name.
  const std::string& old_name = entries_[std::size_t(row)].demo_name;
  // Taking the node out lets its key change without copying the facts. This has to come before the
  // entry is renamed, because old_name refers to the entry's own string.
  if (auto facts = facts_.extract(old_name)) {
    facts.key() = name;
    facts_.insert(std::move(facts));
  }
  if (auto search = search_.extract(old_name)) {
    search.key() = name;
    // Only the name part is made anew; the rest of the search text, such as the map, stays.
    search.mapped().name = SearchTextOf(DemoEntry{name, {}, {}, false}, nullptr).name;
    search_.insert(std::move(search));
  }
  rows_changed_ = true;
  // Qt requires this signal before the rows move, so that views and proxies can save what they
  // hold by index.
  emit layoutAboutToBeChanged();
  const int to = int(RenameInSortedList(entries_, std::size_t(row), name));
  // Only the renamed row moved; the rows it passed shift by one towards its old place.
  const QModelIndexList before = persistentIndexList();
  QModelIndexList after;
  after.reserve(before.size());
  for (const QModelIndex& index : before) {
    // Moving row 2 to 5 turns rows 3, 4 and 5 into 2, 3 and 4; moving row 5 to 2 turns rows 2, 3
    // and 4 into 3, 4 and 5. Rows outside the span keep their numbers.
    int r = index.row();
    if (r == row)
      r = to;
    else if (row < to && r > row && r <= to)
      --r;
    else if (to < row && r >= to && r < row)
      ++r;
    after.append(createIndex(r, index.column()));
  }
  // The two lists are matched by position, so `after` needs one index for each in `before`, in the
  // same order. Selections held as persistent indexes then stay on their demos.
  changePersistentIndexList(before, after);
  emit layoutChanged();
}

// Rows have no children, so a valid parent has to give 0 or views would take the table for a tree.
int DemoListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(entries_.size());
}

int DemoListModel::columnCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  return kind_ == ListKind::DemoList ? kDemoColumnCount : kPlayListColumnCount;
}

// Answers by precedence: first the marks of an unplayable play-list demo, then the fact columns,
// then what the name, map and length cells show. An empty value leaves the matter to the view's
// default.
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
  // The fact columns: their text, a cut player list's whole list as the
  // tooltip, the colour and font of their row.
  if (index.column() >= kFirstChosenColumn) {
    if (role == Qt::DisplayRole) return FactsData(entry, index.column(), role);
    if (role == Qt::ToolTipRole) {
      // Without a cut player list the tooltip falls through to the switch below, where the target
      // may give a reason. Colour and font do the same, so the whole row looks alike.
      if (QVariant tip = FactsData(entry, index.column(), role); tip.isValid()) return tip;
    } else if (role != Qt::ForegroundRole && role != Qt::FontRole) {
      return {};
    }
  }
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
      switch (index.column()) {
        case kNameColumn: return Local(entry.demo_name);
        case kMapColumn: return Local(entry.map_name);
        case kLengthColumn: return Local(ShownLength(entry));
      }
      return {};
    case Qt::DecorationRole:
      return index.column() == 0 ? decoration_ : QVariant();
    case Qt::ForegroundRole:
      // With a target set, a demo that cannot be played there is grey in both lists, ahead of the
      // list's own colour; the tooltip below gives the reason.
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
  // The section is checked against this list's own column count, so the play list gives no
  // captions for fact columns.
  if (role != Qt::DisplayRole || section < 0 || section >= columnCount()) return {};
  return QString::fromLatin1(ColumnCaption(section));
}

Qt::ItemFlags DemoListModel::flags(const QModelIndex& index) const {
  // The invalid index stands for the empty space around the rows, so a drop there, or on an empty
  // list, is accepted.
  if (!index.isValid()) return Qt::ItemIsDropEnabled;
  Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled |
                        Qt::ItemIsDropEnabled | Qt::ItemNeverHasChildren;
  if (kind_ == ListKind::DemoList && index.column() == 0) flags |= Qt::ItemIsEditable;
  return flags;
}

// Changes no entry itself: it hands the typed text on with the row, and the cell shows the old
// name until the entry is really renamed.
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

// Tells which list a drag came from by comparing its tag with the two this process would write. A
// tag with another process number matches neither and gives no value.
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

// Works out the row a drop aims at and passes it on with the source list. A drop on a row gives
// that row, one between rows gives the row below the gap, and one past the last row or in empty
// space gives no target.
bool DemoListModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row,
                                 int column, const QModelIndex& parent) {
  if (!canDropMimeData(data, action, row, column, parent)) return false;
  std::optional<std::size_t> target;
  if (parent.isValid())
    target = std::size_t(parent.row());
  else if (row >= 0 && std::size_t(row) < entries_.size())
    target = std::size_t(row);
  // The source can be read without a check, since canDropMimeData has already refused data without
  // one.
  emit Dropped(*DragSource(data), target);
  // The entries were moved by the window; the view must remove nothing.
  return false;
}

// Only moves are offered, so a view never proposes to copy or link entries between the lists.
Qt::DropActions DemoListModel::supportedDropActions() const { return Qt::MoveAction; }
Qt::DropActions DemoListModel::supportedDragActions() const { return Qt::MoveAction; }

}  // namespace kv
