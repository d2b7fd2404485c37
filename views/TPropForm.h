#pragma once

#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QWidget>
#include <optional>
#include <string>

#include "analysis/DemoInfo.h"
#include "analysis/Roster.h"
#include "core/DemoEntry.h"
#include "views/AnimatedPicture.h"
#include "views/CrossFadeImage.h"
#include "views/FadingLabel.h"
#include "views/PlayerListBox.h"
#include "views/PropertiesHost.h"

namespace kv {

// The demo properties dialog: one demo of the main window's lists in depth,
// on the pages "General", "Server Detail" and "User". A non-modal tool window
// on top, destroyed when it closes. Input that arrives while a fill runs
// (archive extraction lets pending events through) never acts on the half
// filled dialog: a close waits for the fill's end, and the buttons, the level
// shot and the player list do nothing meanwhile.
class TPropForm : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kClientWidth = 408;
  static constexpr int kClientHeight = 405;
  static constexpr int kLevelShotFrameWidth = 153;
  // Pictures larger than this in both directions open the picture viewer.
  static constexpr int kViewerThreshold = 128;

  // Creates the dialog centred on the desktop and shows it.
  explicit TPropForm(PropertiesHost& host, QWidget* parent = nullptr);

  // Shows the first selected entry of `list`. Does nothing while a fill runs.
  void FillProperties(ListKind list);

  // The demo `old_name` now has the name `new_name` (its description file
  // went along): a dialog showing it follows, so "&Apply" writes to the
  // renamed description rather than bringing back the old one.
  void DemoRenamed(const std::string& old_name, const std::string& new_name);

  bool Filling() const { return filling_; }
  // True once a close was asked for during a fill, or the dialog has closed.
  bool Closing() const { return closing_; }

  const Roster& Players() const { return roster_; }
  // The size the shown level shot has in its file (the frame shows it
  // smaller); the default picture's size when no level shot was found.
  QSize LevelShotSize() const { return level_shot_size_; }

  // Opens the player description dialog for the player shown in row
  // `row_index`, placed by the mouse pointer `pointer`.
  void OpenPlayerDescription(int row_index, QPoint pointer);

  QTabWidget* PageControl1 = nullptr;
  CrossFadeImage* Image1 = nullptr;
  FadingLabel* L_RealMapName = nullptr;
  PlayerListBox* ListBox1 = nullptr;
  AnimatedPicture* Decoration = nullptr;
  QPlainTextEdit* Memo1 = nullptr;
  QPushButton* Button1 = nullptr;  // &OK
  QPushButton* Button2 = nullptr;  // &Cancel
  QPushButton* Button3 = nullptr;  // &Apply
  QPushButton* Button4 = nullptr;  // the move button

 signals:
  // A row of the player list was pressed (the player description's hook).
  void PlayerDescriptionRequested(int row_index, QPoint pointer);

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildGeneralPage(QWidget* page);
  void BuildServerPage(QWidget* page);
  void BuildUserPage(QWidget* page);
  void BuildButtons();
  QLabel* AddValue(QWidget* page, const char* caption, const char* name, QPoint caption_at,
                   QPoint value_at, int value_width, bool white = false);
  void SetValue(const char* name, const std::string& text);
  // L_Name: the demo's file name, cut with "…" where the label is too narrow,
  // and then whole in the label's tooltip.
  void ShowDemoFileName(const std::string& demo_name);

  void FitRealMapName(const std::string& real_map_name);
  void LoadLevelShot();
  void ShowLevelShot(QImage shot);
  QImage ViewerPicture();
  void LoadDescription();
  bool WriteDescriptionFile();

  void Button1Click();
  void Button2Click();
  void Button3Click();
  void Button4Click();
  void Image1Click();
  void ListBox1MouseDown(int row, QPoint pointer);

  PropertiesHost& host_;
  std::optional<DemoEntry> entry_;
  DemoInfo info_;
  Roster roster_;
  QSize level_shot_size_;
  std::string level_shot_archive_;  // the archive that yielded the shot; empty for the default
  std::string description_path_;  // the file Memo1 shows; empty when it cannot be written safely
  bool filling_ = false;
  bool closing_ = false;
  bool close_after_fill_ = false;
  bool closed_ = false;
};

}  // namespace kv
