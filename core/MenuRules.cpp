/*
 * Turns entry and selection counts into menu states, and the sound options' current values into
 * the result of a click. Fields left unassigned, such as load_play_list or refresh_list, keep
 * their default of true.
 */
#include "core/MenuRules.h"

namespace kv {

DemoPlayMenuState DemoPlayMenuRules(std::size_t play_list_entries) {
  const bool has_list = play_list_entries > 0;
  DemoPlayMenuState state;
  state.play_current_list = has_list;
  state.play_and_exit = has_list;
  state.create_shortcut = has_list;
  state.save_play_list = has_list;
  return state;
}

DemoListMenuState DemoListMenuRules(std::size_t entries, std::size_t selected) {
  DemoListMenuState state;
  state.move_to_playlist = selected > 0;
  state.delete_files = selected > 0;
  // Needs exactly one row: with 2 selected, move and delete stay enabled but rename and properties
  // do not.
  state.rename = selected == 1;
  state.select_all = entries > 0;
  state.properties = selected == 1;
  return state;
}

PlayListMenuState PlayListMenuRules(std::size_t entries, std::size_t selected) {
  PlayListMenuState state;
  state.remove = selected > 0;
  state.select_all = entries > 0;
  state.properties = selected == 1;
  return state;
}

SoundToggle ToggleModelSound(bool play_sounds, bool play_musics) {
  if (play_sounds) return {.enabled = false, .stop_playback = !play_musics};
  return {.enabled = true, .stop_playback = false};
}

SoundToggle ToggleMapMusic(bool play_musics) {
  // Both fields derive from the old value: true gives {false, true}.
  return {.enabled = !play_musics, .stop_playback = play_musics};
}

}  // namespace kv
