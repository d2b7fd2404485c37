#include <QAction>
#include <QActionGroup>
#include <QMenu>

#include "views/LocalText.h"
#include "app/TForm1.h"
#include "core/GameDetection.h"
#include "core/GameInstall.h"

namespace kv {

// The configured game when it is there, else the first one found in the
// usual places, else the one chance to point at the game.
bool TForm1::FindGame(bool demos_dir_stored) {
  GameSearch search;
  search.demos_dir_stored = demos_dir_stored;
  if (services_.game_places) {
    search.detected = DetectGames(*services_.game_places);
    search.user_home = services_.game_places->home;
  }
  detected_games_ = search.detected;
  return CheckGame(settings_, *services_.folders, *services_.messages, search);
}

// One checkable item per game found; the current game's item is checked.
// The exclusive group moves the check when another game is chosen.
void TForm1::FillGameMenu() {
  if (!game_found_) return;
  const GameInstall current = InstallFromSettings(settings_);
  auto* group = new QActionGroup(Game1);
  for (const GameInstall& game : GameMenuList(current, detected_games_)) {
    QAction* action = Game1->addAction(Local(GameTitle(game)));
    action->setCheckable(true);
    action->setChecked(SameBaseFolder(game, current));
    group->addAction(action);
    connect(action, &QAction::triggered, this, [this, game] { GameClick(game); });
  }
}

// Another game becomes the current one: its demo folder is listed, its
// archives are read, and the choice is saved at exit.
void TForm1::GameClick(const GameInstall& game) {
  if (SameBaseFolder(game, InstallFromSettings(settings_))) return;
  UseGame(settings_, game);
  paths_ = DeriveGamePaths(services_.program_folders, game);
  RefreshDemoList();
  setWindowTitle(Local(MainWindowCaption(settings_.demos_dir)));
}

}  // namespace kv
