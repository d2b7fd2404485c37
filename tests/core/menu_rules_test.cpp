/*
 * Checks which menu commands are enabled and what switching a sound option does. The menu rules
 * take nothing but counts of entries and selected rows and return a set of flags, so they can be
 * tested without a window. The sound functions take the current settings and return the new
 * setting together with whether playback has to stop.
 */
#include "core/MenuRules.h"

#include <gtest/gtest.h>

#include <string>

namespace kv {
namespace {

TEST(DemoPlayMenuRules, AnEmptyPlayListDisablesTheFourListCommands) {
  const DemoPlayMenuState empty = DemoPlayMenuRules(0);
  EXPECT_FALSE(empty.play_current_list);
  EXPECT_FALSE(empty.play_and_exit);
  EXPECT_FALSE(empty.create_shortcut);
  EXPECT_FALSE(empty.save_play_list);
  EXPECT_TRUE(empty.load_play_list);
  EXPECT_TRUE(empty.loop_demos);
  EXPECT_TRUE(empty.time_demos);
  EXPECT_TRUE(empty.exit);

  // Just the four list commands are set; the other flags keep the defaults of the struct, so the
  // comparison also checks that the rules leave those alone.
  DemoPlayMenuState all_on;
  all_on.play_current_list = all_on.play_and_exit = true;
  all_on.create_shortcut = all_on.save_play_list = true;
  EXPECT_EQ(DemoPlayMenuRules(1), all_on);
  EXPECT_EQ(DemoPlayMenuRules(10000), all_on);
}

// Moving and deleting need at least one selected row, renaming and properties exactly one. Select
// all depends on the entries alone, so it stays on even when all 3 of 3 are selected.
TEST(DemoListMenuRules, FollowTheCountsOfEntriesAndSelection) {
  const struct {
    std::size_t entries, selected;
    bool move, del, rename, select_all, properties;
  } cases[] = {
      {0, 0, false, false, false, false, false}, {3, 0, false, false, false, true, false},
      {3, 1, true, true, true, true, true},      {3, 2, true, true, false, true, false},
      {3, 3, true, true, false, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.entries) + " entries, " + std::to_string(c.selected) +
                 " selected");
    const DemoListMenuState state = DemoListMenuRules(c.entries, c.selected);
    EXPECT_EQ(state.move_to_playlist, c.move);
    EXPECT_EQ(state.delete_files, c.del);
    EXPECT_EQ(state.rename, c.rename);
    EXPECT_EQ(state.select_all, c.select_all);
    EXPECT_EQ(state.properties, c.properties);
    // These two hold for an empty list as well.
    EXPECT_TRUE(state.refresh_list);
    EXPECT_TRUE(state.views);
  }
}

// Removing works for any number of selected rows, while properties need exactly one: with 2 of 2
// selected, remove is on and properties are off.
TEST(PlayListMenuRules, FollowTheCountsOfEntriesAndSelection) {
  const struct {
    std::size_t entries, selected;
    bool remove, select_all, properties;
  } cases[] = {
      {0, 0, false, false, false},
      {2, 0, false, true, false},
      {2, 1, true, true, true},
      {2, 2, true, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.entries) + " entries, " + std::to_string(c.selected) +
                 " selected");
    const PlayListMenuState state = PlayListMenuRules(c.entries, c.selected);
    EXPECT_EQ(state.remove, c.remove);
    EXPECT_EQ(state.select_all, c.select_all);
    EXPECT_EQ(state.properties, c.properties);
    EXPECT_TRUE(state.views);
  }
}

// The first argument is the option's present state, which is flipped; the second of
// ToggleModelSound says whether map music is allowed.
TEST(SoundToggles, StopPlaybackOnlyWhenNothingMayPlayOn) {
  // Model sound off while music is allowed: a playing sound goes on.
  EXPECT_EQ(ToggleModelSound(true, true), (SoundToggle{.enabled = false, .stop_playback = false}));
  // With music off too, no kind of sound is allowed any more, so playback stops.
  EXPECT_EQ(ToggleModelSound(true, false), (SoundToggle{.enabled = false, .stop_playback = true}));
  // Turning an option on starts nothing and stops nothing.
  EXPECT_EQ(ToggleModelSound(false, true), (SoundToggle{.enabled = true, .stop_playback = false}));
  EXPECT_EQ(ToggleModelSound(false, false), (SoundToggle{.enabled = true, .stop_playback = false}));
  // Map music off always stops.
  EXPECT_EQ(ToggleMapMusic(true), (SoundToggle{.enabled = false, .stop_playback = true}));
  // ToggleMapMusic is not told the model sound setting, so that cannot influence the result.
  EXPECT_EQ(ToggleMapMusic(false), (SoundToggle{.enabled = true, .stop_playback = false}));
}

}  // namespace
}  // namespace kv
