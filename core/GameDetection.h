#pragma once

// Finding the game installations of this machine in the places where the
// game's releases, its installers and the distributions put them.

#include <string>
#include <vector>

#include "core/GameInstall.h"

namespace kv {

// Where to look: `root` is put before every system folder (empty on a real
// system), `home` is the user's home folder.
struct GamePlaces {
  std::string root;
  std::string home;
};

// The real system's places: no root, the user's home folder.
GamePlaces SystemGamePlaces();

// The games found, in this order, each once (by its base folder):
//  1. self-contained Quake III Arena folders, executable and baseq3 side by
//     side: /usr/local/games/quake3, /opt/quake3, /opt/ioquake3, /opt/quake3e,
//     ~/ioquake3, ~/quake3, ~/.local/share/ioquake3, ~/.local/share/quake3,
//     ~/.local/games/quake3;
//  2. the ioquake3 engine of a distribution (/usr/lib/ioquake3/ioquake3,
//     /usr/lib64/ioquake3/ioquake3) with a Quake III Arena baseq3 beside it or
//     in /usr/share/games/quake3, /usr/local/share/games/quake3,
//     /usr/share/quake3 (the engine is then told that base path);
//  3. self-contained OpenArena folders (executable and baseoa side by side):
//     /usr/local/games/openarena, /opt/openarena, ~/openarena,
//     ~/.local/share/openarena;
//  4. OpenArena as distributions package it: /usr/games/openarena with
//     /usr/lib/openarena (Debian, Ubuntu), /usr/bin/openarena with
//     /usr/share/openarena or /usr/lib/openarena.
// A game counts when its base folder holds pak0.pk3 and its engine is an
// executable file. Quake III Arena homes are ~/.q3a, OpenArena's ~/.openarena.
std::vector<GameInstall> DetectGames(const GamePlaces& places);

// The games of the "Game" menu: `detected`, with `current` put first when its
// base folder is not among them.
std::vector<GameInstall> GameMenuList(const GameInstall& current,
                                      const std::vector<GameInstall>& detected);

// Whether two installations use the same base folder, the one test of being
// the same game.
bool SameBaseFolder(const GameInstall& a, const GameInstall& b);

}  // namespace kv
