#pragma once

#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <memory>

#include "app/DemoListModel.h"
#include "app/DemoListView.h"
#include "archive/Assets.h"
#include "core/GameDetection.h"
#include "core/Platform.h"
#include "core/PlayListCommands.h"
#include "core/PrivateFont.h"
#include "core/ProgramFolders.h"
#include "core/Settings.h"
#include "core/TimedemoRuns.h"
#include "library/IndexWorker.h"
#include "views/PropertiesHost.h"
#include "views/TPropForm.h"

class QAction;
class QMenu;

namespace kv {

class DemoIndex;
class IndexFeed;
class ReadMeWindow;
class TFindDemos;
class TFormAbout;
class TimedemoWatch;
class TTimedemoResults;

// What the main window needs from the desktop. The program passes the Qt
// services; tests pass fakes.
struct WindowServices {
  MessageBoxes* messages = nullptr;
  FolderBrowser* folders = nullptr;
  FileDialogs* files = nullptr;
  ProcessStarter* processes = nullptr;
  FontRegistry* fonts = nullptr;
  AudioOutput* audio = nullptr;  // where sounds and music of the game's archives play
  ProgramFolders program_folders;  // where the settings, descriptions and read-me are
  DesktopOpener* desktop = nullptr;  // opens the read-me and the about box's links
  // Where start-up looks for game installations; none: only the configured one.
  std::optional<GamePlaces> game_places;
};

// The main window: the demo list (left), the play list (right), the status
// bar, the main menu and the two pop-up menus. Creating it runs the start-up
// sequence, destroying it the shutdown sequence.
class TForm1 : public QMainWindow, public PropertiesHost {
  Q_OBJECT
 public:
  explicit TForm1(WindowServices services, QWidget* parent = nullptr);
  ~TForm1() override;

  // False when the game check failed: the program must end without running.
  bool GameFound() const { return game_found_; }

  // Rebuilds the demo list from demos_dir and empties the play list.
  void RefreshDemoList();

  // Demo files opened from outside (the command line, a file manager, a
  // second start of the program): their folder becomes the demo folder, and
  // the demo list entry `first_demo` is selected and its properties shown.
  void OpenDemoFiles(const std::string& folder, const std::string& first_demo);

  // A second start of the program handed over its demo files (absolute
  // paths, perhaps none): they are opened as above when they are demos of one
  // folder, and the window comes to the front.
  void DemoFilesHanded(const QStringList& files);

  // Turns the lists' drag start on or off (off while a properties dialog is open).
  void SetAutoDrag(bool on) override;

  const Settings& CurrentSettings() const override { return settings_; }
  const GamePaths& Paths() const override { return paths_; }
  // Pictures and sounds of the game's archives, under the current options.
  AssetLoader& Assets() override { return assets_; }
  MessageBoxes& Messages() override { return *services_.messages; }
  std::optional<DemoEntry> FirstSelectedEntry(ListKind list) const override;
  void MoveToOtherList(ListKind from, const std::string& demo_name) override;
  void PropertiesClosed() override { PropForm = nullptr; }
  QString StatusText(int panel) const;
  // The demo library's note in the status bar: indexing progress, or what
  // is wrong with the library; empty when there is nothing to tell.
  QString IndexStatusText() const;
  // Whether the library's worker is indexing the listed folder now.
  bool Indexing() const { return indexing_; }

  DemoListView* ListView1 = nullptr;  // the demo list
  DemoListView* ListView2 = nullptr;  // the play list
  QPointer<TPropForm> PropForm;       // the open properties dialog, if any
  QPointer<ReadMeWindow> ReadMe;      // the read-me window of our own, if open
  QPointer<TFindDemos> FindDemos;     // the open "Find in all demo folders" dialog

 signals:
  // The one call point of the properties dialog, never while properties_busy
  // is set. Without `refill`: double-click, Enter or "Properties" with exactly
  // one entry of `list` selected; the dialog opens on it. With `refill`: an
  // entry of `list` just became selected; an open, visible dialog shows the
  // list's first selected entry.
  void PropertiesRequested(kv::ListKind list, bool refill);
  // The lists are being rebuilt: an open properties dialog must close.
  void PropertiesCloseRequested();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  // Start-up and shutdown.
  void FormCreate();
  void FormDestroy();
  void PlaceWindow();
  WindowBounds StoredBounds() const;
  void InstallPrivateFont();
  void FormResize();
  void BeginRelist();
  void EndRelist();

  // The game installations: found at start-up, switched in the "Game" menu.
  bool FindGame(bool demos_dir_stored);
  void FillGameMenu();
  void GameClick(const GameInstall& game);

  // Menus and their enabling rules.
  void BuildMainMenu();
  void BuildPopupMenu2();
  void BuildPopupMenu3();
  QAction* AddItem(QMenu* menu, const char* name, const char* caption,
                   const QKeySequence& key, void (TForm1::*handler)());
  void AddViewItems(QMenu* menu, DemoListView* list, const char* const names[4]);
  void FinishPopupMenu(QMenu* menu, DemoListView* list, const char* const view_names[4],
                       const char* properties_name, void (TForm1::*properties_handler)());
  void ApplyEnablingRules();
  QAction* Item(const char* name) const;
  void ApplyHints();

  // The lists.
  void ConnectList(DemoListView* list);
  void ListChanged();
  void SelectionChanged(ListKind list, const QItemSelection& selected);
  void OpenProperties(ListKind list);
  void ShowProperties(ListKind list, bool refill);
  void FillPropertiesWithFade(ListKind list);
  void CloseProperties();
  void ListDropped(ListKind target, ListKind source, std::optional<std::size_t> target_row);
  void MoveToPlayListBefore(std::optional<std::size_t> before_row);
  void ListView1Edited(int row, const std::string& name);
  void RestoreSelection(DemoListView* list, const std::vector<std::size_t>& rows);

  // Menu commands.
  void Play1Click();
  void PlayListandExitKinoreelCreator1Click();
  void CreateShortcutforPlayList1Click();
  void SavePlayList1Click();
  void LoadPlayList1Click();
  void loopdemos1Click();
  void timedemo1Click();
  void ExitProgram1Click();
  void PlaySounds1Click();
  void PlayMusics1Click();
  void nohints1Click();
  void SetDemoDirectorybaseq3demosisactive1Click();
  void Movetoplaylist1Click();
  void Delete1Click();
  void Rename1Click();
  void SelectAll1Click();
  void RefreshList1Click();
  void properties1Click();
  void Remove1Click();
  void SelectAll2Click();
  void Properties2Click();
  void howtouse1Click();
  void about1Click();
  void TimedemoResults1Click();
  void FindinAllDemoFolders1Click();

  // The demo library: the facts it holds are shown at once after each
  // listing, a worker indexes the rest, the filter and the columns' choice.
  void LoadListing();
  void StartIndexing();
  void StopIndexing();
  void IndexProgress(std::size_t done, std::size_t total);
  void IndexFinished();
  void ShowIndexStatus();
  void ApplyColumnSettings();
  void KeepColumnSettings();
  void OpenFoundDemo(const std::string& folder, const std::string& demo_name);

  // Timed runs: their results are read from the game's output as it plays.
  std::string TimedemoFile(const char* name) const;
  void ResumeTimedRun();
  void WatchTimedRun(const PendingTimedemoRun& pending);
  void TimedRunFinished(const TimedemoRun& run);

  WindowServices services_;
  Settings settings_;
  GamePaths paths_;
  AssetLoader assets_;
  bool game_found_ = true;
  bool shown_ = false;  // the window has been shown at least once
  std::vector<GameInstall> detected_games_;
  std::unique_ptr<PrivateFont> font_;
  std::unique_ptr<PlayListCommands> commands_;
  bool restoring_selection_ = false;

  DemoListModel* demo_model_;
  DemoListModel* play_model_;
  QWidget* StatusBar1 = nullptr;
  QLabel* panels_[2] = {nullptr, nullptr};
  QMenu* DemoPlay = nullptr;
  QMenu* Game1 = nullptr;
  QMenu* PopupMenu2 = nullptr;
  QMenu* PopupMenu3 = nullptr;
  QPointer<TFormAbout> FormAbout;  // the open about box, cleared when it goes
  QPointer<TTimedemoResults> TimedemoResults1;  // the open results window
  QPointer<TimedemoWatch> timedemo_watch_;      // the timed chain being read
  std::unique_ptr<DemoIndex> index_;  // the library, read in this thread
  std::unique_ptr<IndexFeed> feed_;   // the worker indexing the listed folder
  // The listed folder's files, from the listing to the start of their indexing.
  std::vector<ListedDemoFile> listed_files_;
  // The library's list entries the last listing took: freed with the facts
  // of the last listing, on the thread that reads the next one's.
  std::unordered_map<std::string, ListedBefore> listed_before_;
  QLabel* index_status_ = nullptr;    // the library's note, at the right of the demo list's panel
  QString index_progress_;
  bool indexing_ = false;
};

}  // namespace kv
