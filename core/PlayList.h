#pragma once

// The play-list file: a short game configuration that chains the demos through
// console variables (d1, d2, ...), and the reader that recovers the demo names
// from such a file.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/DemoEntry.h"
#include "core/Settings.h"

namespace kv {

// Why the game's console could not be given this demo name safely: it holds
// a double quote, a ";" or a control character (those would end the quoted
// command text and let the rest of the name run as console commands), a blank
// or a byte of 0x80 and above (the console splits words there, the game's demo
// command takes only the first word, so the chain would stop there); a
// message for the user naming the demo. No value when the name is safe.
std::optional<std::string> UnsafeNameMessage(const std::string& demo_name);

// UnsafeNameMessage of the first demo of the list whose name is unsafe.
std::optional<std::string> UnsafePlayListMessage(const std::vector<DemoEntry>& play_list);

// Why a Quake III engine cannot play the demo: it is a Quake Live demo
// (".dm_73", ".dm_90", ".dm_91"). A message for the user naming the demo; no
// value for any other demo.
std::optional<std::string> QuakeLiveDemoMessage(const std::string& demo_name);

// Why the game could not play this play list to its end: the first demo
// whose file in demos_dir is empty, missing, a link that leads nowhere, or not a file at all (a folder,
// a FIFO); the game plays nothing there and the chain ends. Named in a
// message for the user; no value when every demo can be played.
std::optional<std::string> UnplayableDemoMessage(const std::vector<DemoEntry>& play_list,
                                                 const std::string& demos_dir);

// The file WritePlayList writes, as text.
std::string PlayListText(const std::vector<DemoEntry>& play_list, const Settings& settings);

// Writes the play list with settings.time_demos and settings.loop_demos to path,
// every line ending in CR LF, replacing the file whole: the text goes to a
// temporary file in the same folder that is then renamed over the target.
// Throws std::runtime_error naming the file when it cannot be written, and
// std::invalid_argument with UnsafePlayListMessage's text when a name is
// unsafe; in both cases the target is left as it was.
void WritePlayList(const std::string& path, const std::vector<DemoEntry>& play_list,
                   const Settings& settings);

// The most a play-list file may hold for reading: 64 times the engine's whole
// command buffer (128 KiB), which no list the game can play comes near.
inline constexpr std::size_t kMaxPlayListBytes = std::size_t{8} << 20;

// The demo names of a play-list file, in file order: what the reader cuts from
// each line between the first and the last (never read) that holds "demo",
// the empty name too. Empty when no line does: the file is then no play list.
// No value when the file cannot be read, or holds more than kMaxPlayListBytes
// (errno is EFBIG then).
std::optional<std::vector<std::string>> ReadPlayListNames(const std::string& path);

// Moves the named demos from demo_list to the end of play_list, in the names'
// order: the first demo-list entry of each name moves, a name met again moves
// nothing more. A name without a later format's extension that matches no
// entry names the entry the game would play for it: the name with the first of
// kBareNameExtensions that the list holds. Gives the names that match no entry
// of demo_list at all, in order, each once and the empty name never: the
// demos the list misses.
std::vector<std::string> MovePlayListDemos(const std::vector<std::string>& names,
                                           std::vector<DemoEntry>& demo_list,
                                           std::vector<DemoEntry>& play_list);

// ReadPlayListNames and MovePlayListDemos on the file at path. False when the
// file cannot be read, or holds more than kMaxPlayListBytes (errno is EFBIG
// then); the lists are then unchanged.
bool ReadPlayList(const std::string& path, std::vector<DemoEntry>& demo_list,
                  std::vector<DemoEntry>& play_list);

}  // namespace kv
