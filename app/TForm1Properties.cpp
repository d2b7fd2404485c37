// The main window's side of the demo properties dialog: opening, refilling
// with the level shot's cross-fade, moving the shown demo, closing.

#include "app/TForm1.h"
#include "views/PropertiesBusy.h"

namespace kv {

void TForm1::ShowProperties(ListKind list, bool refill) {
  if (properties_busy) return;
  if (refill) {
    if (PropForm && PropForm->isVisible()) FillPropertiesWithFade(list);
    return;
  }
  if (!PropForm) PropForm = new TPropForm(*this, this);
  FillPropertiesWithFade(list);
  if (list == ListKind::PlayList && PropForm && !PropForm->Closing()) {
    PropForm->show();
    PropForm->raise();
    PropForm->activateWindow();
  }
}

// The level shot fades from the one shown before the fill to the new one.
void TForm1::FillPropertiesWithFade(ListKind list) {
  const QPointer<TPropForm> dialog = PropForm;
  dialog->Image1->SetPicFrom(dialog->Image1->PicTo());
  dialog->FillProperties(list);
  if (dialog && !dialog->Closing()) dialog->Image1->StartFade();
}

void TForm1::CloseProperties() {
  if (PropForm) PropForm->close();
}

std::optional<DemoEntry> TForm1::FirstSelectedEntry(ListKind list) const {
  const DemoListView* view = list == ListKind::DemoList ? ListView1 : ListView2;
  const std::vector<std::size_t> rows = view->SelectedRows();
  if (rows.empty()) return std::nullopt;
  return view->Model()->Entries()[rows.front()];
}

void TForm1::MoveToOtherList(ListKind from, const std::string& demo_name) {
  const DemoList& source = (from == ListKind::DemoList ? demo_model_ : play_model_)->Entries();
  std::size_t row = 0;
  while (row < source.size() && source[row].demo_name != demo_name) ++row;
  if (row == source.size()) return;
  const std::size_t rows[] = {row};
  demo_model_->Edit([&](DemoList& demos) {
    play_model_->Edit([&](DemoList& plays) {
      if (from == ListKind::DemoList)
        MoveToPlayList(demos, plays, rows);
      else
        MoveToDemoList(plays, demos, rows);
    });
  });
}

}  // namespace kv
