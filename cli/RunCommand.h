#pragma once

// The commands of the command line that need no window: --info, --list,
// --play, --version and --help. Results go to `out`, messages to `err`.

#include <iosfwd>
#include <optional>
#include <string>

#include "cli/CommandLine.h"
#include "core/GameDetection.h"
#include "core/Platform.h"

namespace kv {

struct CommandContext {
  std::string settings_file;              // where --play finds the game installation
  std::optional<GamePlaces> game_places;  // where --play looks for games besides it
  ProcessStarter* starter = nullptr;      // starts the game for --play
};

// Runs `line`, whose mode is not CommandMode::Window, and gives the exit code.
int RunCommand(const CommandLine& line, const CommandContext& context, std::ostream& out,
               std::ostream& err);

}  // namespace kv
