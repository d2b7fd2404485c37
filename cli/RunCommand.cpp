/*
 * Carries out the parsed command line: RunCommand picks a function by mode, and each returns the
 * exit code. Info and List scan or list and hand the results to the report functions. Play
 * resolves the named files, loads the settings, has the game checked and then starts it on the
 * files. StreamMessages and NoFolderBrowser take the place of the window's dialogs, so nothing
 * waits for a user.
 */
#include "cli/RunCommand.h"

#include <filesystem>
#include <ostream>
#include <stdexcept>

#include "analysis/DemoScan.h"
#include "cli/DemoReport.h"
#include "cli/JsonWriter.h"
#include "cli/NamedDemos.h"
#include "core/DemoListing.h"
#include "core/GameInstall.h"
#include "core/PlayListCommands.h"
#include "core/SettingsFile.h"

namespace kv {
namespace {

constexpr char kPrefix[] = "kinoreel-vezidir: ";

// The line breaks of a message (CR LF, LF CR, or one alone) as single LFs.
std::string UnixLineBreaks(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c != '\r' && c != '\n') {
      out += c;
      continue;
    }
    out += '\n';
    const char next = i + 1 < text.size() ? text[i + 1] : '\0';
    // Only a different second character belongs to the same break: "\r\n" gives one LF, "\n\n"
    // stays two.
    if ((next == '\r' || next == '\n') && next != c) ++i;
  }
  return out;
}

// Messages of the core go to the error stream; questions are answered No.
class StreamMessages : public MessageBoxes {
 public:
  // Keeps a reference, so the stream must outlive this object.
  explicit StreamMessages(std::ostream& err) : err_(err) {}
  Answer Show(MessageKind kind, const std::string& text) override {
    err_ << kPrefix << UnixLineBreaks(text) << '\n';
    return kind == MessageKind::Confirmation ? Answer::No : Answer::Ok;
  }

 private:
  std::ostream& err_;
};

// Without a window there is no folder to point at.
class NoFolderBrowser : public FolderBrowser {
 public:
  std::optional<std::string> Browse(const std::string&, const std::string&) override {
    return std::nullopt;
  }
};

// An unreadable file does not stop the loop: it is reported in both streams, the remaining files
// still follow, and the exit code tells of the failure.
int Info(const CommandLine& line, std::ostream& out, std::ostream& err) {
  int code = kExitOk;
  JsonWriter json;
  if (line.json) json.BeginArray();
  for (const std::string& name : line.names) {
    const DemoInfo info = ScanDemo(name);
    if (!info.readable) {
      err << kPrefix << "cannot read " << name << '\n';
      code = kExitUnreadable;
    }
    if (line.json)
      WriteDemoInfoJson(json, name, info);
    else
      out << DemoInfoText(name, info);
  }
  if (line.json) {
    json.EndArray();
    // The JSON comes out in one piece after the last scan, while the text form prints file by
    // file.
    out << json.Text();
  }
  return code;
}

int List(const CommandLine& line, std::ostream& out, std::ostream& err) {
  // Needs at least one name in the line; only the first is used.
  const std::string& folder = line.names.front();
  std::error_code ec;
  // Opened only to learn whether the folder can be read, since the listing call returns just
  // entries and no error.
  const std::filesystem::directory_iterator readable(folder, ec);
  if (ec) {
    err << kPrefix << "cannot read the folder " << folder << '\n';
    return kExitUnreadable;
  }
  const std::vector<DemoEntry> entries = ListDemoDirectory(folder);
  if (!line.json) {
    out << DemoListText(entries);
    return kExitOk;
  }
  JsonWriter json;
  json.BeginArray();
  for (const DemoEntry& entry : entries) WriteDemoEntryJson(json, entry);
  json.EndArray();
  out << json.Text();
  return kExitOk;
}

// The game of the settings file (or the first one found), the files' folder
// as the demo folder, the switches of the line instead of the stored options;
// nothing is written back to the settings file.
int Play(const CommandLine& line, const CommandContext& context, std::ostream& err) {
  // The names are resolved first, so a bad file name ends the command before settings or games are
  // looked at.
  const NamedDemos named = ResolveNamedDemos(line.names);
  if (!named.error.empty()) {
    err << kPrefix << named.error << '\n';
    return named.exit_code;
  }
  const ProfileFile stored = ProfileFile::Load(context.settings_file);
  Settings settings = ReadSettings(stored, kDesignedBounds);
  GameSearch search;
  // Without places to search, the check gets an empty search and has only the settings to go by.
  if (context.game_places) {
    search.detected = DetectGames(*context.game_places);
    search.user_home = context.game_places->home;
  }
  StreamMessages messages(err);
  NoFolderBrowser no_browser;
  if (!CheckGame(settings, no_browser, messages, search)) return kExitUnreadable;
  // Set on the local copy after the game check, so the game starts with the named files' folder
  // and the switches given now.
  settings.demos_dir = named.folder;
  settings.loop_demos = line.loop;
  settings.time_demos = line.timedemo;
  try {
    // The starter is dereferenced, so the context must hold one for --play.
    return StartGameOnList(settings, named.entries, messages, *context.starter) ? kExitOk
                                                                                : kExitUnreadable;
  } catch (const std::exception& error) {
    // A failure thrown while starting becomes a message and an exit code instead of leaving the
    // program.
    messages.Show(MessageKind::Error, error.what());
    return kExitUnreadable;
  }
}

}  // namespace

int RunCommand(const CommandLine& line, const CommandContext& context, std::ostream& out,
               std::ostream& err) {
  switch (line.mode) {
    case CommandMode::Help: out << UsageText(); return kExitOk;
    case CommandMode::Version: out << VersionText(); return kExitOk;
    case CommandMode::Info: return Info(line, out, err);
    case CommandMode::List: return List(line, out, err);
    case CommandMode::Play: return Play(line, context, err);
    case CommandMode::Window: break;
  }
  // Reached only for the window mode, as each other case returns.
  err << kPrefix << "the window is not a command\n";
  return kExitUsage;
}

}  // namespace kv
