#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include "tests/app/WindowFixture.h"
#include "tools/DemoBuilder.h"
#include "views/Pictures.h"
#include "views/TPlayerDescription.h"
#include "views/TPropForm.h"

namespace kv::test {
namespace {

// A press on a player row of the properties dialog opens the player's
// description dialog over it, owned by it; closing stops playback and the
// dialog is gone.
TEST_F(WindowTest, PlayerRowOpensItsDescription) {
  std::ofstream(DemoDir() + "/duel.dm3", std::ios::binary)
      << "\\mapname\\q3dm17\\" + DemoBuilder()
                                     .String("\\sv_hostname\\Arena\\gamename\\baseq3\\g_gametype\\3")
                                     .Player("Visor\\model\\visor\\t\\2")
                                     .Player("^1Sarge^7\\model\\sarge/red\\skill\\4\\t\\1")
                                     .Scores("0 2 0 1 12 0 0 0 0 0 5 0 0 0 0")
                                     .Bytes();
  PointSettingsAtGame();
  Open();
  ShowActive();
  Select(Window().ListView1, {"duel"});
  Item("properties1")->trigger();
  QCoreApplication::processEvents();
  const QPointer<TPropForm> properties = Window().PropForm;
  ASSERT_TRUE(properties);
  ASSERT_EQ(properties->ListBox1->count(), 2);

  QPointer<TPlayerDescription> opened;
  QTimer::singleShot(0, [&] {
    opened = qobject_cast<TPlayerDescription*>(QApplication::activeModalWidget());
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->parent(), properties.data());
    EXPECT_EQ(opened->PlayerName(), "^1Sarge^7");
    EXPECT_EQ(opened->L_Score->text(), "12");
    EXPECT_EQ(opened->L_Team->text(), "RED");
    // The game here has no archives: the card shows our own player picture.
    EXPECT_EQ(opened->Image1->PicTo(), DefaultPlayerIcon());
    QTest::keyClick(opened->Memo1, Qt::Key_Escape);
  });
  const int stops = audio_.stops;
  const QRect first = properties->ListBox1->visualItemRect(properties->ListBox1->item(0));
  QTest::mouseClick(properties->ListBox1->viewport(), Qt::LeftButton, {}, first.center());
  EXPECT_GT(audio_.stops, stops);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(properties);
  EXPECT_TRUE(opened.isNull());
}

}  // namespace
}  // namespace kv::test
