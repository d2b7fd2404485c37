#pragma once

#include <string>

namespace kv {

// Window geometry in pixels.
struct WindowBounds {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

// The main window's designed bounds; the geometry defaults of the settings file.
inline constexpr WindowBounds kDesignedBounds{391, 131, 696, 630};

// The options that persist between runs. Each field bears the name of its key
// in the settings file. One record exists for the whole program.
struct Settings {
  std::string q3a_dir;
  std::string demos_dir;
  // The game installation beside q3a_dir (its base path). Their defaults are
  // a game folder as the game's own releases lay it out: the executable found
  // in q3a_dir by its usual names, no fixed arguments, "baseq3", no home folder.
  std::string game_engine;  // the program that starts the game; empty: found in q3a_dir
  std::string game_args;    // its fixed arguments as one text (core/CommandWords.h)
  std::string base_folder = "baseq3";
  std::string home_dir;     // the user's own game folder, e.g. ~/.q3a; empty: none
  // The demo formats the engine plays, as the numbers of their extensions
  // ("66 67 68"; 3 for ".dm3"); empty: those of the installation's kind
  // (core/EngineRules.h).
  std::string demo_protocols;
  int left = kDesignedBounds.left;
  int top = kDesignedBounds.top;
  int width = kDesignedBounds.width;
  int height = kDesignedBounds.height;
  bool loop_demos = true;
  bool time_demos = false;
  bool no_hints = false;
  bool play_sounds = true;
  bool play_musics = true;
  // The demo list's chosen columns beyond name, map and length, by name
  // ("game_type,players,score,game,recorded"), and the column it is sorted by
  // ("players"; empty: the list's own order, by name).
  std::string visible_columns = "game_type,players,score,game,recorded";
  std::string sort_column;
  bool sort_descending = false;
  // Shown by the about box. Read from the settings file, never written, so
  // they are set by editing the file.
  std::string author_credit = "Made by the Kinoreel Vezidir team";
  std::string author_email = "mail@vezidir.example";
  std::string author_web_site = "www.vezidir.example";
};

// Paths derived once at start-up, after the game check; never stored.
struct GamePaths {
  std::string data_dir;       // holds the description folders (core/ProgramFolders.h)
  std::string resource_dir;   // holds the read-me and the font
  std::string baseq3_dir;     // the game's base folder (q3a_dir + "/" + base_folder)
  std::string home_base_dir;  // the base folder inside the home game folder; empty: none
  std::string pak0_path;
  std::string map_description_dir;
  std::string player_description_dir;
};

}  // namespace kv
