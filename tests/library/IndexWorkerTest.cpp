/*
 * Runs the background indexer on real demo files and a real database, and checks what it reports
 * through its callbacks and what it leaves stored. The fixture writes the demos, builds the
 * listing handed to the worker, and records the callbacks in a report. The callbacks run while the
 * test's own thread waits, so a promise fulfilled by the finish tells the test when the report may
 * be read. Later tests cancel the worker, destroy it while it may still be running, or let a
 * callback throw, and expect exactly one finish each time.
 */
#include "library/IndexWorker.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <future>
#include <map>
#include <stdexcept>

#include "library/DemoIndex.h"
#include "library/IndexScan.h"
#include "tests/library/LibraryFixtures.h"

namespace kv {
namespace {

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

// Keeps the order of the demos, so it also serves to check the order in which they were reported.
std::vector<std::string> Names(const std::vector<IndexedDemo>& demos) {
  std::vector<std::string> names;
  for (const IndexedDemo& demo : demos) names.push_back(demo.key.file_name);
  return names;
}

// What one worker reported.
struct Report {
  std::vector<IndexedDemo> indexed;
  std::vector<std::pair<std::size_t, std::size_t>> progress;
  // A count and not a flag, so that a second finish would show.
  int finished = 0;
  bool cancelled = false;
};

class IndexWorkerTest : public ::testing::Test {
 protected:
  // Writes a demo of `map` modified at `seconds`.
  std::string AddDemo(const std::string& name, std::int64_t seconds, const std::string& map = "q3dm17") {
    test::TestDemo spec;
    spec.map = map;
    const std::string path = demos_.Write(name, test::DemoBytes(spec));
    // Must follow the write, which would otherwise leave the current time on the file.
    test::SetModified(path, seconds);
    return path;
  }

  // Callbacks that record into `run`; the finish also fulfils `finished`.
  IndexWorker::Callbacks Recording(Report& run, std::promise<void>& finished) {
    // The callbacks hold references, so the report and the promise must outlive the worker; the
    // tests declare both before it.
    return {[&run](const IndexedDemo& demo) { run.indexed.push_back(demo); },
            [&run](std::size_t done, std::size_t total) { run.progress.emplace_back(done, total); },
            [&run, &finished](bool cancelled) {
              ++run.finished;
              run.cancelled = cancelled;
              // Comes last, because the waiting test reads the report as soon as the promise is
              // fulfilled.
              finished.set_value();
            }};
  }

  // The files as a listing finds them now, each with an entry naming `map`;
  // a missing file is no regular file.
  std::vector<ListedDemoFile> Listed(const std::vector<std::string>& names, const std::string& map = "listed") {
    std::vector<ListedDemoFile> files;
    for (const std::string& name : names) {
      ListedDemoFile& file = files.emplace_back();
      file.file_name = name;
      // A file without a key keeps the default state but still gets an entry, and so it still
      // counts as listed.
      if (const std::optional<DemoFileKey> key = FileKeyOf(demos_.path(), name))
        file.state = {true, key->size, key->modified_ns, key->inode};
      file.entry = {name, map, "00:01:00", false};
    }
    return files;
  }

  // Runs a worker to its end (its destructor would cancel it).
  Report IndexToTheEnd(const std::vector<std::string>& names) { return IndexToTheEnd(Listed(names)); }
  Report IndexToTheEnd(std::vector<ListedDemoFile> files) {
    Report run;
    std::promise<void> finished;
    IndexWorker worker(database_, demos_.path(), std::move(files), Recording(run, finished));
    // Returning earlier would destroy the worker and cut the run short.
    finished.get_future().wait();
    return run;
  }

  // Opens the database anew, so it shows what reached the file.
  std::vector<IndexedDemo> Stored() { return DemoIndex(database_).FolderDemos(demos_.path()); }

  // The database has a folder of its own, so its files never lie among the demos.
  test::ScratchFolder data_;
  test::ScratchFolder demos_;
  const std::string database_ = DemoIndexPath(data_.path());
};

TEST_F(IndexWorkerTest, ScansNewestFirstAndStoresEveryDemo) {
  AddDemo("b.dm_68", 3000);
  AddDemo("a.dm_68", 1000);
  AddDemo("c.dm_68", 2000);
  AddDemo("d.dm_68", 4000);
  // The names are not in the order of their times, so newest first has to come from the
  // modification times 4000, 3000, 2000 and 1000.
  const Report run = IndexToTheEnd({"a.dm_68", "b.dm_68", "c.dm_68", "d.dm_68", "gone.dm_68"});
  EXPECT_THAT(Names(run.indexed), ElementsAre("d.dm_68", "b.dm_68", "c.dm_68", "a.dm_68"));
  ASSERT_FALSE(run.progress.empty());
  // The file that is gone is never reported as a demo but counts as done, so the progress ends at
  // five of five.
  EXPECT_EQ(run.progress.back(), std::make_pair(std::size_t{5}, std::size_t{5}));
  EXPECT_EQ(run.finished, 1);
  EXPECT_FALSE(run.cancelled);
  EXPECT_THAT(Stored(), UnorderedElementsAre(run.indexed[0], run.indexed[1], run.indexed[2], run.indexed[3]));
}

TEST_F(IndexWorkerTest, ScansOnlyNewAndChangedFilesAndForgetsDeletedOnes) {
  AddDemo("same.dm_68", 1000);
  AddDemo("changed.dm_68", 2000);
  AddDemo("deleted.dm_68", 3000);
  IndexToTheEnd({"same.dm_68", "changed.dm_68", "deleted.dm_68"});

  // New bytes under the same key: the stored facts stand, so no scan read them.
  AddDemo("same.dm_68", 1000, "q3dm16");
  // One second more is enough for a new key, so this file is scanned again.
  AddDemo("changed.dm_68", 2001, "q3dm16");
  AddDemo("new.dm_68", 500, "q3dm16");
  std::filesystem::remove(demos_ / "deleted.dm_68");
  const Report run = IndexToTheEnd({"same.dm_68", "changed.dm_68", "new.dm_68"});

  // Sorted by the times 2001, 1000 and 500. The unchanged demo is reported from the database in
  // its place among the scanned ones, still with its old map q3dm17.
  ASSERT_THAT(Names(run.indexed), ElementsAre("changed.dm_68", "same.dm_68", "new.dm_68"));
  EXPECT_EQ(run.indexed[0].map, "q3dm16");
  EXPECT_EQ(run.indexed[1].map, "q3dm17");
  EXPECT_EQ(run.indexed[2].map, "q3dm16");
  EXPECT_THAT(Names(Stored()), UnorderedElementsAre("same.dm_68", "changed.dm_68", "new.dm_68"));
}

// Each demo is stored with the listing's entry of its file. A stored demo
// that the caller shows already is not reported again; one whose entry the
// listing now gives otherwise is stored with the new entry.
TEST_F(IndexWorkerTest, KeepsTheListingsEntriesAndReportsNothingTheCallerShows) {
  AddDemo("shown.dm_68", 1000);
  AddDemo("relisted.dm_68", 2000);
  AddDemo("unshown.dm_68", 3000);
  const std::vector<std::string> names = {"shown.dm_68", "relisted.dm_68", "unshown.dm_68"};
  IndexToTheEnd(names);
  for (const IndexedDemo& demo : Stored()) EXPECT_EQ(demo.listed, (DemoEntry{demo.key.file_name, "listed", "00:01:00", false}));

  std::vector<ListedDemoFile> files = Listed(names);
  // Two demos count as shown already, and one of them gets a different entry. Only the third may
  // be reported, yet the changed entry must reach the database.
  files[0].shown = true;
  files[1].shown = true;
  files[1].entry.map_name = "relisted";
  const Report run = IndexToTheEnd(files);
  EXPECT_THAT(Names(run.indexed), ElementsAre("unshown.dm_68"));
  std::map<std::string, std::string> listed_maps;
  for (const IndexedDemo& demo : Stored()) listed_maps[demo.key.file_name] = demo.listed->map_name;
  EXPECT_EQ(listed_maps, (std::map<std::string, std::string>{
                             {"shown.dm_68", "listed"}, {"relisted.dm_68", "relisted"}, {"unshown.dm_68", "listed"}}));
}

TEST_F(IndexWorkerTest, CancelStopsBetweenTwoDemosAndKeepsWhatWasScanned) {
  std::vector<std::string> names;
  for (int i = 0; i < 20; ++i) {
    names.push_back(std::to_string(i) + ".dm_68");
    AddDemo(names.back(), 1000 + i);
  }
  {
    DemoIndex index(database_);
    IndexedDemo stray;
    // There is no such file in the folder, so a whole pass would drop this row.
    stray.key = {demos_.path(), "stray.dm_68", 1, 1, 1};
    ASSERT_TRUE(index.Store(stray));  // forgotten only by a whole pass
  }
  Report run;
  std::promise<void> finished;
  std::promise<void> first_seen;
  std::promise<void> cancelled;
  std::shared_future<void> go_on = cancelled.get_future().share();
  IndexWorker::Callbacks callbacks = Recording(run, finished);
  callbacks.indexed = [&](const IndexedDemo& demo) {
    run.indexed.push_back(demo);
    // Only the first demo takes part in the exchange: a promise can be fulfilled once, and a
    // second set_value would throw.
    if (run.indexed.size() == 1) {
      first_seen.set_value();
      // Holds the worker inside its callback until Cancel has been called, so the request is
      // certain to arrive before the second demo.
      go_on.wait();
    }
  };
  IndexWorker worker(database_, demos_.path(), Listed(names), callbacks);
  first_seen.get_future().wait();
  worker.Cancel();
  cancelled.set_value();
  finished.get_future().wait();

  EXPECT_THAT(Names(run.indexed), ElementsAre("19.dm_68"));
  EXPECT_EQ(run.finished, 1);
  EXPECT_TRUE(run.cancelled);
  // The demo scanned before the cancellation is stored. The stray one is still there, because a
  // pass that was cut short has not seen enough to forget anything.
  EXPECT_THAT(Names(Stored()), UnorderedElementsAre("19.dm_68", "stray.dm_68"));
}

TEST_F(IndexWorkerTest, DestroyingARunningWorkerEndsItOnce) {
  std::vector<std::string> names;
  for (int i = 0; i < 50; ++i) {
    names.push_back(std::to_string(i) + ".dm_68");
    AddDemo(names.back(), 1000 + i);
  }
  int finished = 0;
  {
    // The first two callbacks are left empty, which the worker must accept. Its destructor runs at
    // the end of the block, most likely with demos still to scan.
    IndexWorker worker(database_, demos_.path(), Listed(names), {nullptr, nullptr, [&](bool) { ++finished; }});
  }
  // Read after the destructor has returned, so the finish must have come by then, and only once.
  EXPECT_EQ(finished, 1);
}

TEST_F(IndexWorkerTest, AFailingCallbackEndsTheWorkAsCancelled) {
  AddDemo("a.dm_68", 1000);
  AddDemo("b.dm_68", 2000);
  Report run;
  std::promise<void> finished;
  IndexWorker::Callbacks callbacks = Recording(run, finished);
  // Thrown at the first report. The exception must not escape from the worker, and the finish must
  // still come, or the wait below would never end.
  callbacks.indexed = [](const IndexedDemo&) { throw std::runtime_error("the window went away"); };
  IndexWorker worker(database_, demos_.path(), Listed({"a.dm_68", "b.dm_68"}), callbacks);
  finished.get_future().wait();
  EXPECT_EQ(run.finished, 1);
  EXPECT_TRUE(run.cancelled);
}

}  // namespace
}  // namespace kv
