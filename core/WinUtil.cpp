/*
 * Finds the user's desktop directory and writes desktop entry files that start a program. The
 * directory comes from the user-dirs.dirs setting, with a fixed folder under the home directory as
 * the fallback. For an entry, each command word is first quoted by the Exec rules and the joined
 * line is then escaped as a string value; the two layers must stay in that order. The finished
 * file is then made executable.
 */
#include "core/WinUtil.h"

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "core/CommandWords.h"
#include "core/FileReplace.h"
#include "core/HomeDirectory.h"

namespace kv {
namespace {

// The value of XDG_DESKTOP_DIR in a user-dirs.dirs file: a double-quoted
// "$HOME/..." or absolute path, backslash escapes allowed. Empty when absent.
std::string DesktopDirSetting(const std::string& dirs_file, const std::string& home) {
  // A file that cannot be opened yields no lines, so the value stays empty and the caller falls
  // back.
  std::ifstream in(dirs_file);
  std::string line;
  std::string value;
  while (std::getline(in, line)) {
    const std::size_t key = line.find_first_not_of(" \t");
    // 16 is the length of "XDG_DESKTOP_DIR=". The key must be the first text on the line, so a
    // line starting with "#" does not match.
    if (key == std::string::npos || line.compare(key, 16, "XDG_DESKTOP_DIR=") != 0) continue;
    std::size_t i = key + 16;
    const bool quoted = i < line.size() && line[i] == '"';
    if (quoted) ++i;
    // Starting afresh at each match makes the last assignment in the file win.
    value.clear();
    for (; i < line.size(); ++i) {
      if (quoted && line[i] == '"') break;
      if (!quoted && (line[i] == ' ' || line[i] == '\t' || line[i] == '#')) break;
      // Steps over the backslash and takes the next character as it is, so an escaped quote is
      // added here and never reaches the closing-quote test.
      if (line[i] == '\\' && i + 1 < line.size()) ++i;
      value += line[i];
    }
  }
  if (value.compare(0, 5, "$HOME") == 0) return home + value.substr(5);
  // A relative path is not accepted and gives an empty result, like an absent key.
  if (!value.empty() && value.front() == '/') return value;
  return {};
}

// A string value of a desktop entry: backslash, line breaks and tab escaped, a
// leading blank kept.
std::string EntryValue(const std::string& text) {
  std::string value;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\\') value += "\\\\";
    else if (c == '\n') value += "\\n";
    else if (c == '\r') value += "\\r";
    else if (c == '\t') value += "\\t";
    else if (c == ' ' && i == 0) value += "\\s";
    else value += c;
  }
  return value;
}

// One argument of an Exec line: quoted when it holds a reserved character,
// with '"', '`', '$' and '\' escaped inside the quotes; '%' doubled, since a
// single one would start a field code.
std::string ExecArgument(const std::string& argument) {
  static const std::string kReserved = " \t\n\"'\\><~|&;$*?#()`";
  std::string text;
  for (const char c : argument) {
    // These four characters are also in kReserved, so a backslash added here ends up inside
    // quotes.
    if (c == '"' || c == '`' || c == '$' || c == '\\') text += '\\';
    text += c == '%' ? std::string("%%") : std::string(1, c);
  }
  const bool needs_quotes =
      argument.empty() || argument.find_first_of(kReserved) != std::string::npos ||
      argument.find('=') != std::string::npos;
  // The argument "a b" comes out in quotes, 50% becomes 50%% without them, and an empty argument
  // becomes a pair of quotes so that it still counts as one.
  return needs_quotes ? "\"" + text + "\"" : text;
}

std::string BaseNameWithoutExtension(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::size_t dot = base.rfind('.');
  // Only the last extension goes: "duel.one.desktop" gives "duel.one". A name whose only dot comes
  // first, such as ".hidden", is kept whole.
  if (dot != std::string::npos && dot > 0) base.erase(dot);
  return base;
}

}  // namespace

std::string GetSpecialFolderPath() {
  const std::string home = UserHomeDirectory();
  if (home.empty()) return {};
  const char* config_home = std::getenv("XDG_CONFIG_HOME");
  // An unset, empty or relative XDG_CONFIG_HOME is passed over in favour of .config in the home
  // directory.
  const std::string config =
      config_home != nullptr && *config_home == '/' ? config_home : home + "/.config";
  std::string desktop = DesktopDirSetting(config + "/user-dirs.dirs", home);
  if (desktop.empty()) desktop = home + "/Desktop";
  if (desktop.back() != '/') desktop += '/';
  return desktop;
}

std::string ShortcutDialogFolder() {
  const std::string desktop = GetSpecialFolderPath();
  struct stat status {};
  // An empty path means no home directory was found and returns here, ahead of home.back() below,
  // which needs a non-empty string.
  if (desktop.empty() || (::stat(desktop.c_str(), &status) == 0 && S_ISDIR(status.st_mode))) {
    return desktop;
  }
  const std::string home = UserHomeDirectory();
  return home.back() == '/' ? home : home + "/";
}

bool CreateShellLink(const std::string& target, const std::string& arguments,
                     const std::string& working_dir, const std::string& link_file,
                     const std::string& description) {
  std::string exec = ExecArgument(target);
  // Each word is quoted by itself, so the blanks between words remain separators.
  for (const std::string& word : SplitCommandWords(arguments)) exec += " " + ExecArgument(word);

  const std::string entry = "[Desktop Entry]\n"
                            "Type=Application\n"
                            "Version=1.0\n"
                            "Name=" + EntryValue(BaseNameWithoutExtension(link_file)) + "\n"
                            "Comment=" + EntryValue(description) + "\n"
                            "Exec=" + EntryValue(exec) + "\n"
                            "Path=" + EntryValue(working_dir) + "\n"
                            "Terminal=false\n";
  try {
    ReplaceFileWhole(link_file, entry);
  } catch (const std::runtime_error&) {
    return false;
  }
  // The mode is read after the replacement, since it has to be that of the file now in place.
  struct stat status {};
  if (::stat(link_file.c_str(), &status) != 0) return false;
  // Shifting the read bits by two gives the matching execute bits, so whoever may read the file
  // may also run it: 0644 gives 0444, then 0111, and the mode becomes 0755; 0600 becomes 0700.
  const mode_t readable = status.st_mode & 0444;
  return ::chmod(link_file.c_str(), (status.st_mode & 07777) | (readable >> 2)) == 0;
}

}  // namespace kv
