/*
 * Builds the about box from a credits panel and a bar with two links below it. The constructor
 * creates both, then FormCreate fills the credits from the settings and starts them scrolling.
 * Mouse releases on the links pass through the event filter to Label1Click or Label2Click, which
 * play a sound and then open the address. The settings, paths, asset loader and desktop opener are
 * held by reference and must outlive the dialog.
 */
#include "views/TFormAbout.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>

#include "views/LocalText.h"
#include "core/AboutText.h"
#include "views/FadingLabel.h"
#include "views/SansFont.h"
#include "views/ScrollingCredits.h"

namespace kv {
namespace {

constexpr QSize kOuterSize(536, 450);
constexpr int kBarHeight = 21;
constexpr int kCreditsInterval = 50;
// The links pulse in 63 steps each way. Their timer is set to 1 ms, which a
// desktop timer serves at its own resolution of about 16 ms, so a step takes
// that long and a pulse about two seconds.
constexpr int kLinkStepMilliseconds = 16;

FadingLabel* MakeLink(QWidget* bar, const char* name, const std::string& caption, QPoint at,
                      int design_width) {
  auto* link = new FadingLabel(bar);
  link->setObjectName(name);
  link->setFont(SansFont(15, true));
  link->setText(Local(caption));
  link->setCursor(Qt::PointingHandCursor);
  // The design width is a minimum, so a longer caption is not cut off: a size hint of 150 against
  // a design width of 116 gives 150.
  link->setGeometry(at.x(), at.y(), std::max(design_width, link->sizeHint().width()), 16);
  link->SetFontColour(QColor(255, 0, 0));
  link->SetBetweenColors(64);
  link->SetFadeSpeed(kLinkStepMilliseconds);
  link->SetShowing(false);
  link->SetFadeAlltheTime(true);
  link->SetFade(true);
  return link;
}

}  // namespace

TFormAbout::TFormAbout(const Settings& settings, const GamePaths& paths, AssetLoader& assets,
                       DesktopOpener& desktop, QWidget* parent)
    : QDialog(parent), settings_(settings), paths_(paths), assets_(assets), desktop_(desktop) {
  setObjectName("FormAbout");
  setWindowTitle("Kinoreel Vezidir 1.0 Beta");
  // setWindowFlags replaces the whole set, so the title bar and the close button have to be named
  // here.
  setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::WindowStaysOnTopHint);
  setWindowModality(Qt::ApplicationModal);
  setAttribute(Qt::WA_DeleteOnClose);
  setSizeGripEnabled(false);

  Credits = new ScrollingCredits(this);
  Credits->setObjectName("Credits");
  bar_ = new QWidget(this);
  bar_->setObjectName("Panel1");
  QPalette black = bar_->palette();
  black.setColor(QPalette::Window, Qt::black);
  bar_->setPalette(black);
  bar_->setAutoFillBackground(true);
  Label1 = MakeLink(bar_, "Label1", settings_.author_email, {52, 4}, 116);
  Label2 = MakeLink(bar_, "Label2", settings_.author_web_site, {356, 4}, 117);
  // Sends the links' events through eventFilter, which turns releases into clicks.
  Label1->installEventFilter(this);
  Label2->installEventFilter(this);
  // resizeEvent lays out Credits and bar_, so both must exist before the window gets a size.
  resize(kOuterSize);
  FormCreate();
}

void TFormAbout::FormCreate() {
  QFont font("QUAKE");
  font.setPixelSize(19);
  font.setBold(true);
  Credits->setFont(font);
  QPalette colours = Credits->palette();
  colours.setColor(QPalette::WindowText, QColor(128, 0, 0));
  Credits->setPalette(colours);
  QStringList lines;
  for (const std::string& line : CreditLines(settings_)) lines << Local(line);
  Credits->SetLines(lines);
  Credits->SetPicture(QImage(":/pictures/about-character.png"));
  Credits->SetInterval(kCreditsInterval);
  Credits->SetActive(true);
}

void TFormAbout::Label1Click() {
  assets_.PlayArchiveSound(paths_.pak0_path, "sound\\misc\\nightmare.wav");
  desktop_.Open(MailLink(settings_.author_email));
}

void TFormAbout::Label2Click() {
  assets_.PlayArchiveSound(paths_.pak0_path, "sound\\player\\slash\\taunt.wav");
  desktop_.Open(settings_.author_web_site);
}

// A link is clicked when the left button goes up over it.
bool TFormAbout::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    auto* link = static_cast<QWidget*>(watched);
    // The link that took the press also gets the release, even when the pointer has left it by
    // then. The rectangle test, in the link's own coordinates, drops that case.
    if (mouse->button() == Qt::LeftButton && link->rect().contains(mouse->position().toPoint())) {
      if (watched == Label1) Label1Click();
      if (watched == Label2) Label2Click();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TFormAbout::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // The bar keeps its 21 pixels and the credits take the rest, but not less than 0: a client
  // height of 420 leaves them 399.
  Credits->setGeometry(0, 0, width(), std::max(0, height() - kBarHeight));
  bar_->setGeometry(0, height() - kBarHeight, width(), kBarHeight);
}

// The size is the window's outer size: once the desktop has framed the window,
// the frame is taken off the client area; then the box is centred.
void TFormAbout::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  PlaceOnDesktop();
  // Runs again from the event loop, because the frame's size may not be known yet during the show
  // event.
  QTimer::singleShot(0, this, &TFormAbout::PlaceOnDesktop);
}

void TFormAbout::PlaceOnDesktop() {
  // Zero while the window has no frame, which gives the client area the full 536 × 450. A frame
  // adding 8 × 30 shrinks it to 528 × 420, so the outer size stays the same.
  const QSize frame = frameGeometry().size() - size();
  resize(kOuterSize - frame);
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  // The whole screen, taskbars included: on 1920 × 1080 the box goes to 692, 315.
  const QRect desktop = screen->geometry();
  move(desktop.left() + (desktop.width() - kOuterSize.width()) / 2,
       desktop.top() + (desktop.height() - kOuterSize.height()) / 2);
}

}  // namespace kv
