#include "core/PlayListCommands.h"

#include <sys/stat.h>

#include <climits>
#include <cstdlib>

#include "core/GameInstall.h"
#include "core/PlayList.h"
#include "core/WinUtil.h"

namespace kv {
namespace {

constexpr char kConfigFilterName[] = "Quake III Arena Config File";
constexpr char kConfigFilterPattern[] = "*.cfg";
constexpr char kConfigExtension[] = "cfg";
constexpr char kConfigPresetName[] = "demos.cfg";

FileDialogRequest ConfigFileRequest(const std::string& q3a_dir, bool save) {
  FileDialogRequest request;
  request.save = save;
  request.initial_dir = BaseQ3Dir(q3a_dir);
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

}  // namespace

std::string LaunchFilePath(const std::string& q3a_dir) {
  return BaseQ3Dir(q3a_dir) + "/~demos.cfg";
}

std::string GameExecutablePath(const std::string& q3a_dir) {
  return FindGameExecutable(q3a_dir).value_or(q3a_dir + "/quake3");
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

bool PlayListCommands::RefuseUnsafeList() {
  auto refusal = UnsafePlayListMessage(play_list_);
  if (!refusal) refusal = UnplayableDemoMessage(play_list_, settings_.demos_dir);
  if (refusal) boxes_.Show(MessageKind::Error, *refusal);
  return refusal.has_value();
}

bool PlayListCommands::LaunchGame() {
  if (RefuseUnsafeList()) return false;
  const std::string& q3a_dir = settings_.q3a_dir;
  WritePlayList(LaunchFilePath(q3a_dir), play_list_, settings_);
  // Whether the game starts is not reported: the program has no more to say.
  starter_.StartDetached(GameExecutablePath(q3a_dir), {"+exec", "~demos.cfg"}, q3a_dir);
  return true;
}

void PlayListCommands::SavePlayList() {
  if (RefuseUnsafeList()) return;
  const FileDialogRequest request = ConfigFileRequest(settings_.q3a_dir, true);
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
  if (RefuseUnsafeList()) return;
  FileDialogRequest request;
  request.save = true;
  request.initial_dir = ShortcutDialogFolder();
  request.filter_name = "Link";
  request.filter_pattern = "*.desktop";
  request.default_extension = "desktop";
  request.preset_name = "Quake III Arena Kinoreel (exec ~demos)";
  const std::optional<std::string> link_file = dialogs_.Ask(request);
  if (!link_file) return;

  const std::string& q3a_dir = settings_.q3a_dir;
  WritePlayList(LaunchFilePath(q3a_dir), play_list_, settings_);
  // A shortcut that cannot be made is not reported.
  CreateShellLink(GameExecutablePath(q3a_dir), "+exec ~demos", q3a_dir, *link_file, "Programm");
}

void PlayListCommands::LoadPlayList(const RelistAndRead& relist) {
  const std::optional<std::string> chosen = dialogs_.Ask(ConfigFileRequest(settings_.q3a_dir, false));
  if (!chosen) return;
  bool readable = true;
  relist([&] { readable = ReadPlayList(*chosen, demo_list_, play_list_); });
  if (!readable) boxes_.Show(MessageKind::Error, "Cannot open file " + *chosen);
}

}  // namespace kv
