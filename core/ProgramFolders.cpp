/*
 * Settles where the program's settings, data and shipped resources live. LookAtProgramPlace
 * gathers the facts from the file system and the environment, ChooseProgramFolders turns them into
 * paths without touching the disk, and CreateProgramFolders then makes the two folders that are
 * written to.
 */
#include "core/ProgramFolders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "core/AboutText.h"
#include "core/HomeDirectory.h"
#include "core/SettingsFile.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

// An XDG variable's value when it is an absolute path, else the default
// below the home folder; empty when neither is known.
std::string BaseDirectory(const std::string& variable, const std::string& user_home,
                          const char* home_relative) {
  if (!variable.empty() && variable.front() == '/') return variable;
  if (user_home.empty()) return {};
  return user_home + "/" + home_relative;
}

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  // getenv gives null for an unset variable, which a std::string must not be built from; unset and
  // empty thus look alike to BaseDirectory.
  return value ? value : "";
}

bool SameFolder(const std::string& a, const std::string& b) {
  std::error_code ec;
  // With an error code, equivalent returns false instead of throwing, so a folder that no longer
  // exists counts as a different one.
  return !a.empty() && !b.empty() && fs::equivalent(a, b, ec);
}

// mkdir -p with mode 0700 for every folder it makes.
void MakeFolder(const fs::path& dir) {
  std::error_code ec;
  if (dir.empty() || fs::is_directory(dir, ec)) return;
  // Parents come first because mkdir makes a single level; the recursion ends at the first folder
  // that exists, or at an empty path.
  MakeFolder(dir.parent_path());
  ::mkdir(dir.c_str(), 0700);
}

}  // namespace

std::string ExecutableFolder() {
  std::error_code ec;
  const fs::path executable = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : executable.parent_path().string();
}

ProgramFolders ChooseProgramFolders(const ProgramPlace& place) {
  ProgramFolders folders;
  // Chosen apart from the portable layout below: "/usr/bin" without a read-me gives
  // "/usr/share/kinoreel-vezidir", the ".." being removed in the text alone.
  folders.resource_dir = place.build_folder || place.readme_beside_program
                             ? place.program_dir
                             : fs::path(place.program_dir + "/../share/" + kProgramFolderName)
                                   .lexically_normal()
                                   .string();
  const std::string config = BaseDirectory(place.xdg_config_home, place.user_home, ".config");
  const std::string data = BaseDirectory(place.xdg_data_home, place.user_home, ".local/share");
  const bool keeps_own_settings = place.program_dir_writable && place.settings_beside_program;
  // One unknown base directory is enough to put both folders beside the program, so settings and
  // data are never split between the two layouts.
  if (place.build_folder || keeps_own_settings || config.empty() || data.empty()) {
    folders.settings_dir = folders.data_dir = place.program_dir;
    folders.portable = true;
    return folders;
  }
  folders.settings_dir = config + "/" + kProgramFolderName;
  folders.data_dir = data + "/" + kProgramFolderName;
  return folders;
}

ProgramPlace LookAtProgramPlace(const std::string& program_dir,
                                const std::string& build_program_dir) {
  ProgramPlace place;
  place.program_dir = program_dir;
  place.build_folder = SameFolder(program_dir, build_program_dir);
  place.program_dir_writable = ::access(program_dir.c_str(), W_OK) == 0;
  std::error_code ec;
  place.settings_beside_program = fs::is_regular_file(SettingsFilePath(program_dir), ec);
  place.readme_beside_program = fs::is_regular_file(ReadMePath(program_dir), ec);
  place.xdg_config_home = Environment("XDG_CONFIG_HOME");
  place.xdg_data_home = Environment("XDG_DATA_HOME");
  place.user_home = UserHomeDirectory();
  return place;
}

void CreateProgramFolders(const ProgramFolders& folders) {
  MakeFolder(folders.settings_dir);
  MakeFolder(folders.data_dir);
}

}  // namespace kv
