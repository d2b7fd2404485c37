#include "tools/standin-game/StandinConsole.h"

#include "protocol/DemoProtocol.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace kv {
namespace {

// A guard against command texts that run themselves for ever without a demo.
constexpr long kMaxCommands = 100000;

// The engine's command buffer (ioquake3, OpenArena): text that would not fit
// is dropped with a message.
constexpr std::size_t kCommandBuffer = 128 * 1024;

// The engine's room for variables (ioquake3, OpenArena: 2048), less the ones
// the game itself has made by the time a demo plays; one more ends the game.
constexpr std::size_t kVariableRoom = 2048 - 700;

// The engine reads command text as signed characters: every byte from 0x80
// on is below the blank and separates words as a blank does.
bool IsBlank(char c) { return static_cast<signed char>(c) <= ' '; }

bool IsRegularFile(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

// The game adds ".cfg" to a file name without an extension.
std::string WithDefaultExtension(const std::string& file) {
  const std::size_t slash = file.rfind('/');
  const std::size_t dot = file.rfind('.');
  const bool has_extension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  return has_extension ? file : file + ".cfg";
}

}  // namespace

std::vector<std::string> TokenizeCommand(const std::string& line) {
  std::vector<std::string> words;
  std::size_t i = 0;
  for (;;) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    if (i >= line.size() || line.compare(i, 2, "//") == 0) return words;
    std::string word;
    if (line[i] == '"') {
      const std::size_t close = line.find('"', i + 1);
      word = line.substr(i + 1, close == std::string::npos ? std::string::npos : close - i - 1);
      i = close == std::string::npos ? line.size() : close + 1;
    } else {
      while (i < line.size() && !IsBlank(line[i]) && line[i] != '"' &&
             line.compare(i, 2, "//") != 0) {
        word += line[i++];
      }
    }
    words.push_back(word);
  }
}

StandinConsole::StandinConsole(std::string base_dir, std::ostream& log, std::ostream& console, int max_demos)
    : base_dir_(std::move(base_dir)), log_(log), console_(console), max_demos_(max_demos) {}

void StandinConsole::AddText(const std::string& text) {
  if (buffer_.size() + text.size() >= kCommandBuffer) {
    log_ << "Cbuf_AddText: overflow\n";
    return;
  }
  buffer_ += text;
}

void StandinConsole::InsertText(const std::string& text) {
  if (buffer_.size() + text.size() + 1 > kCommandBuffer) {
    log_ << "Cbuf_InsertText overflowed\n";
    return;
  }
  buffer_.insert(0, text + "\n");
}

void StandinConsole::SetVariable(const std::string& name, const std::string& value) {
  if (!variables_.contains(name) && variables_.size() >= kVariableRoom) {
    log_ << "Too many cvars, cannot create a new one!\n";
    quit_ = true;
    return;
  }
  variables_[name] = value;
}

// The game folder in the user's home, which the engine searches before the
// base folder: fs_homepath when the command line sets it, else ~/.q3a.
std::string StandinConsole::HomeBaseDir() const {
  std::string home = Variable("fs_homepath");
  if (home.empty()) {
    const char* user_home = std::getenv("HOME");
    home = std::string(user_home != nullptr ? user_home : "") + "/.q3a";
  }
  return home + "/baseq3";
}

std::string StandinConsole::Variable(const std::string& name) const {
  const auto found = variables_.find(name);
  return found == variables_.end() ? std::string() : found->second;
}

void StandinConsole::Run() {
  for (;;) {
    ExecuteBuffer();
    if (quit_ || !demo_playing_) return;
    // The demo has played to its end.
    demo_playing_ = false;
    if (Variable("timedemo") == "1") PrintTimedemoResult();
    if (demos_started_ >= max_demos_) {
      log_ << "chain cut off after " << demos_started_ << " demos\n";
      return;
    }
    const std::string next = Variable("nextdemo");
    if (next.empty()) return;
    variables_["nextdemo"].clear();
    InsertText(next);
  }
}

// Runs the buffer command by command: a command ends at a ";" outside double
// quotes or at any line end. Commands may put text in front of the rest.
void StandinConsole::ExecuteBuffer() {
  while (!buffer_.empty() && !quit_) {
    if (++commands_run_ > kMaxCommands) {
      log_ << "command limit reached\n";
      quit_ = true;
      return;
    }
    bool quoted = false;
    std::size_t end = 0;
    for (; end < buffer_.size(); ++end) {
      const char c = buffer_[end];
      if (c == '"') quoted = !quoted;
      if ((c == ';' && !quoted) || c == '\n' || c == '\r') break;
    }
    const std::string line = buffer_.substr(0, end);
    buffer_.erase(0, end < buffer_.size() ? end + 1 : end);
    Execute(TokenizeCommand(line));
  }
}

void StandinConsole::Execute(const std::vector<std::string>& words) {
  if (words.empty()) return;
  const std::string& command = words[0];
  const std::string argument = words.size() > 1 ? words[1] : std::string();
  if (command == "exec") {
    Exec(argument);
  } else if (command == "set" && words.size() > 2) {
    std::string value = words[2];
    for (std::size_t i = 3; i < words.size(); ++i) value += " " + words[i];
    SetVariable(words[1], value);
  } else if (command == "vstr" && words.size() > 1) {
    InsertText(Variable(argument));
  } else if (command == "timedemo" && words.size() > 1) {
    SetVariable("timedemo", argument);
    log_ << "timedemo " << argument << "\n";
  } else if (command == "demo" && words.size() > 1) {
    PlayDemo(argument);
  } else if (command == "echo") {
    std::string text;
    for (std::size_t i = 1; i < words.size(); ++i) text += (i > 1 ? " " : "") + words[i];
    console_ << text << "\n" << std::flush;
  } else if (command == "quit") {
    log_ << "quit\n";
    quit_ = true;
  } else {
    log_ << "bad command \"" << command << "\"\n";
  }
}

// The file is searched in the home game folder first, then in the base folder.
void StandinConsole::Exec(const std::string& file) {
  const std::string name = WithDefaultExtension(file);
  std::string path = HomeBaseDir() + "/" + name;
  if (!IsRegularFile(path)) path = base_dir_ + "/" + name;
  std::ifstream in(path, std::ios::binary);
  if (!in || !IsRegularFile(path)) {
    log_ << "couldn't exec " << name << "\n";
    return;
  }
  std::ostringstream text;
  text << in.rdbuf();
  log_ << "exec " << name << "\n";
  InsertText(text.str());
}

// The demo file the games play for `name`: a name with a later format's
// extension as it is; any other name with ".dm3" (the first releases) or,
// failing that, with the extensions the later games try. Empty when none is there.
// The home game folder's demos come before the base folder's.
std::string StandinConsole::DemoFile(const std::string& name) const {
  for (const std::string& dir : {HomeBaseDir(), base_dir_}) {
    const std::string stem = dir + "/demos/" + name;
    if (protocol::ProtocolOfDemoName(name)) {
      if (IsRegularFile(stem)) return stem;
      continue;
    }
    if (IsRegularFile(stem + ".dm3")) return stem + ".dm3";
    for (const std::string_view extension : protocol::kBareNameExtensions) {
      if (IsRegularFile(stem + std::string(extension))) return stem + std::string(extension);
    }
  }
  return {};
}

// The variable standin_protocols, when set, lists the numbers of the demo
// extensions the stand-in plays ("66 67 71" as OpenArena's engine); 3 stands
// for ".dm3". Unset, it plays every format.
bool StandinConsole::PlaysFormat(int format) const {
  std::istringstream played(Variable("standin_protocols"));
  bool any = false;
  for (int number; played >> number;) {
    if (number == format) return true;
    any = true;
  }
  return !any;
}

// Playing means finding the demo file and logging it. A demo that is missing
// ends the chain, as the game then drops back to its menu.
void StandinConsole::PlayDemo(const std::string& name) {
  ++demos_started_;
  const std::string file = DemoFile(name);
  if (file.empty()) {
    log_ << "demo " << name << " not found\n";
    console_ << "ERROR: couldn't open demos/" << name << "\n" << std::flush;
    demo_playing_ = false;
    return;
  }
  const int format = protocol::ProtocolOfDemoName(file).value_or(3);
  if (!PlaysFormat(format)) {
    log_ << "demo " << name << ": Protocol " << format << " not supported for demos\n";
    console_ << "Protocol " << format << " not supported for demos\n" << std::flush;
    demo_playing_ = false;
    return;
  }
  log_ << "demo " << name << (Variable("timedemo") == "1" ? " (timedemo)" : "") << "\n";
  struct stat status {};
  demo_size_ = ::stat(file.c_str(), &status) == 0 ? static_cast<long>(status.st_size) : 0;
  demo_playing_ = true;
}

// Made-up figures that follow from the demo's size, so tests know them: a
// frame for every 16 bytes, played at 250 frames a second.
void StandinConsole::PrintTimedemoResult() {
  const long frames = demo_size_ / 16 + 1;
  const double seconds = frames / 250.0;
  char line[160];
  if (Variable("standin_result_form") == "q3") {
    std::snprintf(line, sizeof line, "%li frames, %3.1f seconds: %3.1f fps\n", frames, seconds, frames / seconds);
  } else {
    std::snprintf(line, sizeof line, "%li frames %3.1f seconds %3.1f fps %d.0/%.1f/%d.0/%.1f ms\n", frames,
                  seconds, frames / seconds, 3, 1000.0 * seconds / frames, 9, 0.5);
  }
  console_ << line << std::flush;
}

}  // namespace kv
