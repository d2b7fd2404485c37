/*
 * Turns the library's record of a demo into the texts and sort values of the list's columns, and
 * decides whether stored facts still fit a file. A file counts as unchanged when its size,
 * modification time and inode all agree; a listed file must also be a regular one. PrepareFacts
 * builds the lookup tables for a whole folder, and the two parsers at the end read numbers out of
 * scores and lengths for sorting.
 */
#include "app/DemoFacts.h"

#include <cctype>
#include <vector>

namespace kv {
namespace {

// A player list longer than this is cut at a name's end in the cell; the
// tooltip holds the whole list.
constexpr std::size_t kShownPlayersLength = 40;
constexpr int kSpectatorTeam = 3;

}  // namespace

ShownFacts ShowFacts(const IndexedDemo& demo) {
  ShownFacts facts;
  facts.size = demo.key.size;
  facts.modified_ns = demo.key.modified_ns;
  facts.inode = demo.key.inode;
  facts.game_type = demo.game_type;
  // The players in the game at its end; spectators stay searchable, not shown.
  std::vector<const std::string*> names;
  for (const IndexedPlayer& player : demo.players) {
    if (player.team != kSpectatorTeam) names.push_back(&player.plain_name);
  }
  std::size_t cut_names = 0;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) facts.players += ", ";
    facts.players += *names[i];
    // Remembers how many names fit, the first one counting however long it is. Names of 15, 20 and
    // 10 characters join to 15, 37 and 49, so two are kept and the cell ends in "and 1 more".
    if (facts.players.size() <= kShownPlayersLength || i == 0) cut_names = i + 1;
  }
  if (cut_names < names.size()) {
    std::string cut;
    for (std::size_t i = 0; i < cut_names; ++i) cut += (i > 0 ? ", " : "") + *names[i];
    facts.players_cut = cut + " and " + std::to_string(names.size() - cut_names) + " more";
  }
  facts.score = demo.score_text;
  facts.score_number = FirstNumber(demo.score_text);
  facts.game = demo.game_name;
  facts.recorded = demo.recorded;
  return facts;
}

bool SameFile(const ShownFacts& facts, const DemoFileKey& key) {
  return facts.size == key.size && facts.modified_ns == key.modified_ns && facts.inode == key.inode;
}

bool SameFile(const ShownFacts& facts, const ListedFile& file) {
  return file.regular && facts.size == file.size && facts.modified_ns == file.modified_ns &&
         facts.inode == file.inode;
}

PreparedFacts PrepareFacts(const std::vector<IndexedDemo>& demos) {
  PreparedFacts prepared;
  prepared.shown.reserve(demos.size());
  prepared.search.reserve(demos.size());
  prepared.listed.reserve(demos.size());
  for (const IndexedDemo& demo : demos) {
    prepared.shown[demo.demo_name] = ShowFacts(demo);
    prepared.search[demo.demo_name] = SearchTextOf(DemoEntry{demo.demo_name, demo.map, {}, false}, &demo);
    if (demo.listed) {
      // This table goes by file name, the other two by demo name; demos stored without a list
      // entry are left out.
      prepared.listed[demo.key.file_name] = {demo.key.size, demo.key.modified_ns, demo.key.inode, *demo.listed};
    }
  }
  return prepared;
}

// The result points into `listed`, so it is good only while that table keeps the entry.
const DemoEntry* ListedEntry(const std::unordered_map<std::string, ListedBefore>& listed,
                             const std::string& file_name, const ListedFile& file) {
  const auto found = listed.find(file_name);
  if (found == listed.end()) return nullptr;
  const ListedBefore& before = found->second;
  const bool same = file.regular && before.size == file.size && before.modified_ns == file.modified_ns &&
                    before.inode == file.inode;
  return same ? &before.entry : nullptr;
}

std::optional<long long> FirstNumber(const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) continue;
    // Only a plain "-" directly before the digits makes the number negative.
    const bool negative = i > 0 && text[i - 1] == '-';
    long long value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
      // Further digits are passed over once the value has reached 10^12, so it stays below 10^13
      // and cannot overflow.
      if (value < 1'000'000'000'000LL) value = value * 10 + (text[i] - '0');
    }
    return negative ? -value : value;
  }
  return std::nullopt;
}

long long LengthSeconds(const std::string& text) {
  long long seconds = 0;
  long long part = 0;
  bool digits = false;
  for (const char c : text) {
    if (c == '~') continue;
    if (c == ':') {
      // Each colon moves the total up one unit: "01:02:03" goes through 1 and 62 to 62 * 60 + 3 =
      // 3723.
      seconds = seconds * 60 + part;
      part = 0;
    } else if (std::isdigit(static_cast<unsigned char>(c)) && part < 1'000'000'000LL) {
      part = part * 10 + (c - '0');
      digits = true;
    } else {
      return -1;
    }
  }
  return digits ? seconds * 60 + part : -1;
}

}  // namespace kv
