#include <QSignalSpy>
#include <QTest>

#include "tests/app/WindowFixture.h"
#include "views/PropertiesBusy.h"

namespace kv::test {
namespace {

class PropertiesWindowTest : public WindowTest {
 protected:
  void SetUp() override {
    AddDemos({"a", "b", "c"});
    PointSettingsAtGame();
    Open();
    ShowActive();
  }
  void OpenOn(DemoListView* list, const std::string& name) {
    Select(list, {name});
    Item(list == Window().ListView1 ? "properties1" : "Properties2")->trigger();
    QCoreApplication::processEvents();
  }
  static bool Drags(const DemoListView* list) { return list->ReportView()->dragEnabled(); }
  static void DeleteLater() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

TEST_F(PropertiesWindowTest, OpensRefillsAndForgetsTheDialog) {
  OpenOn(Window().ListView1, "b");
  const QPointer<TPropForm> dialog = Window().PropForm;
  ASSERT_TRUE(dialog);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(dialog->windowTitle(), "Properties of b");
  EXPECT_EQ(dialog->Button4->text(), "--> Play List");
  EXPECT_FALSE(Drags(Window().ListView1));
  EXPECT_FALSE(Drags(Window().ListView2));

  // Another selected entry refills the same dialog.
  Select(Window().ListView1, {"c"});
  EXPECT_EQ(Window().PropForm, dialog);
  EXPECT_EQ(dialog->windowTitle(), "Properties of c");

  // Its move button moves the shown demo to the end of the play list.
  dialog->Button4->click();
  EXPECT_EQ(Names(Window().ListView2), (std::vector<std::string>{"c"}));
  EXPECT_EQ(dialog->windowTitle(), "Properties of c");

  // Opening from the play list fills the dialog from it.
  OpenOn(Window().ListView2, "c");
  EXPECT_EQ(dialog->Button4->text(), "Demo List <--");

  const int stops = audio_.stops;
  dialog->close();
  EXPECT_EQ(Window().PropForm, nullptr);
  EXPECT_GT(audio_.stops, stops);
  EXPECT_TRUE(Drags(Window().ListView1));
  EXPECT_TRUE(Drags(Window().ListView2));
  DeleteLater();
  EXPECT_TRUE(dialog.isNull());

  // A hidden dialog is not opened by a selection; the next request makes a new one.
  Select(Window().ListView1, {"a"});
  EXPECT_EQ(Window().PropForm, nullptr);
  OpenOn(Window().ListView1, "a");
  ASSERT_TRUE(Window().PropForm);
  EXPECT_EQ(Window().PropForm->PageControl1->currentIndex(), 0);
}

TEST_F(PropertiesWindowTest, RefreshDirectoryAndDeleteCloseTheDialogFirst) {
  for (const char* item : {"RefreshList1", "SetDemoDirectorybaseq3demosisactive1", "Delete1"}) {
    SCOPED_TRACE(item);
    OpenOn(Window().ListView1, "a");
    ASSERT_TRUE(Window().PropForm);
    messages_.answers = {Answer::No};  // the delete question: nothing is deleted
    folders_.answer.reset();          // the folder browser: cancelled
    Item(item)->trigger();
    EXPECT_EQ(Window().PropForm, nullptr);
    EXPECT_TRUE(Drags(Window().ListView1));
    DeleteLater();
  }
}

// A renamed demo stays shown under its new name, and "&Apply" writes the
// renamed description instead of bringing back one under the old name.
TEST_F(PropertiesWindowTest, RenamedDemoIsFollowedByTheDialog) {
  OpenOn(Window().ListView1, "b");
  TPropForm* dialog = Window().PropForm;
  ASSERT_TRUE(dialog);
  emit Window().ListView1->Model()->CaptionEdited(1, "bb");
  EXPECT_EQ(dialog->windowTitle(), "Properties of bb");
  dialog->Memo1->setPlainText("renamed");
  dialog->Button3->click();
  const std::string dir = program_dir_ + "/description/map/";
  EXPECT_TRUE(std::filesystem::exists(dir + "bb.description"));
  EXPECT_FALSE(std::filesystem::exists(dir + "b.description"));
}

TEST_F(PropertiesWindowTest, NothingOpensWhileAFillRuns) {
  properties_busy = true;
  OpenOn(Window().ListView1, "a");
  properties_busy = false;
  EXPECT_EQ(Window().PropForm, nullptr);
}

}  // namespace
}  // namespace kv::test
