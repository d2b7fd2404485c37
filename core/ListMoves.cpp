#include "core/ListMoves.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "core/DemoListing.h"

namespace kv {
namespace {

bool NameLess(const DemoEntry& a, const DemoEntry& b) {
  return DemoNameLess(a.demo_name, b.demo_name);
}

// The selected rows that exist, ascending and each once.
std::vector<std::size_t> ValidRows(std::span<const std::size_t> rows, std::size_t list_size) {
  std::vector<std::size_t> valid(rows.begin(), rows.end());
  if (!std::is_sorted(valid.begin(), valid.end())) std::sort(valid.begin(), valid.end());
  valid.erase(std::unique(valid.begin(), valid.end()), valid.end());
  valid.erase(std::lower_bound(valid.begin(), valid.end(), list_size), valid.end());
  return valid;
}

// Takes the entries at `rows` (valid, ascending) out of `list` in one pass,
// keeping the order of both the taken and the remaining entries.
DemoList TakeRows(DemoList& list, const std::vector<std::size_t>& rows) {
  DemoList taken;
  if (rows.empty()) return taken;
  taken.reserve(rows.size());
  std::size_t write = rows.front();
  std::size_t next = 0;
  for (std::size_t read = rows.front(); read < list.size(); ++read) {
    if (next < rows.size() && rows[next] == read) {
      taken.push_back(std::move(list[read]));
      ++next;
    } else {
      list[write++] = std::move(list[read]);
    }
  }
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(write), list.end());
  return taken;
}

// The first row at or after `from` whose entry sorts after `key`. Searches
// outwards from `from` in growing steps, then bisects the last step, so a merge
// of k entries into n costs O(k log(n / k)) comparisons.
std::size_t UpperBoundFrom(const DemoList& list, std::size_t from, const DemoEntry& key) {
  std::size_t low = from;  // every entry in [from, low) sorts at or before key
  std::size_t high = from;
  std::size_t step = 1;
  while (high < list.size() && !NameLess(key, list[high])) {
    low = high + 1;
    high = low + step;
    step *= 2;
  }
  high = std::min(high, list.size());
  return static_cast<std::size_t>(
      std::upper_bound(list.begin() + static_cast<std::ptrdiff_t>(low),
                       list.begin() + static_cast<std::ptrdiff_t>(high), key, NameLess) -
      list.begin());
}

}  // namespace

RowRange MoveToPlayList(DemoList& demo_list, DemoList& play_list,
                        std::span<const std::size_t> selected_demo_rows,
                        std::optional<std::size_t> before_row) {
  DemoList taken = TakeRows(demo_list, ValidRows(selected_demo_rows, demo_list.size()));
  const std::size_t first =
      before_row && *before_row < play_list.size() ? *before_row : play_list.size();
  play_list.insert(play_list.begin() + static_cast<std::ptrdiff_t>(first),
                   std::make_move_iterator(taken.begin()), std::make_move_iterator(taken.end()));
  return {first, taken.size()};
}

std::vector<std::size_t> MoveToDemoList(DemoList& play_list, DemoList& demo_list,
                                        std::span<const std::size_t> selected_play_rows) {
  DemoList taken = TakeRows(play_list, ValidRows(selected_play_rows, play_list.size()));
  if (!std::is_sorted(taken.begin(), taken.end(), NameLess)) {
    std::stable_sort(taken.begin(), taken.end(), NameLess);
  }

  // Merge: each moved entry goes after the demo-list entries that sort at or
  // before it, as if it had been inserted on its own.
  DemoList merged;
  merged.reserve(demo_list.size() + taken.size());
  std::vector<std::size_t> landed;
  landed.reserve(taken.size());
  std::size_t kept = 0;
  for (DemoEntry& entry : taken) {
    const std::size_t end = UpperBoundFrom(demo_list, kept, entry);
    std::move(demo_list.begin() + static_cast<std::ptrdiff_t>(kept),
              demo_list.begin() + static_cast<std::ptrdiff_t>(end), std::back_inserter(merged));
    kept = end;
    landed.push_back(merged.size());
    merged.push_back(std::move(entry));
  }
  std::move(demo_list.begin() + static_cast<std::ptrdiff_t>(kept), demo_list.end(),
            std::back_inserter(merged));
  demo_list = std::move(merged);
  return landed;
}

std::optional<std::size_t> ReorderPlayList(DemoList& play_list,
                                           std::span<const std::size_t> selected_rows,
                                           std::optional<std::size_t> target) {
  const std::vector<std::size_t> rows = ValidRows(selected_rows, play_list.size());
  if (rows.size() != 1 || !target || *target >= play_list.size()) return std::nullopt;
  const auto dragged = play_list.begin() + static_cast<std::ptrdiff_t>(rows.front());
  const auto onto = play_list.begin() + static_cast<std::ptrdiff_t>(*target);
  if (dragged < onto) {
    std::rotate(dragged, dragged + 1, onto + 1);  // downwards: lands after the target
  } else {
    std::rotate(onto, dragged, dragged + 1);  // upwards: lands before the target
  }
  return *target;
}

std::size_t InsertSorted(DemoList& demo_list, DemoEntry entry) {
  const auto row = std::upper_bound(demo_list.begin(), demo_list.end(), entry, NameLess) -
                   demo_list.begin();
  demo_list.insert(demo_list.begin() + row, std::move(entry));
  return static_cast<std::size_t>(row);
}

std::size_t RenameInSortedList(DemoList& demo_list, std::size_t row, std::string demo_name) {
  if (row >= demo_list.size()) return row;
  const auto entry = demo_list.begin() + static_cast<std::ptrdiff_t>(row);
  entry->demo_name = std::move(demo_name);
  if (entry != demo_list.begin() && NameLess(*entry, *(entry - 1))) {
    const auto place = std::upper_bound(demo_list.begin(), entry, *entry, NameLess);
    std::rotate(place, entry, entry + 1);
    return static_cast<std::size_t>(place - demo_list.begin());
  }
  const auto place = std::upper_bound(entry + 1, demo_list.end(), *entry, NameLess);
  std::rotate(entry, entry + 1, place);
  return static_cast<std::size_t>(place - demo_list.begin()) - 1;
}

std::vector<std::size_t> RowsAfterInsertion(std::span<const std::size_t> old_rows,
                                            std::span<const std::size_t> inserted_rows) {
  std::vector<std::size_t> moved;
  moved.reserve(old_rows.size());
  std::size_t before = 0;  // inserted entries that now stand before the current row
  for (const std::size_t row : old_rows) {
    while (before < inserted_rows.size() && inserted_rows[before] <= row + before) ++before;
    moved.push_back(row + before);
  }
  return moved;
}

}  // namespace kv
