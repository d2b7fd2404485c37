#include "core/GameInstall.h"

#include <filesystem>

namespace kv {

std::string BaseQ3Dir(const std::string& q3a_dir) { return q3a_dir + "/baseq3"; }

std::string GameDemoDir(const std::string& q3a_dir) { return BaseQ3Dir(q3a_dir) + "/demos"; }

std::optional<std::string> FindGameExecutable(const std::string& q3a_dir) {
  static constexpr const char* kExecutables[] = {"quake3", "ioquake3.x86_64", "ioquake3",
                                                 "quake3e.x64", "quake3.x86"};
  for (const char* name : kExecutables) {
    const std::string path = q3a_dir + "/" + name;
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) return path;
  }
  return std::nullopt;
}

bool CheckGame(Settings& settings, FolderBrowser& browser, MessageBoxes& boxes) {
  if (FindGameExecutable(settings.q3a_dir)) return true;
  std::error_code ec;
  const std::string start_dir =
      std::filesystem::is_directory(settings.q3a_dir, ec) ? settings.q3a_dir : std::string();
  const auto chosen = browser.Browse("Please search your Quake III Arena program path", start_dir);
  if (chosen && FindGameExecutable(*chosen)) {
    settings.q3a_dir = *chosen;
    settings.demos_dir = GameDemoDir(*chosen);
    return true;
  }
  boxes.Show(MessageKind::Information,
             "'Quake III Arena (c) 1999-2000 ID Software Inc.' not found!\r\n"
             "You must have a Quake III Arena Full Install\r\n"
             "Program terminates now");
  return false;
}

GamePaths DeriveGamePaths(const std::string& program_dir, const std::string& q3a_dir) {
  GamePaths paths;
  paths.program_dir = program_dir;
  paths.baseq3_dir = BaseQ3Dir(q3a_dir);
  paths.pak0_path = paths.baseq3_dir + "/pak0.pk3";
  paths.map_description_dir = program_dir + "/description/map";
  paths.player_description_dir = program_dir + "/description/player";
  return paths;
}

void CreateDescriptionDirs(const GamePaths& paths) {
  for (const std::string& dir : {paths.program_dir + "/description", paths.map_description_dir,
                                 paths.player_description_dir}) {
    std::error_code ignored;
    std::filesystem::create_directory(dir, ignored);
  }
}

std::string MainWindowCaption(const std::string& demos_dir) {
  return "Kinoreel Vezidir (" + demos_dir + ")";
}

}  // namespace kv
