#pragma once

#include <string>

namespace kv {

// One row of the demo list or of the play list. Entries move between the two
// lists whole; an entry holds no path, callers rebuild it from a directory.
struct DemoEntry {
  // The file name without ".dm3", or whole for a later format ("duel.dm_68");
  // the game's name for the demo.
  std::string demo_name;
  std::string map_name;     // lower case, or "-1" when the header names no map
  std::string length_text;  // play length, "HH:MM:SS"
  // The length is estimated from the file's size (".dm3" demos, and later
  // demos whose recorded length their ends do not tell), not recorded.
  bool length_estimated = false;

  bool operator==(const DemoEntry&) const = default;
};

}  // namespace kv
