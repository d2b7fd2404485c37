// The folder browser of the desktop services, driven while it runs modally.

#include <QFileDialog>
#include <QLabel>
#include <QTimer>
#include <filesystem>

#include "app/QtPlatform.h"
#include "tests/app/WindowFixture.h"

namespace kv::test {
namespace {

constexpr char kPrompt[] =
    "Please search your Demo path. Remember, if you change the Demo path, you can not play demos!";

TEST(QtFolderBrowser, ShowsTheWholePromptInsideTheDialogAndGivesTheChosenFolder) {
  App();
  const std::string folder = (std::filesystem::temp_directory_path() / "kv-browse-XXXXXX").string();
  std::string made = folder;
  ASSERT_NE(::mkdtemp(made.data()), nullptr);

  const QLabel* prompt = nullptr;
  bool prompt_fits = false;
  QTimer::singleShot(0, [&] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    for (const QLabel* label : dialog->findChildren<QLabel*>())
      if (label->text() == kPrompt && label->isVisible()) prompt = label;
    if (prompt != nullptr)
      prompt_fits = prompt->wordWrap() || prompt->width() >= prompt->sizeHint().width();
    auto* files = qobject_cast<QFileDialog*>(dialog);
    if (files == nullptr) files = dialog->findChild<QFileDialog*>();
    ASSERT_NE(files, nullptr);
    files->setDirectory(QString::fromStdString(made));
    static_cast<QDialog*>(files)->accept();  // public as a QDialog, protected in QFileDialog
  });
  QtFolderBrowser browser;
  const std::optional<std::string> chosen = browser.Browse(kPrompt, "");
  EXPECT_NE(prompt, nullptr) << "the prompt is not shown inside the dialog";
  EXPECT_TRUE(prompt_fits);
  EXPECT_EQ(chosen, made);
  std::filesystem::remove(made);
}

}  // namespace
}  // namespace kv::test
