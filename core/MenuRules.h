#pragma once

// When the commands of the main window's menus are enabled, what the two
// sound options do to playback, and the hints of the two lists. Pure rules:
// the window asks them each time a menu opens and before any of its shortcut
// keys acts, so a disabled command's key does nothing.

#include <cstddef>

namespace kv {

// The "Demo Play" menu. Only the commands that need a play list vary.
struct DemoPlayMenuState {
  bool play_current_list = false;  // "Play Current List"
  bool play_and_exit = false;      // "Play Current List && Exit Kinoreel Vezidir"
  bool create_shortcut = false;    // "Create Shortcut for Playlist..."
  bool save_play_list = false;     // "Save Play List..."
  bool load_play_list = true;      // "Load Play List..."
  bool loop_demos = true;          // "Loop demos"
  bool time_demos = true;          // "Hardware Stress Test (Timedemo)"
  bool exit = true;                // "Exit"

  bool operator==(const DemoPlayMenuState&) const = default;
};

// The demo list's pop-up menu, PopupMenu2.
struct DemoListMenuState {
  bool move_to_playlist = false;  // "Move to Playlist"
  bool delete_files = false;      // "Delete..."
  bool rename = false;            // "Rename"
  bool select_all = false;        // "Select All"
  bool refresh_list = true;       // "Refresh List"
  bool views = true;              // "Big Icons", "Small Icons", "List", "Detailed List"
  bool properties = false;        // "Properties"

  bool operator==(const DemoListMenuState&) const = default;
};

// The play list's pop-up menu, PopupMenu3.
struct PlayListMenuState {
  bool remove = false;      // "Remove from Play List"
  bool select_all = false;  // "Select All"
  bool views = true;        // "Big Icons", "Small Icons", "List", "Detailed List"
  bool properties = false;  // "Properties"

  bool operator==(const PlayListMenuState&) const = default;
};

DemoPlayMenuState DemoPlayMenuRules(std::size_t play_list_entries);
DemoListMenuState DemoListMenuRules(std::size_t entries, std::size_t selected);
PlayListMenuState PlayListMenuRules(std::size_t entries, std::size_t selected);

// The outcome of clicking one of the two sound options: the option's new
// state (its check mark and its setting) and whether playback must stop.
struct SoundToggle {
  bool enabled = false;
  bool stop_playback = false;

  bool operator==(const SoundToggle&) const = default;
};

// "Play Model Sound": turning it off stops playback only when map music is
// off already, so a sound goes on while music is allowed. Turning it on
// starts nothing.
SoundToggle ToggleModelSound(bool play_sounds, bool play_musics);

// "Play Map Music": turning it off always stops playback; turning it on
// starts nothing.
SoundToggle ToggleMapMusic(bool play_musics);

// The hints of the two lists; the line break is LF CR.
inline constexpr char kDemoListHint[] =
    "AVAILABLE DEMOS\n\ruse drag & drop to create your own Demo Play List";
inline constexpr char kPlayListHint[] =
    "DEMO PLAY LIST\n\ruse drag & drop to remove or to reorder entries";

}  // namespace kv
