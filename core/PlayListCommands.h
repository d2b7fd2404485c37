#pragma once

// The commands that turn the play list into something the game runs: playing it,
// saving it, loading one, and a desktop shortcut that starts the game on the
// last written chain. The window calls them; dialogs, message boxes and the
// process start come through core/Platform.h.

#include <functional>
#include <string>
#include <vector>

#include "core/DemoEntry.h"
#include "core/Platform.h"
#include "core/Settings.h"
#include "core/TimedemoRuns.h"

namespace kv {

// Playing a list as "Play Current List" does, with or without a window: a
// list the game cannot be given is refused (the reason shown through `boxes`,
// nothing written, nothing started, false given); else the launch file
// (core/LaunchFile.h) is written and the game's engine started on it (its
// fixed arguments, then "+exec", "~demos.cfg"; working directory its base
// path) without waiting. An engine that cannot be started is reported
// through `boxes` too, and gives false. A launch file that cannot be written throws
// std::runtime_error naming it.
bool StartGameOnList(const Settings& settings, const std::vector<DemoEntry>& play_list,
                     MessageBoxes& boxes, ProcessStarter& starter);

class PlayListCommands {
 public:
  // Every reference must outlive this object; the commands read the current
  // settings and lists each time they run.
  PlayListCommands(const Settings& settings, std::vector<DemoEntry>& demo_list,
                   std::vector<DemoEntry>& play_list, FileDialogs& dialogs,
                   MessageBoxes& boxes, ProcessStarter& starter);

  // "Play Current List": StartGameOnList on the play list. False when the
  // list was refused or the engine could not be started; "Play Current List
  // && Exit" ends the program only on true.
  bool LaunchGame();

  // From now on, a chain LaunchGame starts with "timedemo 1" sends the game's
  // console output to the file kTimedemoConsoleFileName in data_dir and keeps
  // the run there as kTimedemoPendingFileName until its results are read.
  void CaptureTimedRuns(std::string data_dir) { capture_dir_ = std::move(data_dir); }
  // The timed chain LaunchGame last started with its output captured; given
  // once.
  std::optional<PendingTimedemoRun> TakeStartedTimedRun();

  // "Save Play List...": the save dialog in PlayListDialogDir, with the guard for
  // the game's own configuration files and the overwrite question.
  void SavePlayList();

  // "Create Shortcut for Playlist...": the save dialog in the desktop folder,
  // then the launch file, then a desktop entry that starts the game's engine
  // with its fixed arguments and "+exec ~demos".
  void CreateShortcut();

  // Empties the play list, relists the demo list (the window's
  // RefreshDemoList), then runs `read` on the new lists, as one change of the
  // window's lists: nothing is shown to the user in between.
  using RelistAndRead = std::function<void(const std::function<void()>& read)>;

  // "Load Play List...": the open dialog in PlayListDialogDir; on a choice, the
  // lists are relisted and the file's demos moved to the play list. A file
  // that cannot be read, or that names no demo (no play list), is reported by
  // name and leaves the lists as they were; demos the file names that the
  // demo folder lacks are reported once the lists show the loaded state (up
  // to ten names and how many more).
  void LoadPlayList(const RelistAndRead& relist);

 private:
  const Settings& settings_;
  std::vector<DemoEntry>& demo_list_;
  std::vector<DemoEntry>& play_list_;
  FileDialogs& dialogs_;
  MessageBoxes& boxes_;
  ProcessStarter& starter_;
  std::string capture_dir_;
  std::optional<PendingTimedemoRun> started_timed_run_;
};

}  // namespace kv
