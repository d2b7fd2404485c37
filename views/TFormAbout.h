#pragma once

#include <QDialog>

#include "archive/Assets.h"
#include "core/Platform.h"
#include "core/Settings.h"

namespace kv {

class FadingLabel;
class ScrollingCredits;

// The about box: credits scrolling beside a figure, and along the bottom two
// pulsing links, the author's e-mail address and web site, each starting a
// game sound and then the desktop's mail program or browser. A modal tool
// window, always on top, centred; it destroys itself when closed.
class TFormAbout : public QDialog {
  Q_OBJECT
 public:
  TFormAbout(const Settings& settings, const GamePaths& paths, AssetLoader& assets,
             DesktopOpener& desktop, QWidget* parent = nullptr);

  ScrollingCredits* Credits = nullptr;
  FadingLabel* Label1 = nullptr;  // the mail link
  FadingLabel* Label2 = nullptr;  // the web site

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void FormCreate();
  void Label1Click();
  void Label2Click();
  void PlaceOnDesktop();

  const Settings& settings_;
  const GamePaths& paths_;
  AssetLoader& assets_;
  DesktopOpener& desktop_;
  QWidget* bar_ = nullptr;
};

}  // namespace kv
