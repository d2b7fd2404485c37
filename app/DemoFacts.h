#pragma once

// What the demo list shows of a demo the library knows: the text of its
// fact columns and the values they sort by, made once when the facts arrive.

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/DemoListing.h"
#include "library/DemoFilter.h"
#include "library/IndexedDemo.h"

namespace kv {

struct ShownFacts {
  // The file the facts were found in, to tell a repeated report from news.
  std::int64_t size = 0;
  std::int64_t modified_ns = 0;
  std::uint64_t inode = 0;

  std::string game_type;
  std::string players;       // the plain names of the players in the game (not the spectators), joined by ", "
  std::string players_cut;   // the start of a long list, naming how many more; empty when short
  std::string score;
  std::optional<long long> score_number;  // the score's first number, to sort by
  std::string game;
  std::int64_t recorded = 0;  // seconds since the epoch
};

ShownFacts ShowFacts(const IndexedDemo& demo);

// Whether the facts describe the file under `key` as it was scanned.
bool SameFile(const ShownFacts& facts, const DemoFileKey& key);
// The same, of a file as a listing found it.
bool SameFile(const ShownFacts& facts, const ListedFile& file);

// A stored demo's list entry, as a listing of its file under the key read it.
struct ListedBefore {
  std::int64_t size = 0;
  std::int64_t modified_ns = 0;
  std::uint64_t inode = 0;
  DemoEntry entry;
};

// Stored facts of a folder's demos made ready to show and to search, by demo
// name; made on any thread, for a list model to take whole. The search texts
// hold the map the library stored, which the model replaces by the listed
// one where they differ. `listed` holds the stored list entries by file name,
// for the listing (KnownEntry).
struct PreparedFacts {
  std::unordered_map<std::string, ShownFacts> shown;
  std::unordered_map<std::string, DemoSearchText> search;
  std::unordered_map<std::string, ListedBefore> listed;
};

// The entry of `listed` for the file in the state a listing found it; null
// when none is stored or the file changed since.
const DemoEntry* ListedEntry(const std::unordered_map<std::string, ListedBefore>& listed,
                             const std::string& file_name, const ListedFile& file);
PreparedFacts PrepareFacts(const std::vector<IndexedDemo>& demos);

// The first whole number in the text ("18 – 10" gives 18, "-3" gives -3); none without digits.
std::optional<long long> FirstNumber(const std::string& text);

// A length "HH:MM:SS" (an estimate's "~" in front) in seconds; -1 when it is no length.
long long LengthSeconds(const std::string& text);

}  // namespace kv
