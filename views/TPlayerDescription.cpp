/*
 * Shows one player of a demo in a small modal dialog and lets the user edit the text kept under
 * that player's name. A press on a player row reaches the lambda in ConnectPlayerDescription,
 * which creates the dialog if none is alive and calls OpenAt. OpenAt places the window, lets
 * FillFromPlayer load texts, icon and taunt, starts the icon's fade and blocks in exec. Archive
 * reads and the fade can let events run that destroy the dialog, so a QPointer is tested after
 * them. Button3's enabled state doubles as the flag for unsaved text.
 */
#include "views/TPlayerDescription.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <qdrawutil.h>
#include <algorithm>
#include <memory>
#include <stdexcept>

#include "analysis/ColourText.h"
#include "analysis/PlayerFacts.h"
#include "views/LocalText.h"
#include "views/PictureImage.h"
#include "core/GameArchives.h"
#include "core/PlayerDescriptionFile.h"
#include "views/CrossFadeImage.h"
#include "views/DescriptionText.h"
#include "views/Pictures.h"
#include "views/PropertiesHost.h"
#include "views/QtTextSurface.h"
#include "views/SansFont.h"
#include "views/TPropForm.h"

namespace kv {
namespace {

// The room the layout has for the model icon.
constexpr int kIconRoom = 64;

QColor ToQColor(Rgb colour) { return QColor(colour.red, colour.green, colour.blue); }

// A panel with lowered bevels of `bevel` pixels, black inside.
QFrame* LoweredPanel(QWidget* parent, const QRect& geometry, int bevel) {
  auto* panel = new QFrame(parent);
  panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  panel->setLineWidth(bevel);
  // Light and Dark are set by hand so that the bevel does not follow the system palette: a sunken
  // panel draws its top and left edges in Dark, the others in Light.
  QPalette colours = panel->palette();
  colours.setColor(QPalette::Window, Qt::black);
  colours.setColor(QPalette::Light, QColor(255, 255, 255));
  colours.setColor(QPalette::Dark, QColor(128, 128, 128));
  panel->setPalette(colours);
  panel->setAutoFillBackground(true);
  panel->setGeometry(geometry);
  return panel;
}

// The labels sit in no layout, so adjustSize gives them their size; one made without text is
// resized when SetLabel fills it.
QLabel* TextLabel(QWidget* parent, QPoint at, int pixels, const QColor& colour,
                  const QString& text = {}) {
  auto* label = new QLabel(text, parent);
  label->setFont(SansFont(pixels, true));
  QPalette colours = label->palette();
  colours.setColor(QPalette::WindowText, colour);
  label->setPalette(colours);
  label->move(at);
  label->adjustSize();
  return label;
}

// adjustSize has to follow setText, or a longer text would be cut at the width of the old one.
void SetLabel(QLabel* label, const std::string& text, const QColor& colour) {
  QPalette colours = label->palette();
  colours.setColor(QPalette::WindowText, colour);
  label->setPalette(colours);
  label->setText(Local(text));
  label->adjustSize();
}

}  // namespace

PlayerNameBox::PlayerNameBox(QWidget* parent) : QWidget(parent) {
  setEnabled(false);
  setFocusPolicy(Qt::NoFocus);
  // paintEvent covers the whole widget with black, so Qt need not erase the background first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFont(SansFont(19, true));
}

void PlayerNameBox::Clear() {
  rows_.clear();
  update();
}

void PlayerNameBox::AddRow(const std::string& text) {
  rows_.push_back(text);
  update();
}

void PlayerNameBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::black);
  painter.setFont(font());
  // Row i starts at i * 16, so the second row covers y 16 to 31; BuildControls makes the box 33
  // pixels high, room for two rows.
  for (int i = 0; i < static_cast<int>(rows_.size()); ++i)
    NameBoxDrawItem(painter, i, QRect(0, i * kRowHeight, width(), kRowHeight));
}

void PlayerNameBox::NameBoxDrawItem(QPainter& painter, int index, const QRect& rect) {
  painter.fillRect(rect, Qt::black);
  QtTextSurface surface(painter);
  // QRect's right() and bottom() are inclusive, so the + 1 makes exclusive edges: a row 209 pixels
  // wide from x 0 has right() 208 and passes 209. The index is used unchecked and must be a valid
  // row.
  DrawColourCodedText(surface, {rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1},
                      rows_[static_cast<std::size_t>(index)], 2, colour_codes_);
}

TPlayerDescription::TPlayerDescription(std::vector<PlayerInf> players, std::string game_type_text,
                                       const GamePaths& paths, AssetLoader& assets, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      players_(std::move(players)),
      game_type_text_(std::move(game_type_text)),
      paths_(paths),
      assets_(assets) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowModality(Qt::ApplicationModal);
  setWindowTitle(QStringLiteral("Player Description"));
  // 332 x 271 plus 3 pixels on each side gives 338 x 277. OpenAt relies on this size to place the
  // window before it is first shown.
  setFixedSize(kClientSize + QSize(2 * kBorder, 2 * kBorder));
  BuildControls();
  Memo1->setFocus();
}

// Child positions count from the outer corner of their panel, bevel included.
void TPlayerDescription::BuildControls() {
  QFrame* panel = LoweredPanel(this, QRect(QPoint(kBorder, kBorder), kClientSize), 3);

  NameBox = new PlayerNameBox(panel);
  NameBox->setGeometry(96, 16, 209, 33);

  TextLabel(panel, {96, 48}, 16, Qt::white, QStringLiteral("Class:"));
  L_Class = TextLabel(panel, {160, 52}, 13, QColor(0, 255, 255));
  TextLabel(panel, {96, 72}, 16, Qt::white, QStringLiteral("Score:"));
  L_Score = TextLabel(panel, {160, 76}, 13, QColor(255, 0, 0));
  TextLabel(panel, {96, 96}, 16, Qt::white, QStringLiteral("Team:"));
  L_Team = TextLabel(panel, {160, 100}, 13, QColor(255, 255, 0));

  icon_frame_ = LoweredPanel(panel, QRect(12, 28, 72, 72), 2);
  Image1 = new CrossFadeImage(icon_frame_);
  // 4 + 64 + 4 fills the 72-pixel frame, and 2 of the 4 pixels are bevel. SetIcon keeps the same
  // margin when the icon has another size.
  Image1->setGeometry(4, 4, 64, 64);
  Image1->SetColorTo(Qt::black);
  Image1->SetBlendRate(100);
  Image1->SetStretchToFit(false);
  Image1->SetProcessMsgs(true);

  QFrame* memo_frame = LoweredPanel(panel, QRect(6, 120, 320, 111), 2);
  Memo1 = new QPlainTextEdit(memo_frame);
  // contentsRect leaves out the 2-pixel bevel, so the memo takes 316 x 107 of the 320 x 111 frame.
  Memo1->setGeometry(memo_frame->contentsRect());
  Memo1->setFrameShape(QFrame::NoFrame);
  Memo1->setFont(SansFont(13, true));
  // Tab moves the focus on instead of putting a tab character into the description.
  Memo1->setTabChangesFocus(true);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  QPalette memo_colours = Memo1->palette();
  memo_colours.setColor(QPalette::Base, Qt::black);
  memo_colours.setColor(QPalette::Text, QColor(255, 255, 0));
  Memo1->setPalette(memo_colours);
  connect(Memo1, &QPlainTextEdit::textChanged, this, &TPlayerDescription::Memo1Change);

  QFrame* bar = LoweredPanel(panel, QRect(6, 230, 320, 35), 2);
  const auto button = [bar](const QString& caption, int x) {
    auto* b = new QPushButton(caption, bar);
    b->setFont(SansFont(11, false));
    b->setGeometry(x, 9, 61, 20);
    return b;
  };
  Button1 = button(QStringLiteral("&OK"), 30);
  Button2 = button(QStringLiteral("&Cancel"), 132);
  Button3 = button(QStringLiteral("&Apply"), 230);
  Button3->setEnabled(false);
  connect(Button1, &QPushButton::clicked, this, &TPlayerDescription::Button1Click);
  // Cancel goes straight to reject, so edits made since the last save are dropped.
  connect(Button2, &QPushButton::clicked, this, &TPlayerDescription::reject);
  connect(Button3, &QPushButton::clicked, this, &TPlayerDescription::Button3Click);
}

void TPlayerDescription::FillFromPlayer(int row_index) {
  // row_index is a field of the player, not a position in players_, so the player has to be
  // searched for.
  const auto found = std::find_if(players_.begin(), players_.end(),
                                  [row_index](const PlayerInf& p) { return p.row_index == row_index; });
  if (found == players_.end())
    throw std::out_of_range("No player in row " + std::to_string(row_index));
  const PlayerInf player = *found;

  NameBox->Clear();
  // SetColourCodes does not repaint by itself; set before AddRow, the rule takes effect with the
  // update that AddRow asks for.
  NameBox->SetColourCodes(player.colour_codes);
  NameBox->AddRow(player.name);
  // SaveDescription writes under this name, so the text goes back to where the next line reads it
  // from.
  player_name_ = player.name;
  ShowDescription(*Memo1, Local(ReadPlayerDescription(paths_.player_description_dir, player_name_)));
  // Putting the text into Memo1 can fire textChanged, and Memo1Change then enables the button.
  // Disabling it has to come afterwards, or an untouched description would count as unsaved.
  Button3->setEnabled(false);

  SetLabel(L_Class, PlayerClassText(player.skill), QColor(0, 255, 255));
  SetLabel(L_Score, PlayerScoreText(player.score), QColor(255, 0, 0));
  const TeamText team = PlayerTeamText(player, game_type_text_);
  SetLabel(L_Team, team.text, ToQColor(team.colour));

  // The archive reads let pending events run: whoever closes the owner
  // meanwhile destroys this dialog, and the fill must then stop.
  const QPointer<TPlayerDescription> alive(this);
  // pak0 first, then the game's other archives as the engine searches them
  // (OpenArena keeps its models in other archives).
  AssetLoader& assets = assets_;
  const std::vector<std::string> archives =
      ArchivesToTry({paths_.pak0_path}, {paths_.home_base_dir, paths_.baseq3_dir});
  const ModelMembers members = PlayerModelMembers(player.model);
  // An icon that cannot be decoded counts as none; without one, our own
  // player picture shows (the models of a mod server are in no archive here).
  QImage icon = DefaultPlayerIcon();
  // The first archive that yields the icon wins. A runtime_error only moves the search on to the
  // next archive; any other exception ends the fill and reaches OpenAt.
  for (const std::string& archive : archives) {
    Picture picture;
    bool loaded = false;
    try {
      loaded = assets.LoadArchivePicture(archive, members.icon, picture, {kIconRoom, kIconRoom});
    } catch (const std::runtime_error&) {
    }
    // Tested after a failed read as well, because events may have run before the error was thrown.
    if (!alive) return;
    if (loaded) {
      icon = ToQImage(picture);
      break;
    }
  }
  SetIcon(icon);
  for (const std::string& archive : archives) {
    // Ends at the first archive that plays the taunt. A taunt found in none of them is no error:
    // the dialog just opens in silence.
    if (assets.PlayArchiveSound(archive, members.taunt) || !alive) return;
  }
}

// The control takes the icon's size, and its frame stays 4 pixels around it.
// The layout has room for 64 x 64: a larger icon (some games' models have
// 128 x 128 ones) is scaled down to fit rather than drawn over the texts.
void TPlayerDescription::SetIcon(const QImage& picture) {
  // A 128 x 64 icon becomes 64 x 32 and its frame 72 x 40. Smaller icons are not enlarged: 32 x 32
  // gets a 40 x 40 frame.
  if (picture.width() > kIconRoom || picture.height() > kIconRoom)
    Image1->SetPicTo(picture.scaled(kIconRoom, kIconRoom, Qt::KeepAspectRatio, Qt::SmoothTransformation));
  else
    Image1->SetPicTo(picture);
  icon_frame_->resize(Image1->size() + QSize(8, 8));
}

void TPlayerDescription::OpenAt(int row_index, QPoint pointer) {
  // opening_ covers the fill, when the window is not yet visible but events may already run;
  // isVisible covers the time it is open.
  if (opening_ || isVisible()) return;
  const QScreen* screen = QGuiApplication::screenAt(pointer);
  // screenAt gives null for a point that lies on no screen.
  if (screen == nullptr) screen = this->screen();
  move(PlayerDescriptionPosition(pointer, size(), screen->availableGeometry()));

  const QPointer<TPlayerDescription> alive(this);
  opening_ = true;
  try {
    FillFromPlayer(row_index);
  } catch (...) {
    // Without this an unshown dialog would stay alive until its parent goes. If an event has
    // already destroyed it, alive is null and a second delete is avoided; the rethrow touches no
    // member.
    if (alive) delete this;
    throw;
  }
  if (!alive) return;
  opening_ = false;
  // BuildControls asked the fade to process messages, so the dialog may be gone when this returns.
  Image1->StartFade();
  if (!alive) return;
  // This must stay the last statement: with WA_DeleteOnClose set, exec deletes the dialog before
  // it returns.
  exec();
}

void TPlayerDescription::Memo1Change() { Button3->setEnabled(true); }

void TPlayerDescription::Button1Click() {
  // An unchanged text is not written. If saving throws, accept is not reached and the dialog stays
  // open with the edits.
  if (Button3->isEnabled()) SaveDescription();
  accept();
}

// "&Apply" is disabled only once the text is saved: after a failure the text
// is still unsaved, and "&OK" tries again rather than closing.
void TPlayerDescription::Button3Click() {
  SaveDescription();
  Button3->setEnabled(false);
}

void TPlayerDescription::SaveDescription() {
  WritePlayerDescription(paths_.player_description_dir, player_name_, Local(Memo1->toPlainText()));
}

void TPlayerDescription::done(int result) {
  assets_.StopPlayback();
  QDialog::done(result);
}

void TPlayerDescription::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // false draws the bevel raised. Only the outer 3 pixels remain visible, as the panel from
  // BuildControls covers the rest.
  qDrawShadePanel(&painter, rect(), palette(), false, kBorder, &palette().brush(QPalette::Button));
}

QPoint PlayerDescriptionPosition(QPoint pointer, QSize size, const QRect& screen) {
  int x = pointer.x() + 20;
  // For a 338 x 277 dialog and a click at (100, 500) this gives x 120 and y 203.
  int y = pointer.y() - size.height() - 20;
  // On a screen 1920 wide from 0, a click at x 1900 gives 1920, which is cut to 1582. The max
  // comes last, so a window larger than the screen keeps its left and top edges in view.
  x = std::max(std::min(x, screen.right() + 1 - size.width()), screen.left());
  y = std::max(std::min(y, screen.bottom() + 1 - size.height()), screen.top());
  return {x, y};
}

void ConnectPlayerDescription(TPropForm& form, PropertiesHost& host) {
  // The guarded pointer turns null by itself when the dialog is destroyed, so the next press
  // builds a new one from the form's current roster.
  auto held = std::make_shared<QPointer<TPlayerDescription>>();
  // With the form as context the connection ends with the form. The host is captured by reference
  // and has to outlive it.
  QObject::connect(&form, &TPropForm::PlayerDescriptionRequested, &form,
                   [&form, &host, held](int row_index, QPoint pointer) {
                     if (!*held) {
                       // Found by the object name from TPropForm's settings table; if that name
                       // changed, the dialog would get an empty game type.
                       const auto* game_type = form.findChild<QLabel*>(QStringLiteral("L_Gametype"));
                       *held = new TPlayerDescription(form.Players().players,
                                                      game_type ? Local(game_type->text()) : std::string(),
                                                      host.Paths(), host.Assets(), &form);
                     }
                     (*held)->OpenAt(row_index, pointer);
                   });
}

}  // namespace kv
