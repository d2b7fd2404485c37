/*
 * Tests the window that lists recorded timedemo runs, plus the axis rounding of its chart. A
 * fixture writes a small runs file into a scratch folder and opens the window on it, with message
 * boxes and file dialogs replaced by scripted objects that answer at once and record what they
 * were asked. The tests drive the window's own widgets, then check both what these show and what
 * is read back from disk. The axis test needs neither window nor fixture.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "core/HomeDirectory.h"
#include "core/TimedemoRuns.h"
#include "tests/TestApplication.h"
#include "tests/core/ScratchFolder.h"
#include "views/FpsChart.h"
#include "views/TTimedemoResults.h"

namespace kv {
namespace {

struct AnsweringMessages : MessageBoxes {
  Answer answer = Answer::Yes;
  std::vector<std::string> shown;
  Answer Show(MessageKind, const std::string& text) override {
    shown.push_back(text);
    return answer;
  }
};

struct ChosenFile : FileDialogs {
  std::optional<std::string> path;
  std::vector<FileDialogRequest> requests;
  std::optional<std::string> Ask(const FileDialogRequest& request) override {
    requests.push_back(request);
    return path;
  }
};

// Figures that agree with each other for a ten-second run: 250 fps gives 2500 frames and an
// average of 4.0 ms. `fps` must not be zero, since it divides. The millisecond fields are filled
// even when `frame_times` is false, so only the flag tells that they don't count.
TimedemoFigures Fps(double fps, bool frame_times) {
  TimedemoFigures figures;
  figures.frames = static_cast<long>(fps * 10);
  figures.seconds = 10;
  figures.fps = fps;
  figures.has_frame_times = frame_times;
  figures.min_ms = 1;
  figures.avg_ms = 1000 / fps;
  figures.max_ms = 30;
  figures.stddev_ms = 2.5;
  return figures;
}

class TimedemoResultsTest : public ::testing::Test {
 protected:
  // The application object comes first because Qt widgets cannot be created without one. The runs
  // are saved oldest first, so the last in the file is the newest.
  TimedemoResultsTest() {
    test::App();
    SaveTimedemoRuns(path_, {{"2026-12-16 20:00:00", "openarena", "", {{"a.dm_71", "oa_dm1", Fps(100, true)}}},
                             {"2026-12-17 11:05:00", "ioquake3", "vsync off",
                              {{"a.dm_71", "oa_dm1", Fps(250, true)},
                               {"gone.dm_71", "-1", std::nullopt},
                               {"b.dm_71", "oa_dm2", Fps(300, false)}}}});
  }

  // The caller owns the window and deletes it. Tests change `messages_` and `files_` after opening
  // and expect the window to follow.
  TTimedemoResults* Open() { return new TTimedemoResults(path_, files_, messages_); }

  // Must stay declared before `path_`, whose initializer uses it.
  test::ScratchFolder folder_;
  std::string path_ = folder_ / "timedemo-runs.txt";
  AnsweringMessages messages_;
  ChosenFile files_;
};

TEST_F(TimedemoResultsTest, ShowsTheNewestRunsFiguresAndComparesTheRunsInTheChart) {
  QPointer<TTimedemoResults> window = Open();
  ASSERT_EQ(window->RunList->count(), 2);
  EXPECT_EQ(window->RunList->currentRow(), 0);
  EXPECT_TRUE(window->RunList->item(0)->text().contains("ioquake3"));
  EXPECT_TRUE(window->RunList->item(0)->text().contains("vsync off"));
  EXPECT_EQ(window->NoteEdit->text(), "vsync off");

  ASSERT_EQ(window->ResultTable->rowCount(), 3);
  EXPECT_EQ(window->ResultTable->item(0, 0)->text(), "a.dm_71");
  EXPECT_EQ(window->ResultTable->item(0, 4)->text(), "250.0");
  EXPECT_EQ(window->ResultTable->item(0, 6)->text(), "4.0");
  EXPECT_EQ(window->ResultTable->item(1, 2)->text(), "no result");
  // The figures hold a minimum of 1 ms here, yet the cell has no item at all, because
  // has_frame_times is false.
  EXPECT_EQ(window->ResultTable->item(2, 5), nullptr);  // no frame times from this engine

  // The older run is drawn beside the newer one; unchecking it leaves one series.
  window->grab();
  window->RunList->item(1)->setCheckState(Qt::Unchecked);
  window->RunList->setCurrentRow(1);
  ASSERT_EQ(window->ResultTable->rowCount(), 1);
  EXPECT_EQ(window->ResultTable->item(0, 4)->text(), "100.0");
  delete window;
}

TEST_F(TimedemoResultsTest, KeepsNotesAndDeletionsInTheRunsFile) {
  QPointer<TTimedemoResults> window = Open();
  window->show();
  // Return ends the note; it presses no button of the window (no deletion asked).
  window->NoteEdit->setFocus();
  window->NoteEdit->setText("new driver");
  QTest::keyClick(window->NoteEdit, Qt::Key_Return);
  EXPECT_TRUE(messages_.shown.empty());
  EXPECT_EQ(LoadTimedemoRuns(path_).back().note, "new driver");
  EXPECT_TRUE(window->RunList->item(0)->text().contains("new driver"));

  // Refusing comes first: both runs must survive it, so that the same button can then delete the
  // selected newest run and leave the openarena one.
  messages_.answer = Answer::No;
  window->DeleteButton->click();
  EXPECT_EQ(LoadTimedemoRuns(path_).size(), 2u);
  messages_.answer = Answer::Yes;
  window->DeleteButton->click();
  const std::vector<TimedemoRun> left = LoadTimedemoRuns(path_);
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].game, "openarena");
  EXPECT_EQ(window->RunList->count(), 1);
  delete window;
}

TEST_F(TimedemoResultsTest, ExportsEveryRunAsCsvAndReportsWhatCannotBeRead) {
  QPointer<TTimedemoResults> window = Open();
  files_.path = folder_ / "out.csv";
  window->ExportButton->click();
  // Compares with the CSV of the whole file, though only one run is selected.
  EXPECT_EQ(test::ReadWhole(*files_.path), TimedemoRunsCsv(LoadTimedemoRuns(path_)));
  ASSERT_EQ(files_.requests.size(), 1u);
  EXPECT_EQ(files_.requests[0].initial_dir, UserHomeDirectory());
  delete window;

  test::ScratchFolder other;
  const std::string broken = other.Write("runs.txt", "not a runs file\n");
  window = new TTimedemoResults(broken, files_, messages_);
  EXPECT_EQ(window->RunList->count(), 0);
  ASSERT_FALSE(messages_.shown.empty());
  EXPECT_NE(messages_.shown.back().find("not a file of timedemo runs"), std::string::npos);
  EXPECT_FALSE(window->ExportButton->isEnabled());
  delete window;
}

TEST(FpsChartAxis, RoundsTheTopToAFewRoundSteps) {
  // The top is the smallest multiple of the step that holds the largest value: 333.3 with step 50
  // needs seven steps, so 350, while 250 fits exactly and gains none. Zero still gets an axis of
  // height 1.
  struct Case {
    double largest, top, step;
  } cases[] = {{250, 250, 50}, {333.3, 350, 50}, {0.4, 0.4, 0.05}, {1234, 1400, 200}, {0, 1, 1}};
  for (const Case& c : cases) {
    const auto [top, step] = FpsChart::AxisScale(c.largest);
    EXPECT_DOUBLE_EQ(top, c.top) << c.largest;
    EXPECT_DOUBLE_EQ(step, c.step) << c.largest;
  }
}

}  // namespace
}  // namespace kv
