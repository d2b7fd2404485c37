#pragma once

#include <QDialog>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <string>
#include <vector>

#include "analysis/Roster.h"
#include "archive/Assets.h"
#include "core/Settings.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace kv {

class CrossFadeImage;
class PropertiesHost;
class TPropForm;

// The player's name in the game's colours: a list without border, focus or
// selection whose rows (16 pixels high) are drawn on black by
// DrawColourCodedText with a margin of 2 pixels.
class PlayerNameBox : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kRowHeight = 16;

  explicit PlayerNameBox(QWidget* parent = nullptr);

  void Clear();
  void AddRow(const std::string& text);
  // How the rows' colour codes are read: the rule of the demo's game.
  void SetColourCodes(ColourCodes rule) { colour_codes_ = rule; }
  const std::vector<std::string>& Rows() const { return rows_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void NameBoxDrawItem(QPainter& painter, int index, const QRect& rect);

  std::vector<std::string> rows_;
  ColourCodes colour_codes_ = ColourCodes::kQuake3;
};

// One player of the demo that the properties dialog shows: the name in its
// colours, class, score, team, the model's icon, and the user's description of
// the player, kept per player name. Opening it plays the model's taunt;
// closing it stops all playback and destroys it.
class TPlayerDescription : public QDialog {
  Q_OBJECT
 public:
  // The client area inside the 3-pixel border.
  static constexpr QSize kClientSize{332, 271};
  static constexpr int kBorder = 3;

  // `players` is the roster of the properties dialog and `game_type_text` the
  // game type it shows; `paths` and `assets` outlive the dialog.
  TPlayerDescription(std::vector<PlayerInf> players, std::string game_type_text,
                     const GamePaths& paths, AssetLoader& assets, QWidget* parent = nullptr);

  // Fills the dialog from the player whose row of the player list is
  // `row_index`: name, description, class, score, team, icon (into the icon's
  // end picture; our own player picture when the archives hold none that
  // can be decoded), and starts the taunt. Throws when the description file
  // cannot be read; the rest of the fill is then skipped.
  void FillFromPlayer(int row_index);

  // Opening for a click on row `row_index` with the pointer at `pointer`
  // (screen coordinates): places the dialog, fills it, runs the icon's fade
  // and shows it modally; returns when it has closed. When the fill fails the
  // dialog is destroyed unshown and the error goes on to the caller. Does
  // nothing while the dialog is already opening or open.
  void OpenAt(int row_index, QPoint pointer);

  // The name whose description file this dialog saves to.
  const std::string& PlayerName() const { return player_name_; }

  PlayerNameBox* NameBox = nullptr;
  QLabel* L_Class = nullptr;
  QLabel* L_Score = nullptr;
  QLabel* L_Team = nullptr;
  CrossFadeImage* Image1 = nullptr;  // the model icon
  QPlainTextEdit* Memo1 = nullptr;   // the description
  QPushButton* Button1 = nullptr;    // "&OK"
  QPushButton* Button2 = nullptr;    // "&Cancel"
  QPushButton* Button3 = nullptr;    // "&Apply"

 public slots:
  // Every way of closing ends here: playback stops, and the dialog is
  // destroyed, which clears the owner's guarded reference to it.
  void done(int result) override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void BuildControls();
  void Memo1Change();
  void Button1Click();
  void Button3Click();
  void SaveDescription();
  void SetIcon(const QImage& picture);

  std::vector<PlayerInf> players_;
  std::string game_type_text_;
  const GamePaths& paths_;
  AssetLoader& assets_;
  std::string player_name_;
  QWidget* icon_frame_ = nullptr;
  bool opening_ = false;
};

// Where the dialog of frame size `size` goes for a click at `pointer`: left
// edge 20 pixels right of it, bottom edge 20 pixels above it, moved inside
// `screen` (the available area of the screen that holds the pointer) where it
// would leave it.
QPoint PlayerDescriptionPosition(QPoint pointer, QSize size, const QRect& screen);

// Lets a press on a row of the player list of `form` open the player
// description dialog for that row: one at a time, owned by `form`, filled from
// its roster and the game type it shows, with the paths and assets of `host`.
void ConnectPlayerDescription(TPropForm& form, PropertiesHost& host);

}  // namespace kv
