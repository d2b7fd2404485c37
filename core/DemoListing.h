#pragma once

// The demo list's data: one DemoEntry per demo file of a directory, with the
// map name from the file's first bytes and its play length: recorded in the
// later formats' demos, estimated from the size in ".dm3" demos.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/DemoEntry.h"

namespace kv {

// The map named by the first "mapname\" of the file's start (zero bytes count
// as backslashes), ASCII capitals lowered; "-1" when the file cannot be read
// or names no map. The start is the first 200 bytes, read on while the value
// is not ended by a separator, up to the end of the first message (the game
// state, which the server info opens) and at most 64 KiB. A file named with
// a later format's extension (".dm_68") is decoded instead, as far as its
// first message's server info.
std::string ReadMapName(const std::string& path);

// The play length in whole seconds: size × 0.00074, computed exactly, rounded
// to the nearest with halves to even; sizes beyond 32 bits of seconds give the
// largest 32-bit value.
std::uint32_t EstimateSeconds(std::uint64_t size_in_bytes);

// "HH:MM:SS"; hours past 99 are written in full.
std::string FormatClock(std::uint32_t seconds);

// A length in milliseconds (not below 0) in whole seconds, rounded to the
// nearest with halves up; beyond 32 bits of seconds the largest 32-bit value.
std::uint32_t RoundedSeconds(std::int64_t milliseconds);

// A list entry's length as the lists and the properties show it: an estimate
// marked with a leading "~", a recorded length as it stands.
std::string ShownLength(const DemoEntry& entry);

// The path of a demo's file: dir + "/" + demo_name, plus ".dm3" unless the
// name ends in a later format's extension (".dm_68"), which it then keeps.
std::string DemoFilePath(const std::string& dir, const std::string& demo_name);

// The demo list's order: the user's collation (LC_COLLATE), letter case
// significant, with byte order breaking ties so distinct names never compare equal.
bool DemoNameLess(const std::string& a, const std::string& b);

// Every entry of demos_dir whose name ends in ".dm3", ".dm_48", ".dm_66",
// ".dm_67", ".dm_68", ".dm_71" or Quake Live's ".dm_73", ".dm_90", ".dm_91"
// in any letter case, hidden files and
// directories included, in DemoNameLess order; ".dm3" entries are named
// without their extension, the others with it. A ".dm3" file whose name
// would then end in one of the other extensions is left out. A missing or
// unreadable directory gives an empty list.
std::vector<DemoEntry> ListDemoDirectory(const std::string& demos_dir);

// A listed file as the file system showed it when the listing came to it, to
// tell whether it is still the file some earlier reading saw.
struct ListedFile {
  bool regular = false;  // a regular file; the other fields hold nothing otherwise
  std::int64_t size = 0;
  std::int64_t modified_ns = 0;  // last write, nanoseconds since the epoch
  std::uint64_t inode = 0;
};

// ListDemoDirectory's entries with their files: files[i] is entries[i]'s.
struct DemoDirectoryListing {
  std::vector<DemoEntry> entries;
  std::vector<ListedFile> files;
};

// The entry a caller already knows of the demo file `file_name` in the state
// `file` (a regular file), as a listing would read it from the file; null
// when it knows none.
using KnownEntry = std::function<const DemoEntry*(const std::string& file_name, const ListedFile& file)>;

// ListDemoDirectory, with each file's state, taken before the file is read,
// so a caller that compares files with what it knows of them examines no file
// a second time. A file whose entry `known` gives is not read: `known` is
// asked once per regular file, after the state of every file is taken.
DemoDirectoryListing ListDemoDirectoryWithFiles(const std::string& demos_dir, const KnownEntry& known = {});

// "Demo List: " + selected + " demo(s) selected"
std::string DemoListStatus(int selected);

// "Play List: " + selected + " demo(s) selected"
std::string PlayListStatus(int selected);

}  // namespace kv
