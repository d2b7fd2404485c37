// The fill of the properties dialog and its events.

#include <QCloseEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <stdexcept>

#include "analysis/DemoScan.h"
#include "analysis/InfoText.h"
#include "analysis/LevelShotSearch.h"
#include "analysis/PropertiesText.h"
#include "analysis/ProtocolScan.h"
#include "views/LocalText.h"
#include "views/PictureImage.h"
#include "core/GameArchives.h"
#include "core/DemoListing.h"
#include "core/DemoNames.h"
#include "core/DescriptionFile.h"
#include "views/DescriptionText.h"
#include "views/Pictures.h"
#include "views/PropertiesBusy.h"
#include "views/TPicForm.h"
#include "views/TPropForm.h"

namespace kv {
namespace {

bool OpensViewer(QSize stored) {
  return stored.width() > TPropForm::kViewerThreshold && stored.height() > TPropForm::kViewerThreshold;
}

// Description files are any bytes: NUL characters, which the editor cannot
// hold, are shown as the replacement character.
QString DescriptionText(const std::string& bytes) {
  QString text = QString::fromLocal8Bit(bytes);
  text.replace(QChar(0), QChar(0xFFFD));
  return text;
}

// properties_busy and the dialog's own mark, set for the whole fill and
// cleared however it ends.
class FillMark {
 public:
  explicit FillMark(bool& filling) : filling_(filling) { filling_ = properties_busy = true; }
  ~FillMark() { filling_ = properties_busy = false; }
  FillMark(const FillMark&) = delete;
  FillMark& operator=(const FillMark&) = delete;

 private:
  bool& filling_;
};

}  // namespace

void TPropForm::FillProperties(ListKind list) {
  if (filling_ || closing_) return;
  std::optional<DemoEntry> entry = host_.FirstSelectedEntry(list);
  if (!entry) return;
  {
    const FillMark mark(filling_);
    const Settings& settings = host_.CurrentSettings();
    const GamePaths& paths = host_.Paths();
    entry_ = std::move(entry);
    const std::string& name = entry_->demo_name;
    QString caption = "Properties of " + Local(name);
    Button4->setEnabled(true);
    Button4->setText(list == ListKind::DemoList ? "--> Play List" : "Demo List <--");

    info_ = ScanDemo(DemoFilePath(settings.demos_dir, name));
    // A demo that cannot be read shows empty values; the caption says why.
    if (!info_.readable) caption += " (the demo file cannot be read)";
    setWindowTitle(caption);
    const std::string music = MusicMemberName(info_.music);

    ShowDemoFileName(name);
    // The later formats tell their recorded length exactly; ".dm3" only by estimate.
    SetValue("L_Length", info_.length_ms ? RecordedLengthText(info_) : ShownLength(*entry_));
    SetValue("L_Time", info_.recorded_text);
    SetValue("L_Size", info_.size_text);
    FitRealMapName(info_.real_map_name);
    SetValue("L_mapname", entry_->map_name + ".bsp");
    SetValue("L_Version", ServerInfoValue(info_, "version"));
    SetValue("L_Gametype", GameTypeText(ModGameName(info_.server_info),
                                        ServerInfoValue(info_, "g_gametype"), IsQuakeLiveDemo(info_)));
    SetValue("L_Gamename", GameNameText(info_));
    SetValue("L_MapMusic", MusicLabelText(music));
    SetValue("L_Timelimit", LimitText(ServerInfoValue(info_, "timelimit")));
    SetValue("L_Fraglimit", LimitText(ServerInfoValue(info_, "fraglimit")));
    SetValue("L_Capturelimit", LimitText(ServerInfoValue(info_, "capturelimit")));
    SetValue("L_sv_hostname", ServerInfoValue(info_, "sv_hostname"));
    SetValue("L_sv_serverid", ServerInfoValue(info_, "sv_serverid"));
    SetValue("L_protocol", ServerInfoValue(info_, "protocol"));
    SetValue("L_sv_pure", YesNoText(ServerInfoValue(info_, "sv_pure")));
    SetValue("L_sv_cheats", YesNoText(ServerInfoValue(info_, "sv_cheats")));
    SetValue("L_sv_floodProtect", YesNoText(ServerInfoValue(info_, "sv_floodProtect")));
    SetValue("L_g_needpass", YesNoText(ServerInfoValue(info_, "g_needpass")));
    SetValue("L_sv_privateClients", YesNoText(ServerInfoValue(info_, "sv_privateClients")));
    SetValue("L_g_MaxGameClients", LimitText(ServerInfoValue(info_, "g_maxGameClients")));
    SetValue("L_sv_maxclients", LimitText(ServerInfoValue(info_, "sv_maxclients")));
    SetValue("L_sv_maxRate", LimitText(ServerInfoValue(info_, "sv_maxRate")));
    SetValue("L_sv_maxPing", LimitText(ServerInfoValue(info_, "sv_maxPing")));
    SetValue("L_sv_minPing", LimitText(ServerInfoValue(info_, "sv_minPing")));

    roster_ = BuildRoster(info_);
    ListBox1->SetRows(roster_.rows);
    LoadLevelShot();
    host_.Assets().PlayArchiveMusic(paths.pak0_path, music);
    LoadDescription();
    Button3->setEnabled(false);
  }
  if (close_after_fill_) close();
}

void TPropForm::DemoRenamed(const std::string& old_name, const std::string& new_name) {
  if (!entry_ || entry_->demo_name != old_name) return;
  entry_->demo_name = new_name;
  setWindowTitle(windowTitle().replace("Properties of " + Local(old_name), "Properties of " + Local(new_name)));
  ShowDemoFileName(new_name);
  if (!description_path_.empty())
    description_path_ = DescriptionFilePath(host_.Paths().map_description_dir, new_name);
}

// A long name wider than the level shot runs left-aligned across the page;
// a shorter one is centred under the level shot.
void TPropForm::FitRealMapName(const std::string& real_map_name) {
  const QString text = Local(real_map_name);
  const bool wide = QFontMetrics(L_RealMapName->font()).horizontalAdvance(text) > kLevelShotFrameWidth;
  const int page_width = L_RealMapName->parentWidget()->width();
  L_RealMapName->setAlignment((wide ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignTop);
  L_RealMapName->resize(wide ? page_width - L_RealMapName->x() : kLevelShotFrameWidth,
                        L_RealMapName->height());
  L_RealMapName->setText(text);
}

// The first archive that yields the level shot wins: the map's usual
// archives, then the game's others as the engine searches them (maps of
// OpenArena and map packs that the demo does not name). A picture that cannot
// be decoded counts as none. Without one, the built-in picture shows. The shot
// is decoded only as large as the frame needs; the viewer decodes it again.
void TPropForm::LoadLevelShot() {
  level_shot_archive_.clear();
  // Quake Live's maps have no level shots in the game's archives.
  if (IsQuakeLiveDemo(info_)) {
    ShowLevelShot(QImage());
    return;
  }
  const std::string& map_name = entry_->map_name;
  const std::string member = LevelShotMember(map_name);
  const GamePaths& paths = host_.Paths();
  QImage shot;
  for (const std::string& archive :
       ArchivesToTry(LevelShotArchives(map_name, info_, host_.CurrentSettings().q3a_dir, paths.pak0_path,
                                       host_.CurrentSettings().base_folder),
                     {paths.home_base_dir, paths.baseq3_dir})) {
    Picture picture;
    try {
      if (!host_.Assets().LoadArchivePicture(archive, member, picture, {Image1->width(), Image1->height()}))
        continue;
    } catch (const std::runtime_error&) {
      continue;
    }
    shot = ToQImage(picture);
    level_shot_size_ = QSize(picture.stored_width, picture.stored_height);
    level_shot_archive_ = archive;
    break;
  }
  ShowLevelShot(shot);
}

// Shows `shot` in the frame, or the built-in picture when there is none.
void TPropForm::ShowLevelShot(QImage shot) {
  if (shot.isNull()) {
    shot = DefaultLevelShot();
    level_shot_size_ = shot.size();
  }
  Image1->SetPicTo(shot);
  Image1->setCursor(OpensViewer(level_shot_size_) ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

// The level shot as large as the viewer shows it on this dialog's screen.
// The frame's picture stands in when the archive no longer yields it.
QImage TPropForm::ViewerPicture() {
  const QSize shown = TPicForm::ShownSize(level_shot_size_, TPicForm::ScreenOf(this));
  Picture picture;
  try {
    if (!level_shot_archive_.empty() &&
        host_.Assets().LoadArchivePicture(level_shot_archive_, LevelShotMember(entry_->map_name), picture,
                                          {shown.width(), shown.height()}))
      return ToQImage(picture);
  } catch (const std::runtime_error&) {
  }
  return Image1->PicTo();
}

// A description that cannot be read is left alone: the editor shows why and
// takes no text, so nothing can be written over the file. One with a line too
// long to edit is shown read-only and is not written either.
void TPropForm::LoadDescription() {
  description_path_ = DescriptionFilePath(host_.Paths().map_description_dir, entry_->demo_name);
  Memo1->setReadOnly(false);
  Memo1->setPlaceholderText({});
  try {
    const std::optional<std::string> text = ReadDescription(description_path_);
    if (!ShowDescription(*Memo1, text ? DescriptionText(*text) : QString())) description_path_.clear();
  } catch (const std::runtime_error& error) {
    description_path_.clear();
    Memo1->setPlainText({});
    Memo1->setReadOnly(true);
    Memo1->setPlaceholderText(Local(std::string(error.what())));
  }
}

// False, with the error shown, when the file could not be written.
bool TPropForm::WriteDescriptionFile() {
  if (description_path_.empty()) return false;
  try {
    WriteDescription(description_path_, Local(Memo1->toPlainText()));
    return true;
  } catch (const std::runtime_error& error) {
    host_.Messages().Show(MessageKind::Error, error.what());
    return false;
  }
}

void TPropForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  host_.SetAutoDrag(false);
}

// A close during a fill waits for its end; otherwise the dialog goes.
void TPropForm::closeEvent(QCloseEvent* event) {
  if (filling_) {
    close_after_fill_ = true;
    closing_ = true;
    event->ignore();
    return;
  }
  event->accept();
  if (closed_) return;
  closed_ = closing_ = true;
  host_.SetAutoDrag(true);
  host_.Assets().StopPlayback();
  host_.PropertiesClosed();
}

bool TPropForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
      static_cast<QWidget*>(watched)->window() == this &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    close();
    return true;
  }
  if (watched == Image1 && event->type() == QEvent::MouseButtonRelease) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() == Qt::LeftButton && Image1->rect().contains(mouse->position().toPoint()))
      Image1Click();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

// OK writes an applied-to-be description first; when that fails the dialog
// stays open, so the text is not lost.
void TPropForm::Button1Click() {
  if (filling_) {
    close();
    return;
  }
  if (Button3->isEnabled() && !WriteDescriptionFile()) return;
  close();
}

void TPropForm::Button2Click() { close(); }

// A failed write leaves "&Apply" enabled: the text is still unsaved.
void TPropForm::Button3Click() {
  if (filling_) return;
  Button3->setEnabled(false);
  if (!WriteDescriptionFile()) Button3->setEnabled(true);
}

void TPropForm::Button4Click() {
  if (filling_ || !entry_) return;
  const ListKind from = Button4->text() == "--> Play List" ? ListKind::DemoList : ListKind::PlayList;
  host_.MoveToOtherList(from, entry_->demo_name);
  Button4->setEnabled(false);
}

// The reading of the viewer's picture lets events through like a fill, and
// is guarded like one: a close asked for meanwhile comes after it, and no
// viewer opens then.
void TPropForm::Image1Click() {
  if (filling_ || closing_ || !entry_ || !OpensViewer(level_shot_size_)) return;
  QImage picture;
  {
    const FillMark mark(filling_);
    picture = ViewerPicture();
  }
  if (close_after_fill_) {
    close();
    return;
  }
  auto* viewer = new TPicForm(picture, this);
  viewer->exec();
}

void TPropForm::ListBox1MouseDown(int row, QPoint pointer) {
  if (properties_busy) return;
  OpenPlayerDescription(row, pointer);
}

// The request is announced; the main window connects it to the player
// description dialog (ConnectPlayerDescription), which opens over this one.
void TPropForm::OpenPlayerDescription(int row_index, QPoint pointer) {
  emit PlayerDescriptionRequested(row_index, pointer);
}

}  // namespace kv
