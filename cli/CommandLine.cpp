/*
 * Turns the program's arguments into a CommandLine holding a mode, the names, the switches and an
 * error text, and supplies the help and version texts. Parsing looks for a help request first,
 * then sorts the arguments in one pass, and last checks the finished line against its mode, so the
 * order of options and names does not matter. Bad usage is reported through the error field, which
 * stays empty when the line fits; nothing is printed here.
 */
#include "cli/CommandLine.h"

#include <optional>

namespace kv {
namespace {

// An empty result means only that this is no mode option; the caller then reports it as unknown,
// so the switches must be matched before this is asked.
std::optional<CommandMode> ModeOption(const std::string& option) {
  if (option == "--info") return CommandMode::Info;
  if (option == "--list") return CommandMode::List;
  if (option == "--play") return CommandMode::Play;
  if (option == "--version") return CommandMode::Version;
  return std::nullopt;
}

// Why the line's names and switches do not fit its mode; empty when they do.
std::string Mismatch(const CommandLine& line) {
  const bool info_or_list = line.mode == CommandMode::Info || line.mode == CommandMode::List;
  // Switches are checked before names, so "--list --loop" with no folder gets the message about
  // --loop. A line without a mode option counts as Window here, so "--json a" is refused too.
  if (line.json && !info_or_list) return "--json goes with --info or --list";
  if ((line.loop || line.timedemo) && line.mode != CommandMode::Play)
    return "--loop and --timedemo go with --play";
  switch (line.mode) {
    case CommandMode::Info:
    case CommandMode::Play:
      if (line.names.empty()) return "no demo file given";
      break;
    case CommandMode::List:
      if (line.names.size() != 1) return "--list takes one folder";
      break;
    case CommandMode::Version:
      if (!line.names.empty()) return "--version takes no names";
      break;
    case CommandMode::Window:
    // Window takes any number of names, none included. Help returns from ParseCommandLine before
    // this check and is listed to complete the switch.
    case CommandMode::Help:
      break;
  }
  return {};
}

// --help and -h, before any "--", win over the rest of the line, errors included.
bool AsksForHelp(const std::vector<std::string>& arguments) {
  for (const std::string& argument : arguments) {
    // What follows "--" is a name, so "-- --help" asks for a file called "--help", while "--bogus
    // --help" still gives the help.
    if (argument == "--") return false;
    if (argument == "--help" || argument == "-h") return true;
  }
  return false;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine line;
  if (AsksForHelp(arguments)) {
    line.mode = CommandMode::Help;
    return line;
  }
  std::optional<CommandMode> mode;
  bool options_ended = false;
  for (const std::string& argument : arguments) {
    // An empty argument and a lone "-" count as names. After "--" everything does, a second "--"
    // included.
    if (options_ended || argument.empty() || argument[0] != '-' || argument == "-") {
      line.names.push_back(argument);
    } else if (argument == "--") {
      options_ended = true;
    } else if (argument == "--json") {
      line.json = true;
    } else if (argument == "--loop") {
      line.loop = true;
    } else if (argument == "--timedemo") {
      line.timedemo = true;
    } else if (const auto chosen = ModeOption(argument)) {
      // Repeating the same mode is accepted: "--info a --info b" gives Info with both names, while
      // "--info a --list b" stops with the error.
      if (mode && *mode != *chosen) {
        line.error = "only one of --info, --list, --play and --version at a time";
        return line;
      }
      mode = chosen;
    } else {
      line.error = "unknown option " + argument;
      return line;
    }
  }
  // Set only after the loop, since Mismatch reads line.mode; the early error returns above leave
  // the mode unset by the options seen.
  line.mode = mode.value_or(CommandMode::Window);
  line.error = Mismatch(line);
  return line;
}

std::string UsageText() {
  // The options are spelled out by hand, so a change to ModeOption, to the parsing loop or to the
  // rules in Mismatch needs the same change here.
  return "Usage:\n"
         "  kinoreel-vezidir [FILE...]\n"
         "      Opens the window on the folder of the demo files, showing the first one's properties.\n"
         "  kinoreel-vezidir --info FILE... [--json]\n"
         "      Prints what the full scan of each demo finds: map, game type, players with\n"
         "      their scores, length, protocol, server settings.\n"
         "  kinoreel-vezidir --list DIR [--json]\n"
         "      Prints the demos of a folder with their map and length.\n"
         "  kinoreel-vezidir --play FILE... [--loop] [--timedemo]\n"
         "      Writes the demos, which must share one folder, as the play list's chain and\n"
         "      starts the game on it, looped and as a timed benchmark when asked.\n"
         "  kinoreel-vezidir --version\n"
         "  kinoreel-vezidir --help\n"
         "Exit codes: 0 done, 1 an input cannot be read or used, 2 bad usage.\n";
}

std::string VersionText() { return std::string("kinoreel-vezidir ") + KV_VERSION + "\n"; }

}  // namespace kv
