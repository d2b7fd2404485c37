#pragma once

// The demo list's filter language. Words are separated by blanks; a word in
// double quotes may hold blanks. A plain word matches the demo name, the map,
// a player name (colour codes ignored) or the server name; "map:", "player:",
// "type:" (game type name or number), "game:" (game or mod name) and "year:"
// (of the recording) narrow a word to one field; a leading "-" excludes the
// demos the word matches. Letter case never counts. A demo shows when every
// word agrees with it; the empty filter shows every demo. A demo the library
// has not yet scanned matches on its name and map only.

#include <string>
#include <string_view>
#include <vector>

#include "core/DemoEntry.h"
#include "library/IndexedDemo.h"

namespace kv {

// One demo's searchable text, folded to lower case once so that each
// keystroke only searches.
struct DemoSearchText {
  std::string name;
  std::string map;
  std::string players;  // plain names, each followed by "\n"
  std::string server;
  std::string type;     // game type name and number, "\n" between
  std::string game;
  int year = 0;         // 0 while not scanned
  // What a plain word searches besides the name: map, players and server,
  // each ended by "\n", in one text so that a keystroke makes few searches
  // per demo. The name stays apart, so a renamed demo needs a new name only.
  std::string words;
};

DemoSearchText SearchTextOf(const DemoEntry& entry, const IndexedDemo* facts);
// Makes `map_name` (a DemoEntry's) the demo's map, in its words too.
void SetSearchMap(DemoSearchText& demo, const std::string& map_name);

class DemoFilter {
 public:
  explicit DemoFilter(std::string_view text);
  bool Empty() const { return terms_.empty(); }
  bool Matches(const DemoSearchText& demo) const;

 private:
  enum class Field { kAny, kMap, kPlayer, kType, kGame, kYear };
  struct Term {
    Field field = Field::kAny;
    bool exclude = false;
    std::string text;  // lower case
    int year = -1;     // of a "year:" word; -1 when it names no year
  };
  std::vector<Term> terms_;
};

}  // namespace kv
