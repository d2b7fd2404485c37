// The "&?" menu: the read-me and the about box, with the author settings read
// from the settings file.

#include <QTest>
#include <filesystem>
#include <fstream>

#include "tests/app/WindowFixture.h"
#include "views/FadingLabel.h"
#include "views/ReadMeWindow.h"
#include "views/TFormAbout.h"

namespace kv::test {
namespace {

class AboutMenuTest : public WindowTest {
 protected:
  void SetUp() override {
    // Written before Open, so that the window finds the author's address when it is made. No web
    // site is given, which leaves that setting at its default for the about box test.
    WriteSettings("[Directories]\nq3a_dir=" + game_dir_ + "\ndemos_dir=" + DemoDir() +
                  "\n[Author]\nauthor_email=me@here.example\n");
    Open();
  }
  std::vector<ReadMeWindow*> ReadMeWindows() {
    // Objects released with deleteLater stay children of the window until their deferred delete
    // event runs. Sending those events first keeps a closed window out of the result.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QList<ReadMeWindow*> windows = Window().findChildren<ReadMeWindow*>();
    return {windows.begin(), windows.end()};
  }
  // Runs pending deletions first, as ReadMeWindows does, so a box that was just closed is not
  // counted.
  std::vector<TFormAbout*> AboutBoxes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QList<TFormAbout*> boxes = Window().findChildren<TFormAbout*>();
    return {boxes.begin(), boxes.end()};
  }
};

TEST_F(AboutMenuTest, ReadMeOpensTheFileBesideTheProgram) {
  Item("howtouse1")->trigger();
  EXPECT_EQ(desktop_.opened,
            std::vector<std::string>{program_dir_ + "/Kinoreel Vezidir 1.0 Beta.txt"});
  // The fake desktop reports success here, so no text window is needed in addition.
  EXPECT_TRUE(ReadMeWindows().empty());
}

// Without a program to open it (no xdg-open), the read-me shows in a text
// window of ours, once however often it is asked for.
TEST_F(AboutMenuTest, ReadMeShowsInAWindowOfOursWhereTheDesktopCannotOpenIt) {
  desktop_.can_open = false;
  const std::string text = "Kinoreel Vezidir 1.0 Beta\n\n  Ctrl+P      Play Current List\n";
  std::ofstream(program_dir_ + "/Kinoreel Vezidir 1.0 Beta.txt") << text;
  Item("howtouse1")->trigger();
  Item("howtouse1")->trigger();
  ASSERT_EQ(ReadMeWindows().size(), 1u);
  ReadMeWindow* window = ReadMeWindows().front();
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->windowTitle(), "Kinoreel Vezidir 1.0 Beta.txt");
  // The whole text is compared, including the leading blanks and the final line break.
  EXPECT_EQ(window->Text->toPlainText().toStdString(), text);
  EXPECT_TRUE(window->Text->isReadOnly());
  EXPECT_TRUE(messages_.shown.empty());

  window->close();
  EXPECT_TRUE(ReadMeWindows().empty()) << "closing destroys the window";
  // With the file gone and the opener still failing, neither way of showing it is left: the user
  // gets one message naming the full path, and no empty window.
  std::filesystem::remove(program_dir_ + "/Kinoreel Vezidir 1.0 Beta.txt");
  Item("howtouse1")->trigger();
  EXPECT_TRUE(ReadMeWindows().empty());
  ASSERT_EQ(messages_.shown.size(), 1u);
  EXPECT_EQ(messages_.shown[0].second,
            "Cannot open file " + program_dir_ + "/Kinoreel Vezidir 1.0 Beta.txt");
}

TEST_F(AboutMenuTest, AboutOpensOneBoxAtATimeWithTheAuthorSettings) {
  Item("About2")->trigger();
  // Calling trigger() on the action works even while the modal box is up, so this reaches the
  // window's own handling of a second request.
  Item("About2")->trigger();
  ASSERT_EQ(AboutBoxes().size(), 1u);
  TFormAbout* about = AboutBoxes().front();
  EXPECT_TRUE(about->isVisible());
  EXPECT_TRUE(about->isModal());
  EXPECT_EQ(about->Label1->text(), "me@here.example");
  EXPECT_EQ(about->Label2->text(), QString::fromStdString(Settings{}.author_web_site));

  QTest::keyClick(about, Qt::Key_Escape);
  EXPECT_TRUE(AboutBoxes().empty()) << "closing destroys the box";
  // A box must appear again after the first was destroyed, so the window may not hold on to the
  // old one.
  Item("About2")->trigger();
  EXPECT_EQ(AboutBoxes().size(), 1u) << "the window forgot the closed box";
}

}  // namespace
}  // namespace kv::test
