#pragma once

// Where the program keeps its own files. Run from its build folder, or from a
// folder of its own that the user may write and that already holds the
// settings file, it keeps everything beside the executable ("portable").
// Installed, it follows the desktop's base directories: the settings file in
// $XDG_CONFIG_HOME/kinoreel-vezidir, the description folders and other data in
// $XDG_DATA_HOME/kinoreel-vezidir. The read-me and the font it ships lie
// beside the executable or, installed, in <prefix>/share/kinoreel-vezidir.

#include <string>

namespace kv {

inline constexpr char kProgramFolderName[] = "kinoreel-vezidir";

struct ProgramFolders {
  std::string settings_dir;  // holds the settings file
  std::string data_dir;      // holds the description folders and other data
  std::string resource_dir;  // holds the read-me and the font
  bool portable = false;     // everything beside the executable
};

// What the choice depends on, gathered by LookAtProgramPlace.
struct ProgramPlace {
  std::string program_dir;          // the executable's folder, no trailing '/'
  bool build_folder = false;        // the executable is the one its build made
  bool program_dir_writable = false;
  bool settings_beside_program = false;
  bool readme_beside_program = false;
  std::string xdg_config_home;      // the variables as set; relative values count as unset
  std::string xdg_data_home;
  std::string user_home;            // empty when unknown
};

// The folder of the running executable, links resolved; empty when unknown.
std::string ExecutableFolder();

// The folders for a place. Without a usable XDG variable the default under
// the user's home is taken (~/.config, ~/.local/share); without a home
// either, the portable layout is the only one left.
ProgramFolders ChooseProgramFolders(const ProgramPlace& place);

// The facts of the running system for an executable in program_dir;
// build_program_dir is the folder the build put the executable in (empty
// when unknown). Folders are compared after resolving links.
ProgramPlace LookAtProgramPlace(const std::string& program_dir,
                                const std::string& build_program_dir);

// Creates the settings and data folders, and the parents they need, when
// missing: new folders are the user's alone (mode 0700), as the base
// directories want. Failures are ignored; writing there fails later instead.
void CreateProgramFolders(const ProgramFolders& folders);

}  // namespace kv
