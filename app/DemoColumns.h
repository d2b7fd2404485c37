#pragma once

// The demo list's columns: the name, map and length of every demo, then the
// facts the demo library keeps (game type, players, score, game, recording
// date). The play list shows the first three only.

#include <string>
#include <vector>

namespace kv {

enum DemoColumn : int {
  kNameColumn,
  kMapColumn,
  kLengthColumn,
  kGameTypeColumn,
  kPlayersColumn,
  kScoreColumn,
  kGameColumn,
  kRecordedColumn,
  kDemoColumnCount
};
inline constexpr int kPlayListColumnCount = kLengthColumn + 1;
// The columns before this one are always shown.
inline constexpr int kFirstChosenColumn = kGameTypeColumn;

// The column's caption in the list's header.
const char* ColumnCaption(int column);

// The column's name in the settings file ("game_type", "players", ...).
const char* ColumnKey(int column);
// The column of that name; -1 for an unknown one.
int ColumnOfKey(const std::string& key);

// Which columns show, read from the settings' list of chosen column names
// ("players,score"); unknown names are skipped, and the first columns always
// show. The result has one flag per column.
std::vector<bool> VisibleColumnsOf(const std::string& text);
// The settings' text for those flags: the chosen columns that show.
std::string VisibleColumnsText(const std::vector<bool>& visible);
// Every chosen column, for a settings file that names none.
std::string AllColumnsText();

}  // namespace kv
