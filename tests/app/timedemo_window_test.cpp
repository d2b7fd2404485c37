// Timed runs seen from the main window: a run the game played while the
// program was closed is read at start-up, kept, and shown.

#include <QTableWidget>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "core/TimedemoCapture.h"
#include "core/TimedemoRuns.h"
#include "tests/app/WindowFixture.h"
#include "views/TTimedemoResults.h"

namespace kv::test {
namespace {

class TimedemoWindowTest : public WindowTest {
 protected:
  std::string DataFile(const char* name) const { return program_dir_ + "/" + name; }
};

TEST_F(TimedemoWindowTest, ARunPlayedWhileTheProgramWasClosedIsKeptAndShownAtStart) {
  AddDemos({"a", "b"});
  PointSettingsAtGame();
  // A process id no process can have: the game has long ended.
  SavePendingTimedemoRun(DataFile(kTimedemoPendingFileName),
                         {999999999, {"2026-12-17 11:05:00", "quake3", "", {{"a", "q3dm17", {}}, {"b", "q3dm17", {}}}}});
  std::ofstream(DataFile(kTimedemoConsoleFileName))
      << ChainMarkerCommand(1).substr(5) << "\nERROR: couldn't open demos/a\n"
      << ChainMarkerCommand(2).substr(5) << "\n500 frames 2.0 seconds 250.0 fps 1.0/4.0/9.0/0.5 ms\n";

  Open();
  ASSERT_TRUE(QTest::qWaitFor([&] { return Window().findChild<TTimedemoResults*>() != nullptr; }, 5000));
  const std::vector<TimedemoRun> kept = LoadTimedemoRuns(DataFile(kTimedemoRunsFileName));
  ASSERT_EQ(kept.size(), 1u);
  ASSERT_EQ(kept[0].rows.size(), 2u);
  EXPECT_FALSE(kept[0].rows[0].figures);
  ASSERT_TRUE(kept[0].rows[1].figures);
  EXPECT_EQ(kept[0].rows[1].figures->frames, 500);
  EXPECT_FALSE(std::filesystem::exists(DataFile(kTimedemoPendingFileName)));
  EXPECT_FALSE(std::filesystem::exists(DataFile(kTimedemoConsoleFileName)));

  auto* results = Window().findChild<TTimedemoResults*>();
  EXPECT_TRUE(results->isVisible());
  EXPECT_EQ(results->ResultTable->rowCount(), 2);
  // The menu item brings the same window back.
  Item("TimedemoResults1")->trigger();
  EXPECT_EQ(Window().findChildren<TTimedemoResults*>().size(), 1);
}

}  // namespace
}  // namespace kv::test
