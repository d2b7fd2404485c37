#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "core/DescriptionFile.h"
#include "tests/views/PropertiesFixture.h"
#include "views/DescriptionText.h"
#include "views/PropertiesBusy.h"
#include "views/TPicForm.h"

namespace kv::test {
namespace {

class PropertiesInputTest : public PropertiesTest {
 protected:
  std::string DescriptionOf(const std::string& demo) const {
    return DescriptionFilePath(host_.paths.map_description_dir, demo);
  }
  // Shows the dialog and gives it the keyboard, as a user's click would.
  void Activate() {
    dialog_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog_.data()));
  }
  void ProcessDeferredDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

TEST_F(PropertiesInputTest, DescriptionIsWrittenOnlyByApplyAndOk) {
  const DemoEntry entry = AddDemo("told");
  const std::string path = DescriptionOf("told");
  WriteBytes(path, "first line\rsecond\n");
  TPropForm& dialog = Fill(entry);
  EXPECT_EQ(dialog.Memo1->toPlainText(), "first line\nsecond\n");
  EXPECT_FALSE(dialog.Button3->isEnabled());

  // OK without a change writes nothing.
  WriteBytes(path, "changed on disk");
  QTest::mouseClick(dialog.Button1, Qt::LeftButton);
  EXPECT_EQ(ReadWhole(path), "changed on disk");
  EXPECT_EQ(host_.closed, 1);
  EXPECT_TRUE(host_.auto_drag);
  EXPECT_GE(host_.audio.stops, 1);

  // Apply writes and disables itself; OK then writes nothing more.
  Fill(entry);
  dialog_->Memo1->setPlainText("one\ntwo");
  ASSERT_TRUE(dialog_->Button3->isEnabled());
  QTest::mouseClick(dialog_->Button3, Qt::LeftButton);
  EXPECT_FALSE(dialog_->Button3->isEnabled());
  EXPECT_EQ(ReadWhole(path), "one\r\ntwo");
  WriteBytes(path, "untouched");
  QTest::mouseClick(dialog_->Button1, Qt::LeftButton);
  EXPECT_EQ(ReadWhole(path), "untouched");

  // OK after a change writes; an emptied text leaves an empty file.
  Fill(entry);
  dialog_->Memo1->clear();
  QTest::mouseClick(dialog_->Button1, Qt::LeftButton);
  EXPECT_TRUE(std::filesystem::exists(path));
  EXPECT_EQ(ReadWhole(path), "");

  // Cancel drops the change.
  Fill(entry);
  dialog_->Memo1->setPlainText("dropped");
  QTest::mouseClick(dialog_->Button2, Qt::LeftButton);
  EXPECT_EQ(ReadWhole(path), "");
}

TEST_F(PropertiesInputTest, EscapeInTheEditorClosesAndDropsTheText) {
  const DemoEntry entry = AddDemo("esc");
  TPropForm& dialog = Fill(entry);
  Activate();
  dialog.PageControl1->setCurrentIndex(2);
  EXPECT_TRUE(dialog.Memo1->hasFocus());
  QTest::keyClicks(dialog.Memo1, "unsaved");
  EXPECT_TRUE(dialog.Button3->isEnabled());
  QTest::keyClick(dialog.Memo1, Qt::Key_Escape);
  EXPECT_TRUE(dialog.Closing());
  EXPECT_EQ(host_.closed, 1);
  EXPECT_FALSE(std::filesystem::exists(DescriptionOf("esc")));
  ProcessDeferredDeletes();
  EXPECT_TRUE(dialog_.isNull());
}

TEST_F(PropertiesInputTest, DescriptionThatCannotBeReadIsShownAsAnErrorAndLeftAlone) {
  const std::string path = DescriptionOf("locked");
  std::filesystem::create_directory(path);
  WriteBytes(path + "/kept", "old");
  TPropForm& dialog = Fill(AddDemo("locked"));
  EXPECT_TRUE(dialog.Memo1->isReadOnly());
  EXPECT_NE(dialog.Memo1->placeholderText().toStdString().find(path), std::string::npos);
  EXPECT_FALSE(dialog.Button3->isEnabled());
  QTest::mouseClick(dialog.Button1, Qt::LeftButton);
  EXPECT_EQ(ReadWhole(path + "/kept"), "old");
  EXPECT_TRUE(host_.messages.shown.empty());
}

// A description that cannot be written: the error names the file, "&Apply"
// stays enabled and OK keeps the dialog open, so the text is not lost.
TEST_F(PropertiesInputTest, DescriptionThatCannotBeWrittenKeepsTheTextInTheDialog) {
  TPropForm& dialog = Fill(AddDemo("blocked"));
  const std::string path = DescriptionOf("blocked");
  std::filesystem::create_directory(path);
  dialog.Memo1->setPlainText("precious");
  QTest::mouseClick(dialog.Button3, Qt::LeftButton);
  ASSERT_EQ(host_.messages.shown.size(), 1u);
  EXPECT_NE(host_.messages.shown[0].find(path), std::string::npos) << host_.messages.shown[0];
  EXPECT_TRUE(dialog.Button3->isEnabled());
  QTest::mouseClick(dialog.Button1, Qt::LeftButton);
  EXPECT_EQ(host_.messages.shown.size(), 2u);
  EXPECT_FALSE(dialog.Closing());
  EXPECT_EQ(dialog.Memo1->toPlainText(), "precious");
}

TEST_F(PropertiesInputTest, AnyBytesLoadAsText) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  std::string huge(5 << 20, 'x');
  for (std::size_t i = 80; i < huge.size(); i += 81) huge[i] = '\n';
  const Case cases[] = {
      {"binary", std::string("\x00\x01\xff\xfe\x00zip\x00", 9)},
      {"invalid UTF-8", "caf\xe9 \xc3\x28 \xed\xa0\x80"},
      {"5 MB", huge},
  };
  for (const Case& c : cases) {
    const DemoEntry entry = AddDemo(c.what);
    WriteBytes(DescriptionOf(c.what), c.bytes);
    TPropForm& dialog = Fill(entry);
    EXPECT_FALSE(dialog.Memo1->toPlainText().isEmpty()) << c.what;
    EXPECT_FALSE(dialog.Memo1->isReadOnly()) << c.what;
    dialog.Memo1->grab();
  }
}

// What a user may do while the fill extracts the level shot; none of it may
// act on the half-filled dialog.
TEST_F(PropertiesInputTest, InputDuringAFillIsHeldOffOrDeferred) {
  AddLevelShot("baseq3/pak0.pk3", "q3dm17");
  const std::string two_players = DemoBuilder()
                                      .String(ServerInfo())
                                      .Player("One\\t\\1")
                                      .Player("Two\\t\\2")
                                      .Bytes();
  struct Case {
    const char* what;
    std::function<void(TPropForm&)> act;
    bool closes;
  };
  const Case cases[] = {
      {"click on a player", [](TPropForm& d) {
         const QRect row = d.ListBox1->visualItemRect(d.ListBox1->item(0));
         EXPECT_FALSE(row.isEmpty());
         QTest::mouseClick(d.ListBox1->viewport(), Qt::LeftButton, {}, row.center());
       }, false},
      {"move button", [](TPropForm& d) { d.Button4->click(); }, false},
      {"apply", [](TPropForm& d) { d.Button3->setEnabled(true); d.Button3->click(); }, false},
      {"level shot click", [](TPropForm& d) { QTest::mouseClick(d.Image1, Qt::LeftButton); }, false},
      {"another fill", [](TPropForm& d) { d.FillProperties(ListKind::PlayList); }, false},
      {"escape", [](TPropForm& d) { QTest::keyClick(d.ListBox1, Qt::Key_Escape); }, true},
      {"close box", [](TPropForm& d) { d.close(); }, true},
      {"ok", [](TPropForm& d) { d.Button1->click(); }, true},
      {"cancel", [](TPropForm& d) { d.Button2->click(); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TPropForm& dialog = Fill(AddDemo("first", "q3dm17", two_players));
    ASSERT_EQ(dialog.ListBox1->count(), 2);
    QSignalSpy players(&dialog, &TPropForm::PlayerDescriptionRequested);
    host_.moves.clear();
    host_.play_selected = AddDemo("other");
    bool acted = false;
    bool busy_then = false;
    during_fill_ = [&] {
      busy_then = properties_busy && dialog.Filling();
      c.act(dialog);
      acted = true;
    };
    Fill(AddDemo("second", "q3dm17", two_players));
    ASSERT_TRUE(acted);
    EXPECT_TRUE(busy_then);
    EXPECT_FALSE(properties_busy);
    // The fill ran to its end on the demo it started with.
    EXPECT_EQ(dialog.windowTitle(), "Properties of second");
    EXPECT_EQ(Label("L_Name"), "second.dm3");
    EXPECT_EQ(dialog.LevelShotSize(), QSize(640, 480));
    EXPECT_FALSE(dialog.Button3->isEnabled());
    EXPECT_EQ(players.count(), 0);
    EXPECT_TRUE(host_.moves.empty());
    EXPECT_EQ(dialog.Closing(), c.closes);
    EXPECT_EQ(host_.closed, c.closes ? 1 : 0);
    if (c.closes) {
      ProcessDeferredDeletes();
      EXPECT_TRUE(dialog_.isNull());
      host_.closed = 0;
    }
  }
}

TEST_F(PropertiesInputTest, ClickOnAPlayerRowAsksForItsDescription) {
  TPropForm& dialog = Fill(AddDemo("rows", "q3dm17",
                                   DemoBuilder().String(ServerInfo()).Player("Anarki\\t\\1").Player("Bones\\t\\1").Bytes()));
  QSignalSpy players(&dialog, &TPropForm::PlayerDescriptionRequested);
  QCoreApplication::processEvents();  // the list lays out its rows
  const QRect second = dialog.ListBox1->visualItemRect(dialog.ListBox1->item(1));
  QTest::mouseClick(dialog.ListBox1->viewport(), Qt::RightButton, {}, second.center());
  QTest::mouseClick(dialog.ListBox1->viewport(), Qt::LeftButton, {},
                    QPoint(5, dialog.ListBox1->viewport()->height() - 2));  // below the rows
  ASSERT_EQ(players.count(), 1);
  EXPECT_EQ(players[0][0].toInt(), 1);
}

// The viewer opens only for pictures over 128 pixels both ways, at the
// picture's size plus 12, or smaller with its aspect kept where that would not
// fit the screen (800 x 600 here); Escape leaves it open, a click on it closes
// it. The frame holds the picture only as large as it needs.
TEST_F(PropertiesInputTest, LevelShotViewerSizes) {
  struct Case {
    QSize shot;
    QSize frame;   // the picture the frame holds
    QSize viewer;  // empty: none opens
  };
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  ASSERT_LT(screen.width(), 1600);
  // Larger than the screen: scaled down with its aspect (4:3) kept to fit it.
  const QSize room = screen.size() - QSize(12, 12);
  const QSize fitted = (room.height() * 4 / 3 <= room.width() ? QSize(room.height() * 4 / 3, room.height())
                                                              : QSize(room.width(), room.width() * 3 / 4)) +
                       QSize(12, 12);
  const Case cases[] = {{{640, 480}, {320, 240}, {652, 492}}, {{129, 129}, {129, 129}, {141, 141}},
                        {{128, 128}, {128, 128}, {}},         {{128, 600}, {128, 600}, {}},
                        {{600, 128}, {600, 128}, {}},         {{1600, 1200}, {200, 150}, fitted}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.shot.width()) + "x" + std::to_string(c.shot.height()));
    AddLevelShot("baseq3/pak0.pk3", "q3dm17", c.shot.width(), c.shot.height());
    TPropForm& dialog = Fill(AddDemo("view"));
    ASSERT_EQ(dialog.LevelShotSize(), c.shot);
    EXPECT_EQ(dialog.Image1->PicTo().size(), c.frame);
    EXPECT_EQ(dialog.Image1->cursor().shape(),
              c.viewer.isEmpty() ? Qt::ArrowCursor : Qt::PointingHandCursor);
    QSize opened;
    QSize shown;
    QRect where;
    bool open_after_escape = false;
    // The viewer's picture is read with events let through: wait for the
    // viewer itself.
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto* viewer = qobject_cast<TPicForm*>(QApplication::activeModalWidget());
      if (!viewer) return;
      poll.stop();
      opened = viewer->size();
      shown = viewer->Image1->pixmap().size();
      where = viewer->geometry();
      QTest::keyClick(viewer, Qt::Key_Escape);
      open_after_escape = viewer->isVisible();
      QTest::mouseClick(viewer->Image1, Qt::LeftButton);
    });
    poll.start();
    QTest::mouseClick(dialog.Image1, Qt::LeftButton);
    poll.stop();
    QCoreApplication::processEvents();
    EXPECT_EQ(opened, c.viewer);
    if (!c.viewer.isEmpty()) {
      EXPECT_TRUE(open_after_escape);
      EXPECT_EQ(shown, c.viewer - QSize(12, 12)) << "decoded again for the viewer";
      EXPECT_TRUE(screen.contains(where)) << where.x() << "," << where.y();
    }
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  }
}

// A line far longer than anyone types would be laid out whole at every
// keystroke: the text shows read-only, cut into lines after a note, and
// neither typing nor OK touches its file. A line at the limit stays editable.
TEST_F(PropertiesInputTest, ALineTooLongToEditIsShownReadOnlyAndItsFileKept) {
  struct Case {
    const char* what;
    std::size_t line;
    bool editable;
  };
  const Case cases[] = {{"at the limit", 10000, true}, {"one over", 10001, false}, {"a megabyte", 1000000, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string bytes = std::string(c.line, 'w') + "\r\nshort line";
    const DemoEntry entry = AddDemo(c.what);
    WriteBytes(DescriptionOf(c.what), bytes);
    TPropForm& dialog = Fill(entry);
    dialog.PageControl1->setCurrentIndex(2);
    dialog.Memo1->grab();
    EXPECT_EQ(dialog.Memo1->isReadOnly(), !c.editable);
    const QString text = dialog.Memo1->toPlainText();
    EXPECT_EQ(text.startsWith(ReadOnlyDescriptionNote()), !c.editable);
    EXPECT_TRUE(text.endsWith(QStringLiteral("\nshort line")));
    const QString note = c.editable ? QString() : ReadOnlyDescriptionNote();
    EXPECT_EQ(text.count(QLatin1Char('w')) - note.count(QLatin1Char('w')), qsizetype(c.line));
    EXPECT_FALSE(dialog.Button3->isEnabled());
    if (!c.editable) {
      QTest::keyClicks(dialog.Memo1, "typed");
      EXPECT_FALSE(dialog.Button3->isEnabled());
    }
    QTest::mouseClick(dialog.Button1, Qt::LeftButton);
    ProcessDeferredDeletes();
    EXPECT_TRUE(dialog_.isNull());
    EXPECT_EQ(ReadWhole(DescriptionOf(c.what)), bytes);
    EXPECT_TRUE(host_.messages.shown.empty());
  }
}

}  // namespace
}  // namespace kv::test
