/*
 * Lays out the demo properties window at fixed pixel positions and puts texts into its value
 * labels. The constructor adds three empty pages, hands each to its builder, then makes the
 * buttons, hooks up input and shows the window. AddValue gives a value label an object name, and
 * SetValue and ShowDemoFileName look the label up by it, so those strings tie the layout to the
 * filling. An edit in Memo1 enables Button3, which starts disabled.
 */
#include "views/TPropForm.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>

#include "core/DemoNames.h"
#include "views/LocalText.h"
#include "views/Pictures.h"
#include "views/SansFont.h"

namespace kv {
namespace {

// A panel with a lowered bevel of the given width; its child fills the inside.
QFrame* LoweredPanel(QWidget* parent, QRect geometry, int bevel) {
  auto* panel = new QFrame(parent);
  panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  // The line width also decides contentsRect, so it has to be set before FillInside measures the
  // panel.
  panel->setLineWidth(bevel);
  panel->setGeometry(geometry);
  return panel;
}

// Measures the panel once and does not follow a later resize. A 153 x 128 panel with a bevel of 2
// gives its child 149 x 124.
void FillInside(QWidget* child, QFrame* panel) { child->setGeometry(panel->contentsRect()); }

void MakeBlack(QWidget* page) {
  // A plain child widget does not paint its own background, so without this the black Window
  // colour would not show.
  page->setAutoFillBackground(true);
  QPalette colours = page->palette();
  colours.setColor(QPalette::Window, Qt::black);
  colours.setColor(QPalette::WindowText, Qt::white);
  page->setPalette(colours);
}

// One line of the server page. The name becomes the value label's object name, and the order of
// the table is the order on the page.
struct ServerRow {
  const char* caption;
  const char* name;
};
constexpr ServerRow kServerRows[] = {
    {"Hostname:", "L_sv_hostname"},
    {"Server ID:", "L_sv_serverid"},
    {"Network Protocol:", "L_protocol"},
    {"Pure Server:", "L_sv_pure"},
    {"Cheats enabled:", "L_sv_cheats"},
    {"Flood Protect:", "L_sv_floodProtect"},
    {"Passwd needed:", "L_g_needpass"},
    {"Private Clients:", "L_sv_privateClients"},
    {"Max Game Clients:", "L_g_MaxGameClients"},
    {"Max Clients:", "L_sv_maxclients"},
    {"Max Rate:", "L_sv_maxRate"},
    {"Max Ping:", "L_sv_maxPing"},
    {"Min Ping:", "L_sv_minPing"},
};

}  // namespace

TPropForm::TPropForm(PropertiesHost& host, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), host_(host) {
  setObjectName("PropForm");
  setAttribute(Qt::WA_DeleteOnClose);
  setFont(SansFont(10, false));
  setFixedSize(kClientWidth, kClientHeight);

  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName("PageControl1");
  // The tabs take the upper 369 of 405 pixels and leave a strip of 36 for the buttons.
  PageControl1->setGeometry(0, 0, kClientWidth, 369);
  PageControl1->tabBar()->setFont(SansFont(11, false));
  auto* general = new QWidget;
  auto* server = new QWidget;
  auto* user = new QWidget;
  // The order of these calls fixes the page indexes; the handler of currentChanged below counts on
  // the user page being 2.
  PageControl1->addTab(general, "General");
  PageControl1->addTab(server, "Server Detail");
  PageControl1->addTab(user, "User");
  BuildGeneralPage(general);
  BuildServerPage(server);
  BuildUserPage(user);
  BuildButtons();
  // Connected after the pages are built, so Memo1 exists by the time a page change is handled.
  connect(PageControl1, &QTabWidget::currentChanged, this, [this](int page) {
    if (page == 2) Memo1->setFocus();  // TabSheet3Show
  });

  // The dialog sees key presses before its controls: Escape closes it
  // whichever control has the focus.
  qApp->installEventFilter(this);

  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect desktop = screen->availableGeometry();
    // Half the client size is taken off the centre. A desktop of 1920 x 1080 at the origin has its
    // centre at (959, 539), which puts the window at (755, 337).
    move(desktop.center() - QPoint(kClientWidth / 2, kClientHeight / 2));
  }
  // Shown last, because a child added to a parent that is already visible stays hidden until it is
  // shown itself.
  show();
}

QLabel* TPropForm::AddValue(QWidget* page, const char* caption, const char* name,
                            QPoint caption_at, QPoint value_at, int value_width, bool white) {
  auto* label = new QLabel(caption, page);
  // The caption's name is the value's with another prefix: skipping two characters turns L_Size
  // into LD_Size. A name must therefore start with "L_".
  label->setObjectName(QString("LD_") + (name + 2));
  label->setFont(SansFont(11, true));
  label->move(caption_at);
  label->adjustSize();
  auto* value = new QLabel(page);
  value->setObjectName(name);
  value->setFont(SansFont(white ? 11 : 10, false));
  // The caption has its final height only after adjustSize. The value takes that height and the
  // given width, and a longer text is cut at the edge.
  value->setGeometry(value_at.x(), value_at.y(), value_width, label->height());
  // With QLabel's automatic format, a value that looks like HTML would be rendered as markup
  // instead of shown as it is.
  value->setTextFormat(Qt::PlainText);
  // For pages blackened by MakeBlack: the caption gets the same palette as the value, so both are
  // readable there.
  if (white) {
    QPalette colours = value->palette();
    colours.setColor(QPalette::WindowText, Qt::white);
    value->setPalette(colours);
    label->setPalette(colours);
  }
  return value;
}

void TPropForm::BuildGeneralPage(QWidget* page) {
  QFrame* shot_panel = LoweredPanel(page, {8, 7, kLevelShotFrameWidth, 128}, 2);
  Image1 = new CrossFadeImage(shot_panel);
  Image1->setObjectName("Image1");
  Image1->SetBlendRate(250);
  Image1->SetColorTo(Qt::black);
  Image1->SetStretchToFit(true);
  Image1->SetProcessMsgs(false);
  FillInside(Image1, shot_panel);

  L_RealMapName = new FadingLabel(page);
  L_RealMapName->setObjectName("L_RealMapName");
  // Has to come before setGeometry, which measures this font for the label's height.
  L_RealMapName->setFont(SansFont(11, true));
  L_RealMapName->setTextFormat(Qt::PlainText);
  // As tall as the font's line, so that descenders ("Foundry") are not cut.
  L_RealMapName->setGeometry(8, 139, kLevelShotFrameWidth,
                             QFontMetrics(L_RealMapName->font()).height());
  L_RealMapName->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  L_RealMapName->SetFadeSpeed(2);
  L_RealMapName->SetBetweenColors(64);
  L_RealMapName->SetFadeAlltheTime(true);
  L_RealMapName->SetShowing(false);
  L_RealMapName->SetFade(true);

  auto* rule = new QFrame(page);
  rule->setFrameStyle(QFrame::HLine | QFrame::Sunken);
  rule->setGeometry(7, 161, 384, 2);

  const struct {
    const char* caption;
    const char* name;
    int y;
  } file_facts[] = {{"Name:", "L_Name", 13},     {"Size:", "L_Size", 39},
                    {"Length:", "L_Length", 65}, {"Recorded:", "L_Time", 94},
                    {"Map:", "L_mapname", 120}};
  // The level shot ends at x 161, so the captions start at 182, and the values run from 248 to
  // 393.
  for (const auto& fact : file_facts)
    AddValue(page, fact.caption, fact.name, {182, fact.y}, {248, fact.y}, 145);

  const struct {
    const char* caption;
    const char* name;
    int y;
    int width;
  } settings[] = {{"Version:", "L_Version", 168, 310},    {"Gametype:", "L_Gametype", 192, 170},
                  {"Gamename:", "L_Gamename", 216, 100},  {"Map Music:", "L_MapMusic", 240, 100},
                  {"Timelimit:", "L_Timelimit", 264, 100}, {"Fraglimit:", "L_Fraglimit", 288, 100},
                  {"Capturelimit:", "L_Capturelimit", 312, 100}};
  // The widths keep clear of the player list: values 100 wide end at x 188, before the list at
  // 192. The game type ends at 258, short of the "Players" heading at 264, and the version above
  // both may run to 398.
  for (const auto& setting : settings)
    AddValue(page, setting.caption, setting.name, {8, setting.y}, {88, setting.y}, setting.width);

  auto* players = new QLabel("Players", page);
  players->setFont(SansFont(11, true));
  players->move(264, 192);
  QFrame* list_panel = LoweredPanel(page, {192, 208, 205, 130}, 3);
  ListBox1 = new PlayerListBox(list_panel);
  ListBox1->setObjectName("ListBox1");
  FillInside(ListBox1, list_panel);
  connect(ListBox1, &PlayerListBox::RowPressed, this, &TPropForm::ListBox1MouseDown);
}

void TPropForm::BuildServerPage(QWidget* page) {
  MakeBlack(page);
  // Created before the labels, so it lies below them: siblings made later are stacked on top, and
  // the values from x 128 to 400 cross its area.
  Decoration = new AnimatedPicture(page);
  Decoration->setObjectName("Decoration");
  Decoration->setGeometry(200, 90, 150, 160);
  Decoration->SetFrames(DecorationStrip(), kDecorationFrameWidth);
  int y = 16;
  for (const ServerRow& row : kServerRows) {
    // The width comes to 408 - 8 - 128 = 272. Thirteen rows, 24 pixels apart, run from y 16 to y
    // 304, so a further row needs room below that.
    AddValue(page, row.caption, row.name, {16, y}, {128, y}, kClientWidth - 8 - 128, true);
    y += 24;
  }
}

void TPropForm::BuildUserPage(QWidget* page) {
  MakeBlack(page);
  QFrame* panel = LoweredPanel(page, {8, 48, 385, 279}, 4);
  Memo1 = new QPlainTextEdit(panel);
  Memo1->setObjectName("Memo1");
  FillInside(Memo1, panel);
  Memo1->setFrameShape(QFrame::NoFrame);
  Memo1->setFont(SansFont(13, true));
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  QPalette colours = Memo1->palette();
  colours.setColor(QPalette::Base, Qt::black);
  colours.setColor(QPalette::Text, Qt::yellow);
  // The same yellow as the text but partly transparent, so a placeholder looks fainter than a real
  // description.
  colours.setColor(QPalette::PlaceholderText, QColor(255, 255, 0, 160));
  Memo1->setPalette(colours);
  // Button3 is still null here, as BuildButtons runs after this page is built. The lambda reads it
  // only when the text changes, so nothing may change the text before then.
  connect(Memo1, &QPlainTextEdit::textChanged, this, [this] { Button3->setEnabled(true); });
}

void TPropForm::BuildButtons() {
  Button4 = new QPushButton("To Play List", this);
  Button4->setObjectName("Button4");
  Button4->setGeometry(8, 375, 81, 26);
  Button4->setFont(SansFont(11, true));
  Button1 = new QPushButton("&OK", this);
  Button1->setObjectName("Button1");
  Button1->setGeometry(188, 383, 61, 20);
  Button2 = new QPushButton("&Cancel", this);
  Button2->setObjectName("Button2");
  Button2->setGeometry(266, 383, 61, 20);
  Button3 = new QPushButton("&Apply", this);
  Button3->setObjectName("Button3");
  Button3->setGeometry(344, 383, 61, 20);
  Button3->setEnabled(false);
  // Without auto-default, Enter does not press a button merely because it has the focus.
  for (QPushButton* button : {Button1, Button2, Button3, Button4}) button->setAutoDefault(false);
  connect(Button1, &QPushButton::clicked, this, &TPropForm::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TPropForm::Button2Click);
  connect(Button3, &QPushButton::clicked, this, &TPropForm::Button3Click);
  connect(Button4, &QPushButton::clicked, this, &TPropForm::Button4Click);
}

void TPropForm::ShowDemoFileName(const std::string& demo_name) {
  auto* label = findChild<QLabel*>("L_Name");
  const QString name = Local(DemoFileName(demo_name));
  // elidedText returns the name unchanged when it fits the 145-pixel label. Comparing the two
  // strings below therefore tells whether it was cut, and a name that fits also clears the tooltip
  // left by an earlier demo.
  const QString shown =
      label->fontMetrics().elidedText(name, Qt::ElideRight, label->contentsRect().width());
  label->setText(shown);
  label->setToolTip(shown == name ? QString() : name);
}

void TPropForm::SetValue(const char* name, const std::string& text) {
  // A name that matches no label is skipped without a sign, so a misspelt one shows up only as an
  // empty value on the page.
  if (auto* label = findChild<QLabel*>(name)) label->setText(QString::fromLocal8Bit(text));
}

}  // namespace kv
