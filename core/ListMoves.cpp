#include "core/ListMoves.h"

#include <algorithm>
#include <utility>

#include "core/DemoListing.h"
#include "core/NameOrder.h"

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

// Removes the entries at `rows` (valid, ascending) from `list` in one pass,
// keeping the order of the others.
void RemoveRows(DemoList& list, const std::vector<std::size_t>& rows) {
  if (rows.empty()) return;
  std::size_t write = rows.front();
  std::size_t next = 0;
  for (std::size_t read = rows.front(); read < list.size(); ++read) {
    if (next < rows.size() && rows[next] == read) {
      ++next;
    } else {
      list[write++] = std::move(list[read]);
    }
  }
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(write), list.end());
}

// The first row before `end` from which on every entry up to `end` sorts
// after `key`. Searches backwards from `end` in growing steps, then bisects
// the last step, so a merge of k entries into n costs O(k log(n / k))
// comparisons rather than O(n).
std::size_t UpperBoundBefore(const DemoList& list, std::size_t end, const DemoEntry& key) {
  std::size_t after = end;  // every entry in [after, end) sorts after key
  std::size_t low = 0;
  for (std::size_t step = 1; after >= step; step *= 2) {
    const std::size_t probe = after - step;
    if (!NameLess(key, list[probe])) {
      low = probe + 1;
      break;
    }
    after = probe;
  }
  return static_cast<std::size_t>(
      std::upper_bound(list.begin() + static_cast<std::ptrdiff_t>(low),
                       list.begin() + static_cast<std::ptrdiff_t>(after), key, NameLess) -
      list.begin());
}

}  // namespace

RowRange MoveToPlayList(DemoList& demo_list, DemoList& play_list,
                        std::span<const std::size_t> selected_demo_rows,
                        std::optional<std::size_t> before_row) {
  const std::vector<std::size_t> rows = ValidRows(selected_demo_rows, demo_list.size());
  const std::size_t old_size = play_list.size();
  const std::size_t first = before_row && *before_row < old_size ? *before_row : old_size;
  for (const std::size_t row : rows) play_list.push_back(std::move(demo_list[row]));
  RemoveRows(demo_list, rows);
  std::rotate(play_list.begin() + static_cast<std::ptrdiff_t>(first),
              play_list.begin() + static_cast<std::ptrdiff_t>(old_size), play_list.end());
  return {first, rows.size()};
}

std::vector<std::size_t> MoveToDemoList(DemoList& play_list, DemoList& demo_list,
                                        std::span<const std::size_t> selected_play_rows) {
  const std::vector<std::size_t> rows = ValidRows(selected_play_rows, play_list.size());
  // The moved entries in the order they take in the demo list; entries of the
  // same name keep their play-list order.
  std::vector<std::size_t> order = rows;
  const auto row_less = [&play_list](std::size_t a, std::size_t b) {
    return NameLess(play_list[a], play_list[b]);
  };
  if (!std::is_sorted(order.begin(), order.end(), row_less)) {
    std::vector<const std::string*> names;
    names.reserve(rows.size());
    for (const std::size_t row : rows) names.push_back(&play_list[row].demo_name);
    const std::vector<std::uint32_t> by_name = DemoNameOrder(names);
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = rows[by_name[i]];
  }

  // Merge from the back, in place: each moved entry goes after the demo-list
  // entries that sort at or before it, as if it had been inserted on its own.
  std::size_t kept = demo_list.size();  // demo-list entries not yet placed: [0, kept)
  demo_list.resize(kept + order.size());
  std::size_t write = demo_list.size();
  std::vector<std::size_t> landed(order.size());
  for (std::size_t i = order.size(); i-- > 0;) {
    DemoEntry& entry = play_list[order[i]];
    const std::size_t place = UpperBoundBefore(demo_list, kept, entry);
    std::move_backward(demo_list.begin() + static_cast<std::ptrdiff_t>(place),
                       demo_list.begin() + static_cast<std::ptrdiff_t>(kept),
                       demo_list.begin() + static_cast<std::ptrdiff_t>(write));
    write -= kept - place;
    kept = place;
    demo_list[--write] = std::move(entry);
    landed[i] = write;
  }
  RemoveRows(play_list, rows);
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
