#include "core/PlayListCommands.h"

#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <utility>

#include "core/CommandWords.h"
#include "core/DemoPlayability.h"
#include "core/FileRead.h"
#include "core/FileReplace.h"
#include "core/GameInstall.h"
#include "core/LaunchFile.h"
#include "core/PlayList.h"
#include "core/WinUtil.h"

namespace kv {
namespace {

constexpr char kConfigFilterName[] = "Quake III Arena Config File";
constexpr char kConfigFilterPattern[] = "*.cfg";
constexpr char kConfigExtension[] = "cfg";
constexpr char kConfigPresetName[] = "demos.cfg";

FileDialogRequest ConfigFileRequest(const Settings& settings, bool save) {
  FileDialogRequest request;
  request.save = save;
  request.initial_dir = PlayListDialogDir(InstallFromSettings(settings));
  request.filter_name = kConfigFilterName;
  request.filter_pattern = kConfigFilterPattern;
  request.default_extension = kConfigExtension;
  request.preset_name = kConfigPresetName;
  return request;
}

// A name that saving would overwrite: a file, or a symbolic link (which is
// replaced itself, even when it leads nowhere); not a directory.
bool FileExists(const std::string& path) {
  struct stat status {};
  return ::lstat(path.c_str(), &status) == 0 && !S_ISDIR(status.st_mode);
}

bool IsSystemFileName(const std::string& path) {
  const std::string bare = path.substr(path.rfind('/') + 1);
  return bare == "autoexec.cfg" || bare == "q3config.cfg";
}

// The game's own configuration files, which a saved play list must not
// replace: by the chosen name, or by the file that a link of that name leads
// to, so a link is no way round the guard.
bool IsSystemFile(const std::string& path) {
  if (IsSystemFileName(path)) return true;
  char resolved[PATH_MAX];
  return ::realpath(path.c_str(), resolved) != nullptr && IsSystemFileName(resolved);
}

std::string NotAPlayListMessage(const std::string& path) {
  return "The file " + path +
         " is not a play list: none of its lines names a demo, as the lines of a play list do "
         "(set d1 \"demo name; set nextdemo vstr d2\"). The lists are left as they were.";
}

// Names of the demos a loaded list misses, at most kMissingNamesShown of them,
// each cut to a readable length, and how many more there are.
constexpr std::size_t kMissingNamesShown = 10;
constexpr std::size_t kMissingNameLength = 100;

std::string MissingDemosMessage(const std::string& path, const std::string& demos_dir,
                                const std::vector<std::string>& missing) {
  const std::size_t count = missing.size();
  std::string text = std::to_string(count) + (count == 1 ? " demo" : " demos") +
                     " of the play list " + path + (count == 1 ? " is" : " are") +
                     " not in the demo folder " + demos_dir + " and " +
                     (count == 1 ? "was" : "were") + " left out:";
  for (std::size_t i = 0; i < count && i < kMissingNamesShown; ++i) {
    const std::string& name = missing[i];
    text += "\r\n" +
            (name.size() > kMissingNameLength ? name.substr(0, kMissingNameLength) + "..." : name);
  }
  if (count > kMissingNamesShown) {
    text += "\r\nand " + std::to_string(count - kMissingNamesShown) + " more.";
  }
  return text;
}

// Shows why the play list cannot go to the game, if it cannot
// (core/DemoPlayability.h); true when refused.
bool RefuseUnsafeList(const Settings& settings, const std::vector<DemoEntry>& play_list,
                      MessageBoxes& boxes) {
  const auto refusal = PlayListRefusal(play_list, settings);
  if (refusal) boxes.Show(MessageKind::Error, *refusal);
  return refusal.has_value();
}

// The engine's fixed arguments, then the command that runs the launch file.
std::vector<std::string> EngineArguments(const GameInstall& game) {
  std::vector<std::string> arguments = game.engine_args;
  arguments.insert(arguments.end(), {"+exec", kLaunchFileName});
  return arguments;
}

std::string CannotStartMessage(const GameInstall& game) {
  return "The game could not be started: " + game.engine +
         " cannot be run. Make it executable, or choose another game in Options, Game.";
}

// The run a timed chain of the play list makes, before any results: when and
// by which engine it was started, and its demos.
TimedemoRun StartedRun(const GameInstall& game, const std::vector<DemoEntry>& play_list) {
  TimedemoRun run;
  char started[32] = "";
  const std::time_t now = std::time(nullptr);
  std::tm local {};
  if (::localtime_r(&now, &local)) std::strftime(started, sizeof started, "%Y-%m-%d %H:%M:%S", &local);
  run.started = started;
  run.game = game.engine.substr(game.engine.rfind('/') + 1);
  for (const DemoEntry& entry : play_list) run.rows.push_back({entry.demo_name, entry.map_name, std::nullopt});
  return run;
}

}  // namespace

bool StartGameOnList(const Settings& settings, const std::vector<DemoEntry>& play_list,
                     MessageBoxes& boxes, ProcessStarter& starter) {
  if (RefuseUnsafeList(settings, play_list, boxes)) return false;
  const GameInstall game = InstallFromSettings(settings);
  WriteLaunchFile(game, play_list, settings);
  if (!starter.StartDetached(game.engine, EngineArguments(game), game.base_path)) {
    boxes.Show(MessageKind::Error, CannotStartMessage(game));
    return false;
  }
  return true;
}

PlayListCommands::PlayListCommands(const Settings& settings, std::vector<DemoEntry>& demo_list,
                                   std::vector<DemoEntry>& play_list, FileDialogs& dialogs,
                                   MessageBoxes& boxes, ProcessStarter& starter)
    : settings_(settings),
      demo_list_(demo_list),
      play_list_(play_list),
      dialogs_(dialogs),
      boxes_(boxes),
      starter_(starter) {}

bool PlayListCommands::LaunchGame() {
  if (!settings_.time_demos || capture_dir_.empty()) return StartGameOnList(settings_, play_list_, boxes_, starter_);
  if (RefuseUnsafeList(settings_, play_list_, boxes_)) return false;
  const GameInstall game = InstallFromSettings(settings_);
  WriteLaunchFile(game, play_list_, settings_);
  // A fresh, empty output file for this run: the game's streams only append.
  const std::string console = capture_dir_ + "/" + kTimedemoConsoleFileName;
  ReplaceFileWhole(console, "");
  const std::optional<long long> pid =
      starter_.StartDetachedWithOutput(game.engine, EngineArguments(game), game.base_path, console);
  if (!pid) {
    boxes_.Show(MessageKind::Error, CannotStartMessage(game));
    return false;
  }
  PendingTimedemoRun pending{*pid, StartedRun(game, play_list_)};
  SavePendingTimedemoRun(capture_dir_ + "/" + kTimedemoPendingFileName, pending);
  started_timed_run_ = std::move(pending);
  return true;
}

std::optional<PendingTimedemoRun> PlayListCommands::TakeStartedTimedRun() {
  return std::exchange(started_timed_run_, std::nullopt);
}

void PlayListCommands::SavePlayList() {
  if (RefuseUnsafeList(settings_, play_list_, boxes_)) return;
  const FileDialogRequest request = ConfigFileRequest(settings_, true);
  for (;;) {
    const std::optional<std::string> chosen = dialogs_.Ask(request);
    if (!chosen) return;
    const std::string& path = *chosen;
    if (!FileExists(path)) {
      WritePlayList(path, play_list_, settings_);
      return;
    }
    if (IsSystemFile(path)) {
      boxes_.Show(MessageKind::Information, "You must not overwrite system file !\n\r" + path);
      continue;
    }
    if (boxes_.Show(MessageKind::Confirmation, "File " + path + " exists, overwrite ?") == Answer::Yes) {
      WritePlayList(path, play_list_, settings_);
      return;
    }
  }
}

void PlayListCommands::CreateShortcut() {
  if (RefuseUnsafeList(settings_, play_list_, boxes_)) return;
  FileDialogRequest request;
  request.save = true;
  request.initial_dir = ShortcutDialogFolder();
  request.filter_name = "Link";
  request.filter_pattern = "*.desktop";
  request.default_extension = "desktop";
  request.preset_name = "Quake III Arena Kinoreel (exec ~demos)";
  const std::optional<std::string> link_file = dialogs_.Ask(request);
  if (!link_file) return;

  const GameInstall game = InstallFromSettings(settings_);
  WriteLaunchFile(game, play_list_, settings_);
  std::vector<std::string> arguments = game.engine_args;
  arguments.insert(arguments.end(), {"+exec", "~demos"});
  // A shortcut that cannot be made is not reported.
  CreateShellLink(game.engine, JoinCommandWords(arguments), game.base_path, *link_file, "Programm");
}

// The file is read before the lists change: one that cannot be read, or that
// names no demo at all (a wrong file chosen), leaves the lists as they were.
void PlayListCommands::LoadPlayList(const RelistAndRead& relist) {
  const std::optional<std::string> chosen = dialogs_.Ask(ConfigFileRequest(settings_, false));
  if (!chosen) return;
  const std::optional<std::vector<std::string>> names = ReadPlayListNames(*chosen);
  if (!names) {
    if (errno == EFBIG)
      boxes_.Show(MessageKind::Error, "The file " + *chosen + " is larger than " +
                                          ByteCapText(kMaxPlayListBytes) +
                                          ", far more than any play list; it was not read.");
    else
      boxes_.Show(MessageKind::Error, "Cannot open file " + *chosen);
    return;
  }
  if (names->empty()) {
    boxes_.Show(MessageKind::Error, NotAPlayListMessage(*chosen));
    return;
  }
  std::vector<std::string> missing;
  relist([&] { missing = MovePlayListDemos(*names, demo_list_, play_list_); });
  if (!missing.empty()) {
    boxes_.Show(MessageKind::Information,
                MissingDemosMessage(*chosen, settings_.demos_dir, missing));
  }
}

}  // namespace kv
