#pragma once

#include <QAbstractTableModel>
#include <QIcon>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/DemoFacts.h"
#include "core/DemoPlayability.h"
#include "core/ListKind.h"
#include "core/ListMoves.h"
#include "library/DemoFilter.h"
#include "library/IndexedDemo.h"

namespace kv {

// The rows of one list of the main window over a vector of DemoEntry: the
// columns "Demoname", "Map" and "Length" (estimates marked "~"), in the demo
// list followed by the facts the demo library knows (app/DemoColumns.h;
// empty cells until it knows the demo), the demo picture, in-place
// editing of demo-list captions, the mark of a play-list demo the game
// cannot play (a Quake Live demo), and the drag data that names the list a drag
// came from. What a drop does is the window's business: the model only
// reports it.
class DemoListModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  DemoListModel(ListKind kind, QObject* parent = nullptr);

  ListKind Kind() const { return kind_; }
  const DemoList& Entries() const { return entries_; }
  // The rows themselves, for code that keeps a reference to them. Changes made
  // through it must happen inside Edit (or between BeginEdit and EndEdit), so
  // the views learn of them.
  DemoList& Storage() { return entries_; }

  // Changes the rows through `change`, then tells the views that all rows may
  // differ (one reset, whatever the number of rows changed).
  template <class Change>
  void Edit(Change&& change) {
    BeginEdit();
    change(entries_);
    EndEdit();
  }
  // Edit in two halves, for a change that another object makes through
  // Storage and that may not happen at all.
  void BeginEdit() { beginResetModel(); }
  void EndEdit() {
    rows_changed_ = true;
    endResetModel();
  }
  // The game the rows are judged by: rows of demos it cannot play
  // (core/DemoPlayability.h) are drawn grey, with the reason as their tooltip.
  // Set within an edit, or followed by one, so the views learn of it.
  void SetPlayTarget(PlayTarget target) { target_ = std::move(target); }

  // Gives row `row` the caption `name` and moves it to its sorted place,
  // keeping the views' selection and current entry on the rows they were on.
  void RenameSorted(int row, const std::string& name);

  // The library's facts, kept by demo name so they follow a demo through the
  // lists. SetFacts replaces them all by those of the listed demos whose file
  // is still the one scanned (files[i] is row i's file as the listing found
  // it; call it within an edit, after the rows are set); AddFacts adds or
  // renews some and tells the views of the rows that changed, in one range.
  void SetFacts(PreparedFacts facts, const std::vector<ListedFile>& files);
  // Takes every fact out (within an edit), for the caller to free them where
  // freeing costs the window nothing.
  PreparedFacts ReleaseFacts();
  void AddFacts(const std::vector<IndexedDemo>& demos);
  const ShownFacts* FactsOf(const std::string& demo_name) const;
  // What the filter searches in row `row`, made once per demo and made again
  // when its facts arrive.
  const DemoSearchText& SearchText(int row) const;
  // The order of two rows by `column`: names in the list's collation, numbers
  // as numbers, dates as dates; a cell the library does not know yet comes
  // after the known ones, and the list's own order breaks ties.
  bool Less(int column, int left_row, int right_row) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

  QStringList mimeTypes() const override;
  QMimeData* mimeData(const QModelIndexList& indexes) const override;
  bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                       const QModelIndex& parent) const override;
  bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                    const QModelIndex& parent) override;
  Qt::DropActions supportedDropActions() const override;
  Qt::DropActions supportedDragActions() const override;

  // The list a drag of this program came from, or none for any other data.
  static std::optional<ListKind> DragSource(const QMimeData* data);

 signals:
  // A drag from `source` was dropped here; `target_row` is the entry under the
  // drop point, if any.
  void Dropped(kv::ListKind source, std::optional<std::size_t> target_row);
  // An in-place edit of row `row` ended with the text `name`; the caption
  // stays as it is until the window renames the entry.
  void CaptionEdited(int row, const std::string& name);

 private:
  ListKind kind_;
  DemoList entries_;
  std::optional<PlayTarget> target_;
  QIcon icon_;
  // What data() gives for the picture, text colour and font roles; empty
  // where the list keeps the view's own.
  QVariant decoration_;
  QVariant foreground_;
  QVariant font_;
  // The font and picture of a play-list row the game cannot play.
  QVariant unplayable_font_;
  QVariant unplayable_decoration_;

  std::unordered_map<std::string, ShownFacts> facts_;
  mutable std::unordered_map<std::string, DemoSearchText> search_;
  // The row of each demo name, made when needed after the rows changed.
  mutable std::unordered_map<std::string, int> row_of_;
  mutable bool rows_changed_ = true;

  // Why the game cannot play the entry, when it stands in the play list.
  std::optional<std::string> UnplayableReason(const DemoEntry& entry) const;
  QVariant FactsData(const DemoEntry& entry, int column, int role) const;
  // Takes the facts in, with their search text; the row of the demo, if listed.
  std::optional<int> TakeFacts(const IndexedDemo& demo);
};

}  // namespace kv

Q_DECLARE_METATYPE(kv::ListKind)
