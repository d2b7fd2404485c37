/*
 * Ties the demo list and the play list to the rest of the window. ConnectList routes a list's
 * model and selection signals to the handlers below, which refresh the status texts and menus, ask
 * for the properties dialog, move entries between the lists and rename demo files. A move reads
 * both selections first, then edits both models, then puts back the earlier selection of the list
 * that received the entries.
 */
#include "app/TForm1.h"

#include "views/LocalText.h"
#include "views/PropertiesBusy.h"
#include "core/DemoFiles.h"
#include "core/DemoListing.h"
#include "core/DemoNames.h"

namespace kv {
void TForm1::ConnectList(DemoListView* list) {
  DemoListModel* model = list->Model();
  const ListKind kind = model->Kind();
  // Qt clears a selection on a model reset without sending selectionChanged, so the reset itself
  // has to bring the status texts and menus up to date.
  connect(model, &QAbstractItemModel::modelReset, this, &TForm1::ListChanged);
  connect(model, &QAbstractItemModel::layoutChanged, this, &TForm1::ListChanged);
  connect(list->Selection(), &QItemSelectionModel::selectionChanged, this,
          [this, kind](const QItemSelection& selected, const QItemSelection&) {
            SelectionChanged(kind, selected);
          });
  connect(model, &DemoListModel::Dropped, this,
          [this, kind](ListKind source, std::optional<std::size_t> row) {
            ListDropped(kind, source, row);
          });
  if (kind == ListKind::DemoList)
    connect(model, &DemoListModel::CaptionEdited, this, &TForm1::ListView1Edited);
  list->on_activate = [this, kind] { OpenProperties(kind); };
}

// A list's rows or selection changed: its status text and the menus follow.
void TForm1::ListChanged() {
  panels_[0]->setText(Local(DemoListStatus(ListView1->SelectedCount())));
  panels_[1]->setText(Local(PlayListStatus(ListView2->SelectedCount())));
  ApplyEnablingRules();
}

// The flag sent with the request tells the two sources apart: true for a changed selection, false
// for OpenProperties.
void TForm1::SelectionChanged(ListKind list, const QItemSelection& selected) {
  ListChanged();
  // An entry that became selected is shown by an open properties dialog.
  if (!selected.isEmpty() && !restoring_selection_ && !properties_busy)
    emit PropertiesRequested(list, true);
}

// Double-click, Enter and the "Properties" items: only with exactly one
// selected entry, and never while the dialog is being filled.
void TForm1::OpenProperties(ListKind list) {
  const DemoListView* view = list == ListKind::DemoList ? ListView1 : ListView2;
  if (view->SelectedCount() != 1 || properties_busy) return;
  emit PropertiesRequested(list, false);
}

// Selects rows that were selected before a move, without it counting as the
// user selecting them.
void TForm1::RestoreSelection(DemoListView* list, const std::vector<std::size_t>& rows) {
  if (rows.empty()) return;
  // The flag covers only the signals sent while SelectRows runs.
  restoring_selection_ = true;
  list->SelectRows(rows);
  restoring_selection_ = false;
}

void TForm1::MoveToPlayListBefore(std::optional<std::size_t> before_row) {
  // Both selections are taken before the edit, while their row numbers still fit the lists.
  const std::vector<std::size_t> selected = ListView1->SelectedRows();
  if (selected.empty()) return;
  const std::vector<std::size_t> play_selected = ListView2->SelectedRows();
  RowRange moved;
  demo_model_->Edit([&](DemoList& demos) {
    play_model_->Edit([&](DemoList& plays) { moved = MoveToPlayList(demos, plays, selected, before_row); });
  });
  // The range is spelled out as row numbers: first 2 and count 3 give 2, 3, 4.
  std::vector<std::size_t> inserted(moved.count);
  for (std::size_t i = 0; i < moved.count; ++i) inserted[i] = moved.first + i;
  RestoreSelection(ListView2, RowsAfterInsertion(play_selected, inserted));
}

void TForm1::Movetoplaylist1Click() { MoveToPlayListBefore(std::nullopt); }

// No file is deleted: the entries go back to the demo list, and their new rows come as a list
// because they need not be adjacent.
void TForm1::Remove1Click() {
  const std::vector<std::size_t> selected = ListView2->SelectedRows();
  if (selected.empty()) return;
  const std::vector<std::size_t> demo_selected = ListView1->SelectedRows();
  std::vector<std::size_t> inserted;
  demo_model_->Edit([&](DemoList& demos) {
    play_model_->Edit([&](DemoList& plays) { inserted = MoveToDemoList(plays, demos, selected); });
  });
  RestoreSelection(ListView1, RowsAfterInsertion(demo_selected, inserted));
}

// The signal carries no entries, so the source list's current selection is what gets moved. A drop
// of the demo list onto itself does nothing, and a drop on the demo list ignores the target row.
void TForm1::ListDropped(ListKind target, ListKind source, std::optional<std::size_t> target_row) {
  if (target == ListKind::DemoList) {
    if (source == ListKind::PlayList) Remove1Click();
  } else if (source == ListKind::DemoList) {
    MoveToPlayListBefore(target_row);
  } else {
    const std::vector<std::size_t> selected = ListView2->SelectedRows();
    play_model_->Edit([&](DemoList& plays) { ReorderPlayList(plays, selected, target_row); });
  }
}

void TForm1::ListView1Edited(int row, const std::string& name) {
  const DemoList& demos = demo_model_->Entries();
  if (row < 0 || std::size_t(row) >= demos.size()) return;
  // A failed rename leaves the caption as it was; nothing is reported.
  const std::string old_name = demos[std::size_t(row)].demo_name;
  const std::string new_name = RenamedDemoName(old_name, name);
  if (!RenameDemo(settings_.demos_dir, paths_.map_description_dir, old_name, new_name)) return;
  demo_model_->RenameSorted(row, new_name);
  // PropForm is null while no dialog is open; old_name is a copy, so it outlives the change to the
  // entry.
  if (PropForm) PropForm->DemoRenamed(old_name, new_name);
}

}  // namespace kv
