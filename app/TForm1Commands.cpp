#include "app/TForm1.h"

#include <QAction>

#include "views/LocalText.h"
#include "cli/NamedDemos.h"
#include "core/AboutText.h"
#include "core/DemoFiles.h"
#include "core/FileRead.h"
#include "core/GameInstall.h"
#include "core/MenuRules.h"
#include "views/ReadMeWindow.h"
#include "views/TFormAbout.h"

namespace kv {

// The enabling rules keep the commands of an empty play list, and the demo
// list's commands that need a selection, from running at all.
void TForm1::Play1Click() {
  commands_->LaunchGame();
  if (const std::optional<PendingTimedemoRun> timed = commands_->TakeStartedTimedRun()) WatchTimedRun(*timed);
}

// A timed run started here is read on the program's next start.
void TForm1::PlayListandExitKinoreelCreator1Click() {
  if (commands_->LaunchGame()) close();
}

void TForm1::CreateShortcutforPlayList1Click() { commands_->CreateShortcut(); }

void TForm1::SavePlayList1Click() { commands_->SavePlayList(); }

// The lists change only when a file was chosen: a cancelled dialog leaves
// them, their selections and their scrolling as they were.
void TForm1::LoadPlayList1Click() {
  commands_->LoadPlayList([&](const std::function<void()>& read) {
    BeginRelist();
    read();
    EndRelist();
  });
}

void TForm1::loopdemos1Click() { settings_.loop_demos = Item("Loopdemos1")->isChecked(); }

void TForm1::timedemo1Click() { settings_.time_demos = Item("Timedemo1")->isChecked(); }

void TForm1::ExitProgram1Click() { close(); }

void TForm1::PlaySounds1Click() {
  const SoundToggle toggle = ToggleModelSound(settings_.play_sounds, settings_.play_musics);
  settings_.play_sounds = toggle.enabled;
  Item("PlaySounds1")->setChecked(toggle.enabled);
  if (toggle.stop_playback) assets_.StopPlayback();
}

void TForm1::PlayMusics1Click() {
  const SoundToggle toggle = ToggleMapMusic(settings_.play_musics);
  settings_.play_musics = toggle.enabled;
  Item("PlayMusics1")->setChecked(toggle.enabled);
  if (toggle.stop_playback) assets_.StopPlayback();
}

void TForm1::nohints1Click() {
  settings_.no_hints = Item("nohints1")->isChecked();
  ApplyHints();
}

// The properties dialog, which stays on top, closes before the folder
// browser or the question can open beneath it.
void TForm1::SetDemoDirectorybaseq3demosisactive1Click() {
  CloseProperties();
  if (!SetDemoDirectory(*services_.folders, settings_)) return;
  RefreshDemoList();
  setWindowTitle(Local(MainWindowCaption(settings_.demos_dir)));
}

void TForm1::OpenDemoFiles(const std::string& folder, const std::string& first_demo) {
  CloseProperties();
  settings_.demos_dir = folder;
  RefreshDemoList();
  setWindowTitle(Local(MainWindowCaption(settings_.demos_dir)));
  const DemoList& entries = demo_model_->Entries();
  for (std::size_t row = 0; row < entries.size(); ++row) {
    if (entries[row].demo_name != first_demo) continue;
    ListView1->SelectRows({row});
    OpenProperties(ListKind::DemoList);
    return;
  }
}

void TForm1::DemoFilesHanded(const QStringList& files) {
  std::vector<std::string> paths;
  for (const QString& file : files) paths.push_back(Local(file));
  const NamedDemos demos = ResolveNamedDemos(paths);
  if (demos.error.empty() && !demos.entries.empty())
    OpenDemoFiles(demos.folder, demos.entries.front().demo_name);
  setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
  raise();
  activateWindow();
}

void TForm1::Delete1Click() {
  CloseProperties();
  if (DeleteSelectedDemos(*services_.messages, settings_.demos_dir, demo_model_->Entries(),
                          ListView1->SelectedRows()))
    RefreshDemoList();
}

void TForm1::Rename1Click() { ListView1->EditFirstSelected(); }

void TForm1::SelectAll1Click() { ListView1->SelectAll(); }
void TForm1::SelectAll2Click() { ListView2->SelectAll(); }
void TForm1::RefreshList1Click() { RefreshDemoList(); }
void TForm1::properties1Click() { OpenProperties(ListKind::DemoList); }
void TForm1::Properties2Click() { OpenProperties(ListKind::PlayList); }

// The read-me opens in the desktop's program for text files; where the
// desktop has none, it shows in a text window of ours, one at a time.
void TForm1::howtouse1Click() {
  const std::string path = ReadMePath(paths_.resource_dir);
  if (services_.desktop->Open(path)) return;
  if (ReadMe) {
    ReadMe->raise();
    ReadMe->activateWindow();
    return;
  }
  // The read-me is ours and small; the cap only keeps a stray file from filling memory.
  constexpr std::size_t kMaxReadMeBytes = std::size_t{1} << 20;
  const std::optional<std::string> text = ReadFileWhole(path, kMaxReadMeBytes);
  if (!text) {
    services_.messages->Show(MessageKind::Error, "Cannot open file " + path);
    return;
  }
  ReadMe = new ReadMeWindow(Local(path.substr(path.rfind('/') + 1)), Local(*text), this);
  ReadMe->show();
}

// One about box at a time; it is modal, so the window takes no input meanwhile.
void TForm1::about1Click() {
  if (FormAbout) return;
  FormAbout = new TFormAbout(settings_, paths_, assets_, *services_.desktop, this);
  FormAbout->show();
}

}  // namespace kv
