// The main window's side of the demo library: the facts it holds shown after
// each listing, the background indexing of the rest with its progress, the
// demo list's columns as the settings keep them, and finding a player's demos
// in every folder the library knows.

#include <QLineEdit>
#include <filesystem>
#include <future>
#include <optional>

#include "app/DemoColumns.h"
#include "app/IndexFeed.h"
#include "app/TForm1.h"
#include "core/DemoListing.h"
#include "core/DemoNames.h"
#include "library/DemoIndex.h"
#include "views/LocalText.h"
#include "views/TFindDemos.h"

namespace kv {
namespace {

// The folder as the library keys it: absolute, without a trailing "/".
std::string LibraryFolder(const std::string& dir) {
  std::error_code error;
  std::filesystem::path path = std::filesystem::absolute(dir, error);
  if (error) path = dir;
  std::string folder = path.lexically_normal().string();
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

}  // namespace

QString TForm1::IndexStatusText() const { return index_status_->text(); }

// Called within the relisting's edit of the demo list, so the views learn of
// the facts with the new rows. The library's facts of the folder are read and
// made ready on a thread of their own while this one takes the state of the
// folder's files; the listing then reads only the files the library holds no
// entry of under that state. Facts of a file that changed since its scan are
// not shown: the worker scans it again.
void TForm1::LoadListing() {
  const std::string folder = LibraryFolder(settings_.demos_dir);
  // The connection stays open from one listing to the next, unless the
  // library could not be used: then each listing tries again.
  if (!index_ || index_->state() == DemoIndex::State::kUnavailable)
    index_ = std::make_unique<DemoIndex>(DemoIndexPath(paths_.data_dir));
  // The connection is the reading thread's alone until its facts are taken;
  // that thread also frees the facts of the last listing.
  std::future<PreparedFacts> known =
      std::async(std::launch::async, [index = index_.get(), folder, last = demo_model_->ReleaseFacts(),
                                      last_listed = std::move(listed_before_)]() mutable {
        last = {};
        last_listed = {};
        return PrepareFacts(index->FolderDemos(folder));
      });
  listed_before_.clear();
  std::optional<PreparedFacts> facts;
  DemoDirectoryListing listing =
      ListDemoDirectoryWithFiles(settings_.demos_dir, [&](const std::string& file_name, const ListedFile& file) {
        if (!facts) facts = known.get();
        return ListedEntry(facts->listed, file_name, file);
      });
  if (!facts) facts = known.get();
  listed_before_ = std::move(facts->listed);
  demo_model_->Storage() = std::move(listing.entries);
  demo_model_->SetFacts(*std::move(facts), listing.files);

  // The worker gets every listed file with its state and entry, and whether
  // this window shows its stored facts already.
  const DemoList& entries = demo_model_->Entries();
  listed_files_.clear();
  listed_files_.reserve(entries.size());
  for (std::size_t row = 0; row < entries.size(); ++row) {
    listed_files_.push_back({DemoFileName(entries[row].demo_name), listing.files[row], entries[row],
                             demo_model_->FactsOf(entries[row].demo_name) != nullptr});
  }
}

void TForm1::StartIndexing() {
  StopIndexing();
  feed_ = std::make_unique<IndexFeed>(DemoIndexPath(paths_.data_dir), LibraryFolder(settings_.demos_dir),
                                      std::move(listed_files_));
  listed_files_.clear();
  connect(feed_.get(), &IndexFeed::Indexed, demo_model_, &DemoListModel::AddFacts);
  connect(feed_.get(), &IndexFeed::Progress, this, &TForm1::IndexProgress);
  connect(feed_.get(), &IndexFeed::Finished, this, &TForm1::IndexFinished);
  index_progress_.clear();
  indexing_ = true;
  ShowIndexStatus();
}

// The worker stops between two demos; what it reported and this window had
// not taken yet is dropped.
void TForm1::StopIndexing() {
  feed_.reset();
  index_progress_.clear();
  indexing_ = false;
}

void TForm1::IndexProgress(std::size_t done, std::size_t total) {
  index_progress_ = Local(IndexingProgressText(done, total));
  ShowIndexStatus();
}

void TForm1::IndexFinished() {
  index_progress_.clear();
  indexing_ = false;
  ShowIndexStatus();
}

void TForm1::ShowIndexStatus() {
  QString text = index_progress_;
  const std::string problem = index_ ? index_->StatusMessage() : std::string();
  if (!problem.empty()) text += (text.isEmpty() ? QString() : QStringLiteral(" – ")) + Local(problem);
  index_status_->setText(text);
  index_status_->setToolTip(text);
}

void TForm1::ApplyColumnSettings() {
  ListView1->SetVisibleColumns(VisibleColumnsOf(settings_.visible_columns));
  const int column = ColumnOfKey(settings_.sort_column);
  ListView1->SortBy(column, settings_.sort_descending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void TForm1::KeepColumnSettings() {
  settings_.visible_columns = VisibleColumnsText(ListView1->VisibleColumns());
  const int column = ListView1->SortColumn();
  settings_.sort_column = column >= 0 ? ColumnKey(column) : "";
  settings_.sort_descending = column >= 0 && ListView1->SortOrder() == Qt::DescendingOrder;
}

void TForm1::FindinAllDemoFolders1Click() {
  if (FindDemos) {
    FindDemos->raise();
    FindDemos->activateWindow();
    return;
  }
  // The dialog reads the library in this thread, through a connection of its own.
  auto index = std::make_shared<DemoIndex>(DemoIndexPath(paths_.data_dir));
  FindDemos = new TFindDemos([index](const std::string& text) { return index->FindPlayer(text); }, this);
  connect(FindDemos, &TFindDemos::Chosen, this, &TForm1::OpenFoundDemo);
  FindDemos->show();
}

// The found demo's folder becomes the demo folder, as Set Demo Directory
// makes it, and the demo is selected and shown, the filter emptied when it
// hides the demo.
void TForm1::OpenFoundDemo(const std::string& folder, const std::string& demo_name) {
  CloseProperties();
  if (LibraryFolder(settings_.demos_dir) != folder) {
    settings_.demos_dir = folder;
    RefreshDemoList();
    setWindowTitle(Local(MainWindowCaption(settings_.demos_dir)));
  }
  const DemoList& entries = demo_model_->Entries();
  for (std::size_t row = 0; row < entries.size(); ++row) {
    if (entries[row].demo_name != demo_name) continue;
    if (!ListView1->Shown(row)) ListView1->FilterEdit()->clear();
    ListView1->SelectRows({row});
    const QModelIndex shown = ListView1->Proxy()->mapFromSource(demo_model_->index(int(row), 0));
    ListView1->Selection()->setCurrentIndex(shown, QItemSelectionModel::NoUpdate);
    ListView1->CurrentView()->scrollTo(shown);
    return;
  }
}

}  // namespace kv
