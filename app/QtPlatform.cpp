/*
 * Carries out the program's desktop requests with Qt's dialogs, processes, font database and URL
 * opener. Text passes through Local on its way into Qt and back. The dialogs are modal, so a call
 * returns only once the user has answered, and a cancelled choice comes back as nullopt. The font
 * registry alone keeps state between calls: the id of the font it has registered.
 */
#include "app/QtPlatform.h"

#include <QApplication>
#include <QByteArray>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFontDatabase>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <QVBoxLayout>

#include "views/LocalText.h"

namespace kv {
namespace {

// Messages spell their line breaks as CR LF or LF CR; a message box wants one LF.
QString MessageText(const std::string& text) {
  // CR LF must go first: CR LF CR LF becomes two LFs, while replacing LF CR first would match
  // across the pair and leave a stray CR.
  return Local(text).replace("\r\n", "\n").replace("\n\r", "\n");
}

}  // namespace

Answer QtMessageBoxes::Show(MessageKind kind, const std::string& text) {
  const QString title = QApplication::applicationName();
  switch (kind) {
    case MessageKind::Information:
      QMessageBox::information(QApplication::activeWindow(), title, MessageText(text));
      return Answer::Ok;
    case MessageKind::Error:
      QMessageBox::critical(QApplication::activeWindow(), title, MessageText(text));
      return Answer::Ok;
    case MessageKind::Confirmation:
      // Whatever is not Yes counts as No, closing the box included.
      return QMessageBox::question(QApplication::activeWindow(), title, MessageText(text), QMessageBox::Yes | QMessageBox::No) ==
                     QMessageBox::Yes
                 ? Answer::Yes
                 : Answer::No;
  }
  // Reached by a kind that has no case above: no box is shown and the answer is No.
  return Answer::No;
}

// The prompt (with its warnings) stands in the dialog above the folder view,
// wrapped, where a window title would cut it off or hide it.
std::optional<std::string> QtFolderBrowser::Browse(const std::string& prompt,
                                                   const std::string& start_dir) {
  QString start = Local(start_dir);
  // The test for empty is needed because QDir of an empty string means the current directory,
  // which would pass as existing.
  if (start.isEmpty() || !QDir(start).exists())
    start = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
  if (!QDir(start).exists()) start = QDir::homePath();  // a desktop without its folder
  QDialog dialog(QApplication::activeWindow());
  dialog.setWindowTitle(QApplication::applicationName());
  auto* layout = new QVBoxLayout(&dialog);
  auto* label = new QLabel(MessageText(prompt), &dialog);
  label->setWordWrap(true);
  layout->addWidget(label);
  // The toolkit's own folder view, held inside this dialog as a widget.
  auto* folders = new QFileDialog(&dialog, QString(), start);
  // A QFileDialog is a window of its own by default; this flag lets it sit in the layout.
  folders->setWindowFlags(Qt::Widget);
  folders->setFileMode(QFileDialog::Directory);
  // A native dialog could not be embedded, hence Qt's own. A symbolic link stays the path the user
  // chose instead of turning into its target.
  folders->setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks |
                      QFileDialog::DontUseNativeDialog);
  layout->addWidget(folders);
  // The folder view's own buttons end the outer dialog too: its result code goes to done, and exec
  // below returns it.
  QObject::connect(folders, &QDialog::finished, &dialog, &QDialog::done);
  if (dialog.exec() != QDialog::Accepted || folders->selectedFiles().isEmpty()) return std::nullopt;
  // cleanPath drops doubled and trailing slashes and resolves dots: /a//b/../c/ becomes /a/c.
  return Local(QDir::cleanPath(folders->selectedFiles().constFirst()));
}

std::optional<std::string> QtFileDialogs::Ask(const FileDialogRequest& request) {
  QFileDialog dialog(QApplication::activeWindow());
  dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // The chosen file need not exist, and saving asks nothing about overwriting:
  // the commands ask their own questions.
  dialog.setFileMode(QFileDialog::AnyFile);
  // Without this option Qt would put its own overwrite question when saving.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
  dialog.setOption(QFileDialog::DontResolveSymlinks, true);
  dialog.setDirectory(Local(request.initial_dir));
  // Qt reads the patterns from the parentheses: the name "Text" with the pattern "*.txt" gives
  // "Text (*.txt)".
  dialog.setNameFilter(Local(request.filter_name + " (" + request.filter_pattern + ")"));
  dialog.setDefaultSuffix(Local(request.default_extension));
  // Set after the directory, so that a bare name stands for a file in it.
  dialog.selectFile(Local(request.preset_name));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return Local(dialog.selectedFiles().constFirst());
}

// Arguments go to the program as separate strings without a shell, so one with spaces needs no
// quotes. True means only that the program started, not that it succeeded.
bool QtProcessStarter::StartDetached(const std::string& program,
                                     const std::vector<std::string>& arguments,
                                     const std::string& working_dir) {
  QStringList args;
  for (const std::string& argument : arguments) args << Local(argument);
  return QProcess::startDetached(Local(program), args, Local(working_dir));
}

// Both streams append, so that lines of the two never overwrite each other.
std::optional<long long> QtProcessStarter::StartDetachedWithOutput(const std::string& program,
                                                                   const std::vector<std::string>& arguments,
                                                                   const std::string& working_dir,
                                                                   const std::string& output_path) {
  // An object is needed here to carry the output redirection. The started program is detached and
  // lives on when this object goes at the end of the call.
  QProcess process;
  process.setProgram(Local(program));
  QStringList args;
  for (const std::string& argument : arguments) args << Local(argument);
  process.setArguments(args);
  process.setWorkingDirectory(Local(working_dir));
  process.setStandardOutputFile(Local(output_path), QIODevice::Append);
  process.setStandardErrorFile(Local(output_path), QIODevice::Append);
  qint64 pid = 0;
  if (!process.startDetached(&pid)) return std::nullopt;
  return pid;
}

bool QtFontRegistry::RegisterFile(const std::string& path) {
  // The earlier font goes first, so this object holds one font at most, and none after a failed
  // registration.
  Unregister();
  font_id_ = QFontDatabase::addApplicationFont(Local(path));
  // Qt returns -1 on failure, which is also this class's mark for no font; 0 is a valid id.
  return font_id_ >= 0;
}

bool QtFontRegistry::RegisterData(const std::vector<std::uint8_t>& font_data) {
  Unregister();
  // This QByteArray constructor copies the bytes, so the caller's vector need not outlive the
  // call.
  font_id_ = QFontDatabase::addApplicationFontFromData(
      QByteArray(reinterpret_cast<const char*>(font_data.data()), qsizetype(font_data.size())));
  return font_id_ >= 0;
}

void QtFontRegistry::Unregister() {
  if (font_id_ >= 0) QFontDatabase::removeApplicationFont(font_id_);
  // Forgetting the id makes a second call do nothing, rather than remove an id Qt may no longer
  // know.
  font_id_ = -1;
}

bool QtDesktopOpener::Open(const std::string& target) {
  return QDesktopServices::openUrl(QUrl::fromUserInput(Local(target)));
}

}  // namespace kv
