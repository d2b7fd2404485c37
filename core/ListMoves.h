#pragma once

// Moves of entries between the demo list and the play list, and within the
// play list. The window keeps each list as a vector behind its model, passes
// the selected rows of the source list and applies what comes back.
//
// Every move copies the entry whole into the destination and removes it from
// the source; moved entries arrive unselected. Selected rows are expected in
// ascending order; rows out of range and repeats are ignored. A move of k
// entries between lists of n entries costs O(n + k log k), so moving ten
// thousand demos at once stays as cheap per entry as moving a few.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/DemoEntry.h"

namespace kv {

using DemoList = std::vector<DemoEntry>;

// A run of consecutive rows: [first, first + count).
struct RowRange {
  std::size_t first = 0;
  std::size_t count = 0;

  bool operator==(const RowRange&) const = default;
};

// Moves the selected demo-list entries, in demo-list order, into the play list
// right before row `before_row` of the play list, so that the group keeps its
// order and ends up just before that entry. Without a row (or with a row past
// the end) the group is appended: "Move to Playlist", and a drop on the play
// list that hits no entry. Gives the rows where the group now stands.
RowRange MoveToPlayList(DemoList& demo_list, DemoList& play_list,
                        std::span<const std::size_t> selected_demo_rows,
                        std::optional<std::size_t> before_row = std::nullopt);

// Moves the selected play-list entries into the demo list, each into its
// sorted place (after any entry that sorts the same): "Remove from Play List"
// and any drop on the demo list. The demo list must be sorted by DemoNameLess.
// Gives the demo-list rows of the moved entries, ascending.
std::vector<std::size_t> MoveToDemoList(DemoList& play_list, DemoList& demo_list,
                                        std::span<const std::size_t> selected_play_rows);

// Reorders the play list by dragging its selected entry onto row `target`.
// Nothing happens unless exactly one entry is selected and there is a target
// inside the list. An entry dragged downwards lands after the target, one
// dragged upwards before it, one dropped on itself stays; in each case it ends
// at row `target`, which is given back. No value when nothing happened.
std::optional<std::size_t> ReorderPlayList(DemoList& play_list,
                                           std::span<const std::size_t> selected_rows,
                                           std::optional<std::size_t> target);

// Gives the entry at `row` the name `demo_name` and moves it to its sorted
// place among the others, as after a rename. Gives its new row; a row out of
// range changes nothing and is given back as it was.
std::size_t RenameInSortedList(DemoList& demo_list, std::size_t row, std::string demo_name);

// Where rows of a list stand after other entries were inserted into it:
// `old_rows` are ascending rows from before the insertion, `inserted_rows` the
// ascending rows that the inserted entries now hold. Lets a window keep the
// destination's own selection across a move.
std::vector<std::size_t> RowsAfterInsertion(std::span<const std::size_t> old_rows,
                                            std::span<const std::size_t> inserted_rows);

}  // namespace kv
