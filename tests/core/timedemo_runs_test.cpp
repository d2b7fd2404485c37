/*
 * Checks that timedemo runs survive being saved to a text file and loaded again, that files which
 * are not such a list are refused, and that the CSV export can be read by a spreadsheet. One
 * sample run serves both the round trip and the export, so a change to it affects the expected CSV
 * lines as well.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "core/TimedemoRuns.h"
#include "tests/core/ScratchFolder.h"

namespace kv {
namespace {

// Covers the three kinds of row: figures without frame times, no figures at all, and figures with
// frame times. The note holds a tab, a line break and a backslash, which would break a file of
// tab-separated lines if they were written as they are.
TimedemoRun SampleRun() {
  TimedemoFigures plain;
  plain.frames = 1260;
  plain.seconds = 12.6;
  plain.fps = 100.1;
  TimedemoFigures timed = plain;
  timed.has_frame_times = true;
  timed.min_ms = 1;
  timed.avg_ms = 9.9;
  timed.max_ms = 40;
  timed.stddev_ms = 3.25;
  return {"2026-12-17 11:05:00", "ioquake3", "vsync off\tr_mode 4\nnew driver \\ test",
          {{"duel.dm_68", "q3dm6", plain}, {"broken.dm_68", "-1", std::nullopt}, {"ctf.dm_71", "oa_ctf2", timed}}};
}

// Compares the doubles exactly, so the file must hold enough digits to give back the same value.
// The ASSERT leaves only this helper, not the test that called it.
void ExpectSameFigures(const std::optional<TimedemoFigures>& a, const std::optional<TimedemoFigures>& b) {
  ASSERT_EQ(a.has_value(), b.has_value());
  if (!a) return;
  EXPECT_EQ(a->frames, b->frames);
  EXPECT_EQ(a->seconds, b->seconds);
  EXPECT_EQ(a->fps, b->fps);
  EXPECT_EQ(a->has_frame_times, b->has_frame_times);
  EXPECT_EQ(a->min_ms, b->min_ms);
  EXPECT_EQ(a->avg_ms, b->avg_ms);
  EXPECT_EQ(a->max_ms, b->max_ms);
  EXPECT_EQ(a->stddev_ms, b->stddev_ms);
}

TEST(TimedemoRuns, SaveAndLoadKeepEveryFieldExactly) {
  test::ScratchFolder folder;
  const std::string path = folder / "runs.txt";
  // A file that does not exist yet means no runs, not an error.
  EXPECT_TRUE(LoadTimedemoRuns(path).empty());

  // The second run has an empty note and no rows, to show that neither gets lost or shifts the
  // fields.
  const std::vector<TimedemoRun> runs = {SampleRun(), {"2026-12-18 09:00:00", "openarena", "", {}}};
  SaveTimedemoRuns(path, runs);
  const std::vector<TimedemoRun> loaded = LoadTimedemoRuns(path);
  ASSERT_EQ(loaded.size(), 2u);
  EXPECT_EQ(loaded[0].started, runs[0].started);
  EXPECT_EQ(loaded[0].game, runs[0].game);
  EXPECT_EQ(loaded[0].note, runs[0].note);
  ASSERT_EQ(loaded[0].rows.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(loaded[0].rows[i].demo, runs[0].rows[i].demo);
    EXPECT_EQ(loaded[0].rows[i].map, runs[0].rows[i].map);
    ExpectSameFigures(loaded[0].rows[i].figures, runs[0].rows[i].figures);
  }
  EXPECT_TRUE(loaded[1].rows.empty());
}

TEST(TimedemoRuns, RefusesFilesThatAreNotRunsOrTooLarge) {
  test::ScratchFolder folder;
  // In order: no known line at all, a demo line before any run line, a word where the seconds
  // belong, and a demo line with two figures instead of three.
  for (const char* text : {"hello\n", "demo\tx.dm_68\tq3dm6\n", "run\ta\tb\tc\ndemo\tx\ty\t10\tfast\t1\n",
                           "run\ta\tb\tc\ndemo\tx\ty\t10\t1\n"}) {
    const std::string path = folder.Write("bad.txt", text);
    EXPECT_THROW(LoadTimedemoRuns(path), std::runtime_error) << text;
  }
  // One byte above the cap. The message is checked below because a plain format error would throw
  // the same type.
  const std::string huge = folder.Write("huge.txt", std::string(kMaxTimedemoRunsFileSize + 1, '\n'));
  try {
    LoadTimedemoRuns(huge);
    FAIL() << "a file above the cap was read";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find("too large"), std::string::npos);
  }
}

TEST(TimedemoRuns, CsvQuotesFieldsAndDefusesFormulas) {
  TimedemoRun run = SampleRun();
  // The note starts with an equals sign, which a spreadsheet would take for a formula. The export
  // puts an apostrophe before it, doubles the quotes inside, and quotes the whole field because of
  // them and the comma.
  run.note = "=HYPERLINK(\"x\"),1";
  const std::string csv = TimedemoRunsCsv({run});
  EXPECT_EQ(csv.substr(0, csv.find("\r\n")),
            "run,started,game,note,demo,map,frames,seconds,fps,min_ms,avg_ms,max_ms,stddev_ms");
  EXPECT_NE(csv.find("1,2026-12-17 11:05:00,ioquake3,\"'=HYPERLINK(\"\"x\"\"),1\",duel.dm_68,q3dm6,1260,12.6,100.1,,,,\r\n"),
            std::string::npos);
  // A demo without figures still fills its line: seven empty fields, one for each column from
  // frames to stddev_ms.
  EXPECT_NE(csv.find(",broken.dm_68,-1,,,,,,,\r\n"), std::string::npos);
  EXPECT_NE(csv.find(",ctf.dm_71,oa_ctf2,1260,12.6,100.1,1,9.9,40,3.25\r\n"), std::string::npos);
}

}  // namespace
}  // namespace kv
