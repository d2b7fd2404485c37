/*
 * Ties column numbers to captions and settings names through one table, and turns the settings'
 * list of chosen columns into flags and back. A lookup that finds nothing gives an empty string or
 * -1.
 */
#include "app/DemoColumns.h"

namespace kv {
namespace {

struct ColumnName {
  const char* caption;
  const char* key;
};

// A row's place in this table is its column number, so the rows must keep the order of DemoColumn.
constexpr ColumnName kColumns[kDemoColumnCount] = {
    {"Demoname", "demoname"},   {"Map", "map"},        {"Length", "length"},
    {"Game type", "game_type"}, {"Players", "players"}, {"Score", "score"},
    {"Game", "game"},           {"Recorded", "recorded"},
};

}  // namespace

const char* ColumnCaption(int column) {
  return column >= 0 && column < kDemoColumnCount ? kColumns[column].caption : "";
}

const char* ColumnKey(int column) {
  return column >= 0 && column < kDemoColumnCount ? kColumns[column].key : "";
}

int ColumnOfKey(const std::string& key) {
  for (int column = 0; column < kDemoColumnCount; ++column)
    if (key == kColumns[column].key) return column;
  return -1;
}

std::vector<bool> VisibleColumnsOf(const std::string& text) {
  std::vector<bool> visible(kDemoColumnCount, false);
  for (int column = 0; column < kFirstChosenColumn; ++column) visible[std::size_t(column)] = true;
  std::size_t start = 0;
  // For "score", end becomes 5 and start 6, past the size of 5, so the loop stops. An empty text
  // gets one round with an empty name, which matches no column.
  while (start <= text.size()) {
    std::size_t end = text.find(',', start);
    if (end == std::string::npos) end = text.size();
    const int column = ColumnOfKey(text.substr(start, end - start));
    if (column >= 0) visible[std::size_t(column)] = true;
    start = end + 1;
  }
  return visible;
}

std::string VisibleColumnsText(const std::vector<bool>& visible) {
  std::string text;
  // The fixed columns are left out, since VisibleColumnsOf sets them whatever the text says.
  for (int column = kFirstChosenColumn; column < kDemoColumnCount && std::size_t(column) < visible.size();
       ++column) {
    if (!visible[std::size_t(column)]) continue;
    if (!text.empty()) text += ',';
    text += ColumnKey(column);
  }
  return text;
}

std::string AllColumnsText() { return VisibleColumnsText(std::vector<bool>(kDemoColumnCount, true)); }

}  // namespace kv
