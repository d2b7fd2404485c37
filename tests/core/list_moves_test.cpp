/*
 * Checks how entries move between a demo list kept in name order and a play list kept in the
 * user's order, how a play list is reordered, and how a rename keeps the demo list sorted. Short
 * strings of words become lists and the results are turned back into strings, so a case reads as
 * before and after. The functions change the lists in place and return the rows where entries
 * landed, and both are checked. Random rounds compare the move back into the demo list with a
 * plain model that inserts one entry at a time.
 */
#include "core/ListMoves.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/DemoListing.h"

namespace kv {
namespace {

// Entries named by the words of `names`; map and length tell them apart so a
// test sees that entries move whole.
DemoList Entries(const std::string& names) {
  DemoList list;
  std::istringstream words(names);
  for (std::string name; words >> name;) {
    // The map is derived from the name, which lets Names recompute it later and notice an entry
    // whose fields were mixed up.
    list.push_back({name, "map_" + name, "00:00:" + std::to_string(name.size())});
  }
  return list;
}

// The inverse of Entries: names joined by single blanks, an empty list giving "". It also checks
// every map, so it suits only entries that still carry the name they were made with.
std::string Names(const DemoList& list) {
  std::string names;
  for (const DemoEntry& entry : list) {
    if (!names.empty()) names += ' ';
    names += entry.demo_name;
    EXPECT_EQ(entry.map_name, "map_" + entry.demo_name) << "entry not moved whole";
  }
  return names;
}

// `before` is the row in the play list that the group is put in front of. `landed` holds the first
// row and the count: in "x y a b z w" the moved a and b give {2, 2}.
struct DropCase {
  const char* what;
  const char* demo;
  const char* play;
  std::vector<std::size_t> selected;
  std::optional<std::size_t> before;
  const char* demo_after;
  const char* play_after;
  RowRange landed;
};

// Rows are sorted and cleaned before the move: {2, 0} lands as "a c", and {1, 1, 7} on a list of
// two moves only row 1, once. A target past the end counts as no target and appends.
TEST(MoveToPlayList, InsertsTheGroupBeforeTheTargetInDemoListOrder) {
  const DropCase cases[] = {
      {"two onto the third entry", "a b c", "x y z w", {0, 1}, 2, "c", "x y a b z w", {2, 2}},
      {"onto the first entry", "a b c", "x y", {1, 2}, 0, "a", "b c x y", {0, 2}},
      {"no target appends", "a b c", "x y", {0, 2}, std::nullopt, "b", "x y a c", {2, 2}},
      {"target past the end appends", "a b", "x", {1}, 5, "a", "x b", {1, 1}},
      {"into an empty play list", "a b c", "", {0, 1, 2}, std::nullopt, "", "a b c", {0, 3}},
      {"rows given out of order", "a b c", "x", {2, 0}, 0, "b", "a c x", {0, 2}},
      {"repeated and missing rows", "a b", "x", {1, 1, 7}, std::nullopt, "a", "x b", {1, 1}},
      {"nothing selected", "a b", "x", {}, 0, "a b", "x", {0, 0}},
  };
  for (const DropCase& c : cases) {
    SCOPED_TRACE(c.what);
    DemoList demo = Entries(c.demo);
    DemoList play = Entries(c.play);
    EXPECT_EQ(MoveToPlayList(demo, play, c.selected, c.before), c.landed);
    EXPECT_EQ(Names(demo), c.demo_after);
    EXPECT_EQ(Names(play), c.play_after);
  }
}

// `landed` without a value means the drag was refused and the list left alone. Dropping an entry
// onto itself is not refused: it returns its own row.
struct ReorderCase {
  const char* what;
  std::vector<std::size_t> selected;
  std::optional<std::size_t> target;
  const char* after;
  std::optional<std::size_t> landed;
};

// The entry ends up on the target's row in both directions. Row 0 dropped on row 2 goes behind "3"
// and gives "2 3 1 4"; row 3 dropped on row 1 goes before "2" and gives "1 4 2 3".
TEST(ReorderPlayList, FollowsTheDirectionOfTheDrag) {
  const ReorderCase cases[] = {
      {"first dragged down onto the third", {0}, 2, "2 3 1 4", 2},
      {"last dragged up onto the second", {3}, 1, "1 4 2 3", 1},
      {"down onto the next one", {1}, 2, "1 3 2 4", 2},
      {"up onto the previous one", {2}, 1, "1 3 2 4", 1},
      {"down onto the last", {0}, 3, "2 3 4 1", 3},
      {"onto itself", {2}, 2, "1 2 3 4", 2},
      {"two selected", {0, 1}, 2, "1 2 3 4", std::nullopt},
      {"none selected", {}, 2, "1 2 3 4", std::nullopt},
      {"no target", {0}, std::nullopt, "1 2 3 4", std::nullopt},
      {"target past the end", {0}, 4, "1 2 3 4", std::nullopt},
  };
  for (const ReorderCase& c : cases) {
    SCOPED_TRACE(c.what);
    DemoList play = Entries("1 2 3 4");
    EXPECT_EQ(ReorderPlayList(play, c.selected, c.target), c.landed);
    EXPECT_EQ(Names(play), c.after);
  }
}

// The returned rows are those of the finished demo list, ascending, not in play list order: e, a
// and c are taken, and a, c, e land on 0, 2 and 4.
TEST(MoveToDemoList, PutsEachEntryInItsSortedPlace) {
  DemoList demo = Entries("b d f");
  DemoList play = Entries("e a g c");
  EXPECT_EQ(MoveToDemoList(play, demo, std::vector<std::size_t>{0, 1, 3}),
            (std::vector<std::size_t>{0, 2, 4}));
  EXPECT_EQ(Names(demo), "a b c d e f");
  EXPECT_EQ(Names(play), "g");
}

TEST(MoveToDemoList, NothingSelectedChangesNothing) {
  DemoList demo = Entries("b d");
  DemoList play = Entries("a c");
  EXPECT_TRUE(MoveToDemoList(play, demo, {}).empty());
  EXPECT_EQ(Names(demo), "b d");
  EXPECT_EQ(Names(play), "a c");
}

// Moving back one entry at a time, always the first selected one, each into
// its sorted place: the behaviour the one-pass merge must match.
DemoList MoveBackOneByOne(DemoList play, DemoList demo, const std::vector<std::size_t>& rows) {
  // Nothing is erased from `play`, so the row numbers stay valid throughout the loop.
  for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
    DemoEntry entry = play[*row];
    // The search needs `demo` sorted by DemoNameLess, the same order the tested function keeps.
    demo.insert(std::upper_bound(demo.begin(), demo.end(), entry,
                                 [](const DemoEntry& a, const DemoEntry& b) {
                                   return DemoNameLess(a.demo_name, b.demo_name);
                                 }),
                entry);
  }
  return demo;
}

TEST(MoveToDemoList, MatchesMovingOneAtATimeAndKeepsTheOtherRowsTrackable) {
  // The seed is fixed, so a failing round can be met again.
  std::mt19937 random(7);
  for (int round = 0; round < 200; ++round) {
    SCOPED_TRACE(round);
    // Names drawn from a small alphabet, so runs of neighbours and equal
    // prefixes are common; each name is unique across both lists.
    std::vector<std::string> names;
    for (int i = 0; i < 60; ++i) {
      std::string name;
      for (int length = 1 + static_cast<int>(random() % 3); length > 0; --length) {
        name += static_cast<char>('a' + random() % 4);
      }
      // One to three letters out of four allow 84 names, so 60 draws do repeat; repeats are
      // dropped and a round may have fewer than 60 names.
      if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
    std::shuffle(names.begin(), names.end(), random);
    // The split runs from 0 to the full size, so either list can be empty.
    const std::size_t split = random() % (names.size() + 1);
    DemoList demo, play;
    for (std::size_t i = 0; i < names.size(); ++i) {
      (i < split ? play : demo).push_back({names[i], "map_" + names[i], ""});
    }
    // Only the demo list is sorted, as the merge relies on it; the play list stays shuffled.
    std::sort(demo.begin(), demo.end(), [](const DemoEntry& a, const DemoEntry& b) {
      return DemoNameLess(a.demo_name, b.demo_name);
    });
    std::vector<std::size_t> selected, demo_selected;
    for (std::size_t row = 0; row < play.size(); ++row) {
      if (random() % 3 != 0) selected.push_back(row);
    }
    for (std::size_t row = 0; row < demo.size(); ++row) {
      if (random() % 2 != 0) demo_selected.push_back(row);
    }
    // Both have to be taken before the call below, which changes the two lists.
    const DemoList expected = MoveBackOneByOne(play, demo, selected);
    const DemoList demo_before = demo;

    const std::vector<std::size_t> landed = MoveToDemoList(play, demo, selected);

    EXPECT_EQ(demo, expected);
    EXPECT_EQ(play.size() + landed.size(), split);
    ASSERT_EQ(landed.size(), selected.size());
    // A selection in the demo list has to follow its entries when others are inserted among them:
    // each translated row must hold the entry it held before.
    const std::vector<std::size_t> kept = RowsAfterInsertion(demo_selected, landed);
    for (std::size_t i = 0; i < kept.size(); ++i) {
      EXPECT_EQ(demo[kept[i]], demo_before[demo_selected[i]]);
    }
  }
}

// The new row counts after the entry has been taken out: "b" renamed to "g" leaves d f h and lands
// on row 2. A row past the end, 9 here, changes nothing and comes back as given.
TEST(RenameInSortedList, MovesTheRenamedEntryToItsPlace) {
  const struct {
    std::size_t row;
    const char* name;
    std::size_t new_row;
    const char* after;
  } cases[] = {
      {0, "g", 2, "d f g h"}, {3, "a", 0, "a b d f"}, {1, "e", 1, "b e f h"},
      {0, "z", 3, "d f h z"}, {2, "c", 1, "b c d h"}, {9, "a", 9, "b d f h"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DemoList demo = Entries("b d f h");
    const std::size_t new_row = RenameInSortedList(demo, c.row, c.name);
    EXPECT_EQ(new_row, c.new_row);
    // Names would fail here, since a renamed entry keeps the map made from its old name.
    std::string names;
    for (const DemoEntry& entry : demo) names += (names.empty() ? "" : " ") + entry.demo_name;
    EXPECT_EQ(names, c.after);
    // Row 9 has no entry to look up, neither in the result nor in the fresh list.
    if (c.row < 4) {
      EXPECT_EQ(demo[new_row].map_name, "map_" + Entries("b d f h")[c.row].demo_name);
    }
  }
}

// The second argument holds rows of the finished list, ascending. B on row 1 is pushed to 2 by X
// on row 0, and then to 3 by Y on row 2.
TEST(RowsAfterInsertion, ShiftsRowsPastTheInsertedOnes) {
  // A B C with X and Y inserted: X A Y B C.
  EXPECT_EQ(RowsAfterInsertion(std::vector<std::size_t>{0, 1, 2}, std::vector<std::size_t>{0, 2}),
            (std::vector<std::size_t>{1, 3, 4}));
  // Inserted at the end: nothing moves.
  EXPECT_EQ(RowsAfterInsertion(std::vector<std::size_t>{0, 1}, std::vector<std::size_t>{2, 3}),
            (std::vector<std::size_t>{0, 1}));
  EXPECT_TRUE(RowsAfterInsertion({}, std::vector<std::size_t>{0}).empty());
}

}  // namespace
}  // namespace kv
