#include "app/TForm1.h"

#include <algorithm>

#include <QFile>
#include <QGuiApplication>
#include <QResizeEvent>
#include <QScreen>

#include "app/IndexFeed.h"
#include "library/DemoIndex.h"
#include "views/LocalText.h"
#include "views/PropertiesBusy.h"
#include "views/TFindDemos.h"
#include "core/AboutText.h"
#include "core/DemoListing.h"
#include "core/GameInstall.h"
#include "core/SettingsFile.h"

namespace kv {
namespace {

constexpr int kStatusBarHeight = 16;

QLabel* MakePanel(QWidget* parent) {
  auto* panel = new QLabel(parent);
  panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  panel->setLineWidth(1);
  panel->setContentsMargins(2, 0, 2, 0);
  QFont font = panel->font();
  font.setPixelSize(11);
  panel->setFont(font);
  return panel;
}

}  // namespace

TForm1::TForm1(WindowServices services, QWidget* parent)
    : QMainWindow(parent),
      services_(std::move(services)),
      assets_(settings_, *services_.audio),
      demo_model_(new DemoListModel(ListKind::DemoList, this)),
      play_model_(new DemoListModel(ListKind::PlayList, this)) {
  auto* client = new QWidget(this);
  setCentralWidget(client);
  ListView1 = new DemoListView(demo_model_, client);
  ListView1->setObjectName("ListView1");
  ListView2 = new DemoListView(play_model_, client);
  ListView2->setObjectName("ListView2");
  StatusBar1 = new QWidget(client);
  StatusBar1->setObjectName("StatusBar1");
  panels_[0] = MakePanel(StatusBar1);
  panels_[1] = MakePanel(StatusBar1);
  index_status_ = new QLabel(panels_[0]);
  index_status_->setObjectName("IndexStatus");
  index_status_->setFont(panels_[0]->font());
  index_status_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  ConnectList(ListView1);
  ConnectList(ListView2);
  connect(this, &TForm1::PropertiesRequested, this, &TForm1::ShowProperties);
  connect(this, &TForm1::PropertiesCloseRequested, this, &TForm1::CloseProperties);
  BuildMainMenu();
  BuildPopupMenu2();
  BuildPopupMenu3();
  FormCreate();
}

TForm1::~TForm1() { FormDestroy(); }

void TForm1::FormCreate() {
  CreateProgramFolders(services_.program_folders);
  const std::string settings_file = SettingsFilePath(services_.program_folders.settings_dir);
  const ProfileFile stored = ProfileFile::Load(settings_file);
  settings_ = ReadSettings(stored, kDesignedBounds);
  PlaceWindow();

  game_found_ = FindGame(HasStoredDemoDir(stored));
  setWindowTitle(Local(MainWindowCaption(settings_.demos_dir)));
  paths_ = DeriveGamePaths(services_.program_folders, InstallFromSettings(settings_));
  FillGameMenu();
  CreateDescriptionDirs(paths_);

  properties_busy = false;
  FormResize();
  InstallPrivateFont();

  ApplyHints();
  Item("Loopdemos1")->setChecked(settings_.loop_demos);
  Item("Timedemo1")->setChecked(settings_.time_demos);
  Item("nohints1")->setChecked(settings_.no_hints);
  Item("PlaySounds1")->setChecked(settings_.play_sounds);
  Item("PlayMusics1")->setChecked(settings_.play_musics);

  commands_ = std::make_unique<PlayListCommands>(
      settings_, demo_model_->Storage(), play_model_->Storage(), *services_.files,
      *services_.messages, *services_.processes);
  commands_->CaptureTimedRuns(paths_.data_dir);
  ApplyColumnSettings();
  connect(ListView1, &DemoListView::ColumnsChosen, this, &TForm1::KeepColumnSettings);
  connect(ListView1, &DemoListView::SortChosen, this, &TForm1::KeepColumnSettings);
  RefreshDemoList();
  ResumeTimedRun();
}

void TForm1::FormDestroy() {
  StopIndexing();
  if (font_) font_->Remove();
  try {
    SaveSettings(SettingsFilePath(services_.program_folders.settings_dir), settings_, StoredBounds());
  } catch (const std::exception& error) {
    services_.messages->Show(MessageKind::Error, error.what());
  }
}

// The geometry saved at exit: the stored one when the window never showed
// (its placement is no choice of the user's), else the normal (restored)
// bounds, so a maximised window comes back at its normal size rather than as
// the screen plus its frame. The position is the frame's top left corner.
WindowBounds TForm1::StoredBounds() const {
  if (!shown_) return {settings_.left, settings_.top, settings_.width, settings_.height};
  const QRect normal = normalGeometry();
  const QPoint frame = geometry().topLeft() - frameGeometry().topLeft();
  return {normal.left() - frame.x(), normal.top() - frame.y(), normal.width(), normal.height()};
}

void TForm1::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  shown_ = true;
}

// The window takes the stored size, cut to the available area of its screen
// (the screen less panels and docks), and is centred on the whole desktop,
// then moved into that area, so that it opens whole on the screen whatever
// size was stored or whatever the display scale. The stored position is not used.
void TForm1::PlaceWindow() {
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) {
    resize(settings_.width, settings_.height);
    return;
  }
  const QRect area = screen->availableGeometry();
  const QSize size(std::min(settings_.width, area.width()),
                   std::min(settings_.height, area.height()));
  resize(size);
  const QRect desktop = screen->virtualGeometry();
  const int left = desktop.left() + (desktop.width() - size.width()) / 2;
  const int top = desktop.top() + (desktop.height() - size.height()) / 2;
  move(std::clamp(left, area.left(), area.right() + 1 - size.width()),
       std::clamp(top, area.top(), area.bottom() + 1 - size.height()));
}

// The font ships beside the read-me; without it the windows show a substitute.
void TForm1::InstallPrivateFont() {
  QFile shipped(Local(FontFilePath(paths_.resource_dir)));
  if (!shipped.open(QIODevice::ReadOnly)) return;
  const QByteArray bytes = shipped.readAll();
  if (bytes.isEmpty()) return;
  font_ = std::make_unique<PrivateFont>(*services_.fonts);
  font_->Install(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

void TForm1::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  FormResize();
}

// Each list takes half the client width, rounded down: the demo list at the
// left edge, the play list at the right edge, so an odd width leaves one
// empty pixel column between them. The status panels follow the lists.
void TForm1::FormResize() {
  QWidget* client = centralWidget();
  const int width = client->width();
  const int half = width / 2;
  const int lists_height = std::max(0, client->height() - kStatusBarHeight);
  ListView1->setGeometry(0, 0, half, lists_height);
  ListView2->setGeometry(width - half, 0, half, lists_height);
  StatusBar1->setGeometry(0, lists_height, width, kStatusBarHeight);
  panels_[0]->setGeometry(0, 0, half, kStatusBarHeight);
  panels_[1]->setGeometry(width - half, 0, half, kStatusBarHeight);
  // The library's note takes the right part of the demo list's panel, after
  // the selection text.
  const int note_left = std::min(half / 2, 180);
  index_status_->setGeometry(note_left, 0, std::max(0, half - note_left - 4), kStatusBarHeight - 2);
}

QString TForm1::StatusText(int panel) const { return panels_[panel == 0 ? 0 : 1]->text(); }

void TForm1::RefreshDemoList() {
  BeginRelist();
  EndRelist();
}

// An open properties dialog closes while the lists still show their rows;
// then the play list is emptied and the demo list read afresh, with the
// facts the library holds of its demos. The models
// are told once, by EndRelist, so callers can change the new lists further.
void TForm1::BeginRelist() {
  emit PropertiesCloseRequested();
  StopIndexing();
  demo_model_->BeginEdit();
  play_model_->BeginEdit();
  play_model_->Storage().clear();
  LoadListing();
  const PlayTarget target = PlayTargetOf(settings_);
  demo_model_->SetPlayTarget(target);
  play_model_->SetPlayTarget(target);
}

// The models' resets clear the selections and set both status texts to 0.
// The library then indexes the listed demos in the background.
void TForm1::EndRelist() {
  play_model_->EndEdit();
  demo_model_->EndEdit();
  StartIndexing();
}

void TForm1::SetAutoDrag(bool on) {
  ListView1->SetAutoDrag(on);
  ListView2->SetAutoDrag(on);
}

}  // namespace kv
