/*
 * Picks the folder for the launch file and writes the play list there. Path lookup and writing
 * both go through LaunchFileDir, so they name the same file. The copy in the base folder is
 * removed only after the write succeeds, so a failed write leaves it in place.
 */
#include "core/LaunchFile.h"

#include <unistd.h>

#include <filesystem>
#include <stdexcept>

#include "core/PlayList.h"

namespace kv {
namespace {

bool MayCreateFilesIn(const std::string& dir) {
  // Creating a file in a folder takes both write and search permission on it.
  return ::access(dir.c_str(), W_OK | X_OK) == 0;
}

}  // namespace

std::string LaunchFileDir(const GameInstall& game) {
  const std::string home = HomeBaseDir(game);
  return home.empty() ? BaseDir(game) : home;
}

std::string LaunchFilePath(const GameInstall& game) {
  return LaunchFileDir(game) + "/" + kLaunchFileName;
}

std::string PlayListDialogDir(const GameInstall& game) {
  const std::string base = BaseDir(game);
  const std::string home = HomeBaseDir(game);
  return MayCreateFilesIn(base) || home.empty() ? base : home;
}

std::string WriteLaunchFile(const GameInstall& game, const std::vector<DemoEntry>& play_list,
                            const Settings& settings) {
  const std::string dir = LaunchFileDir(game);
  const std::string base = BaseDir(game);
  std::error_code ignored;
  if (dir != base) std::filesystem::create_directories(dir, ignored);
  const std::string path = dir + "/" + kLaunchFileName;
  try {
    WritePlayList(path, play_list, settings);
  } catch (const std::runtime_error& error) {
    throw std::runtime_error(std::string(error.what()) +
                             "\r\nThe game reads its play list from this folder: make it writable "
                             "for you, or choose another game in Options, Game.");
  }
  // Two spellings of one folder, or a symlink, differ as strings; without equivalent the removal
  // would delete the file just written.
  if (dir != base && !std::filesystem::equivalent(dir, base, ignored)) {
    std::filesystem::remove(base + "/" + kLaunchFileName, ignored);
  }
  return path;
}

}  // namespace kv
