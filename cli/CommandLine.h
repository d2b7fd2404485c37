#pragma once

// The program's command line:
//   kinoreel-vezidir [FILE...]                       the window, on the files' folder
//   kinoreel-vezidir --info FILE... [--json]         what the full scan finds
//   kinoreel-vezidir --list DIR [--json]             the demo listing of a folder
//   kinoreel-vezidir --play FILE... [--loop] [--timedemo]   play the files as a chain
//   kinoreel-vezidir --version | --help
// Options and names may come in any order; "--" ends the options, so a file
// name may begin with "-".

#include <string>
#include <vector>

namespace kv {

// The exit codes of the program.
inline constexpr int kExitOk = 0;
inline constexpr int kExitUnreadable = 1;  // an input that cannot be read or used
inline constexpr int kExitUsage = 2;       // a command line that makes no sense

enum class CommandMode { Window, Info, List, Play, Version, Help };

struct CommandLine {
  CommandMode mode = CommandMode::Window;
  std::vector<std::string> names;  // the demo files, or the one folder of --list
  bool json = false;               // --info, --list: JSON instead of text
  bool loop = false;               // --play: the chain starts again after its last demo
  bool timedemo = false;           // --play: the chain runs as a timed benchmark
  std::string error;               // bad usage: why; empty when the line is good
};

// Reads the arguments after the program's name.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// The text of --help.
std::string UsageText();

// The text of --version: "kinoreel-vezidir " + version.
std::string VersionText();

}  // namespace kv
