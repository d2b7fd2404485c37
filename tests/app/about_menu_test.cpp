// The "&?" menu: the read-me and the about box, with the author settings read
// from the settings file.

#include <QTest>

#include "tests/app/WindowFixture.h"
#include "views/FadingLabel.h"
#include "views/TFormAbout.h"

namespace kv::test {
namespace {

class AboutMenuTest : public WindowTest {
 protected:
  void SetUp() override {
    WriteSettings("[Directories]\nq3a_dir=" + game_dir_ + "\ndemos_dir=" + DemoDir() +
                  "\n[Author]\nauthor_email=me@here.example\n");
    Open();
  }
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
}

TEST_F(AboutMenuTest, AboutOpensOneBoxAtATimeWithTheAuthorSettings) {
  Item("About2")->trigger();
  Item("About2")->trigger();
  ASSERT_EQ(AboutBoxes().size(), 1u);
  TFormAbout* about = AboutBoxes().front();
  EXPECT_TRUE(about->isVisible());
  EXPECT_TRUE(about->isModal());
  EXPECT_EQ(about->Label1->text(), "me@here.example");
  EXPECT_EQ(about->Label2->text(), QString::fromStdString(Settings{}.author_web_site));

  QTest::keyClick(about, Qt::Key_Escape);
  EXPECT_TRUE(AboutBoxes().empty()) << "closing destroys the box";
  Item("About2")->trigger();
  EXPECT_EQ(AboutBoxes().size(), 1u) << "the window forgot the closed box";
}

}  // namespace
}  // namespace kv::test
