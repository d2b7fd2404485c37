#include "core/PlayList.h"

#include <sys/stat.h>

#include <cstdio>
#include <deque>
#include <stdexcept>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "protocol/DemoProtocol.h"
#include "core/DemoListing.h"
#include "core/FileRead.h"
#include "core/FileReplace.h"
#include "core/TimedemoCapture.h"

namespace kv {
namespace {

// What a character of a demo name would do in the chain: its name for the
// user and why that stops the list, or no reason for a harmless character.
struct UnsafeCharacter {
  const char* name;
  const char* consequence;
};

constexpr char kRunsAsCommand[] = "which would let the game's console run part of the name as a command";

std::optional<UnsafeCharacter> UnsafeCharacterReason(char c) {
  if (c == '"') return UnsafeCharacter{"a double quote", kRunsAsCommand};
  if (c == ';') return UnsafeCharacter{"a \";\"", kRunsAsCommand};
  // The game's demo command takes only the first word: the chain would stop here.
  if (c == ' ') return UnsafeCharacter{"a blank", "which the game's demo command takes as the end of the name, so the "
                                                  "play list would stop at this demo"};
  const auto byte = static_cast<unsigned char>(c);
  if (byte < 0x20 || byte == 0x7F) return UnsafeCharacter{"a control character", kRunsAsCommand};
  // The engines read command text as signed characters, so every byte from
  // 0x80 on is below the blank and splits words as a blank does.
  if (byte >= 0x80) {
    return UnsafeCharacter{"a character outside ASCII (a byte of 0x80 or above)",
                           "which the game's console takes as a blank, so the play list would stop at "
                           "this demo"};
  }
  return std::nullopt;
}

// The name as the user can read it in a message: control characters as \xNN.
std::string PrintableName(const std::string& name) {
  std::string shown;
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      shown += escaped;
    } else {
      shown += c;
    }
  }
  return shown;
}

}  // namespace

std::string PlayListText(const std::vector<DemoEntry>& play_list, const Settings& settings) {
  std::string text = settings.time_demos ? "timedemo 1\r\n" : "timedemo 0\r\n";
  const std::size_t count = play_list.size();
  for (std::size_t k = 1; k <= count; ++k) {
    text += "set d" + std::to_string(k) + " \"demo " + play_list[k - 1].demo_name;
    // A timed chain marks each demo on the console, after its demo command so
    // that the demo's name stays the first thing the line holds.
    if (settings.time_demos) text += "; " + ChainMarkerCommand(k);
    if (k < count) {
      text += "; set nextdemo vstr d" + std::to_string(k + 1);
    } else if (settings.loop_demos) {
      text += "; set nextdemo vstr d1";
    }
    text += "\"\r\n";
  }
  text += "vstr d1\r\n";
  return text;
}

namespace {

// The text up to its first zero byte, split at CR LF, lone CR and lone LF; a
// last line without an ending counts, an ending at the very end opens no line.
std::vector<std::string_view> SplitLines(std::string_view text) {
  text = text.substr(0, text.find('\0'));
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  return lines;
}

// The demo name of a play-list line: the characters from five after the first
// "demo" up to the first ";", or, in a line without ";" that ends in a double
// quote, up to that quote. Empty when that range holds nothing; no value when
// the line has no "demo".
std::optional<std::string> NameInLine(std::string_view line) {
  const std::size_t demo = line.find("demo");
  if (demo == std::string_view::npos) return std::nullopt;
  const std::size_t start = demo + 5;
  std::size_t end = line.find(';');
  if (end == std::string_view::npos) {
    end = !line.empty() && line.back() == '"' ? line.size() - 1 : 0;
  }
  if (end <= start) return std::string();
  return std::string(line.substr(start, end - start));
}

}  // namespace

std::optional<std::string> UnsafeNameMessage(const std::string& demo_name) {
  for (const char c : demo_name) {
    if (const auto reason = UnsafeCharacterReason(c)) {
      return "The demo \"" + PrintableName(demo_name) + "\" cannot go into a play list: its name holds " +
             reason->name + ", " + reason->consequence + ". Rename the demo first.";
    }
  }
  return std::nullopt;
}

std::optional<std::string> UnsafePlayListMessage(const std::vector<DemoEntry>& play_list) {
  for (const DemoEntry& entry : play_list) {
    if (auto message = UnsafeNameMessage(entry.demo_name)) return message;
  }
  return std::nullopt;
}

std::optional<std::string> QuakeLiveDemoMessage(const std::string& demo_name) {
  const std::optional<int> protocol = protocol::ProtocolOfDemoName(demo_name);
  if (!protocol || !protocol::FactsOf(*protocol)->quake_live) return std::nullopt;
  return "The demo \"" + PrintableName(demo_name) +
         "\" is a Quake Live demo: the game cannot play it. Remove it from the play list.";
}

std::optional<std::string> UnplayableDemoMessage(const std::vector<DemoEntry>& play_list,
                                                 const std::string& demos_dir) {
  for (const DemoEntry& entry : play_list) {
    const std::string path = DemoFilePath(demos_dir, entry.demo_name);
    struct stat status {};
    const char* reason = nullptr;
    if (::stat(path.c_str(), &status) != 0) {
      struct stat link {};
      reason = ::lstat(path.c_str(), &link) == 0 ? "its file is a link that leads nowhere"
                                                  : "its file is missing";
    } else if (S_ISDIR(status.st_mode)) {
      reason = "its name belongs to a folder, not to a demo file";
    } else if (!S_ISREG(status.st_mode)) {
      reason = "its name belongs to something other than a file";
    } else if (status.st_size == 0) {
      reason = "its file is empty";
    }
    if (reason != nullptr) {
      return "The demo \"" + PrintableName(entry.demo_name) + "\" cannot be played: " + reason +
             " (" + path + "), and the game would end the play list there. "
             "Remove it from the play list.";
    }
  }
  return std::nullopt;
}

void WritePlayList(const std::string& path, const std::vector<DemoEntry>& play_list,
                   const Settings& settings) {
  if (const auto refusal = UnsafePlayListMessage(play_list)) throw std::invalid_argument(*refusal);
  ReplaceFileWhole(path, PlayListText(play_list, settings));
}

std::optional<std::vector<std::string>> ReadPlayListNames(const std::string& path) {
  const std::optional<std::string> contents = ReadFileWhole(path, kMaxPlayListBytes);
  if (!contents) return std::nullopt;
  const std::vector<std::string_view> lines = SplitLines(*contents);
  std::vector<std::string> names;
  for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
    std::optional<std::string> name = NameInLine(lines[i]);
    if (name) names.push_back(std::move(*name));
  }
  return names;
}

std::vector<std::string> MovePlayListDemos(const std::vector<std::string>& names,
                                           std::vector<DemoEntry>& demo_list,
                                           std::vector<DemoEntry>& play_list) {
  // Positions in demo_list of each name, in list order, so that every name
  // finds its first remaining entry at once however long the lists are.
  std::unordered_map<std::string, std::deque<std::size_t>> positions;
  for (std::size_t i = 0; i < demo_list.size(); ++i) positions[demo_list[i].demo_name].push_back(i);

  std::vector<std::string> missing;
  std::unordered_set<std::string> missing_seen;
  std::vector<bool> moved(demo_list.size(), false);
  for (const std::string& name : names) {
    auto found = positions.find(name);
    // A name without an extension names the first demo the game would try.
    for (const std::string_view extension : protocol::kBareNameExtensions) {
      if (found != positions.end()) break;
      if (protocol::ProtocolOfDemoName(name)) break;
      found = positions.find(name + std::string(extension));
    }
    if (found == positions.end()) {
      if (!name.empty() && missing_seen.insert(name).second) missing.push_back(name);
      continue;
    }
    if (found->second.empty()) continue;  // moved already by an earlier line
    const std::size_t position = found->second.front();
    found->second.pop_front();
    play_list.push_back(demo_list[position]);
    moved[position] = true;
  }

  std::size_t kept = 0;
  for (std::size_t i = 0; i < demo_list.size(); ++i) {
    if (moved[i]) continue;
    if (kept != i) demo_list[kept] = std::move(demo_list[i]);
    ++kept;
  }
  demo_list.resize(kept);
  return missing;
}

bool ReadPlayList(const std::string& path, std::vector<DemoEntry>& demo_list,
                  std::vector<DemoEntry>& play_list) {
  const std::optional<std::vector<std::string>> names = ReadPlayListNames(path);
  if (!names) return false;
  MovePlayListDemos(*names, demo_list, play_list);
  return true;
}

}  // namespace kv
