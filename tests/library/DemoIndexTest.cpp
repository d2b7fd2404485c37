/*
 * Runs the demo index against real SQLite files in a scratch folder and checks what it stores,
 * finds and reports. Most tests build demos with one sample function, store them through an index
 * in an inner block, and then open a second index on the same path, so that the answers come from
 * the file and not from memory. A second, plain SQLite connection plays another program that
 * alters or locks the file between or during those steps. The rest cover what the index does with
 * a file it cannot use as it stands: build it anew, only read it, or do without it.
 */
#include "library/DemoIndex.h"

#include <sqlite3.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <random>
#include <thread>

#include "tests/core/ScratchFolder.h"

namespace kv {
namespace {

using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::UnorderedElementsAre;

// Builds a demo from fixed values, so two calls with the same arguments give equal demos with
// equal keys. The key's time follows `recorded`: 1000 seconds become 1'000'000'000'005
// nanoseconds, and a different `recorded` therefore means a different key. The second default
// player has no score, which puts a missing value into most rows.
IndexedDemo Sample(const std::string& folder, const std::string& file_name, std::int64_t recorded = 1000,
                   std::vector<IndexedPlayer> players = {{"^1Big ^7Boss", "Big Boss", 1, 12}, {"zed", "zed", 2, std::nullopt}}) {
  IndexedDemo demo;
  demo.key = {folder, file_name, 4711, recorded * 1'000'000'000 + 5, 99};
  demo.demo_name = file_name;
  demo.protocol = 68;
  demo.map = "q3dm17";
  demo.game_type_number = 4;
  demo.game_type = "Capture the Flag";
  demo.game_name = "baseoa";
  demo.server_name = "Arena";
  demo.players = std::move(players);
  demo.score_text = "8 \u2013 3";
  demo.length_ms = 61234;
  demo.recorded = recorded;
  return demo;
}

std::vector<std::string> Names(const std::vector<IndexedDemo>& demos) {
  std::vector<std::string> names;
  for (const IndexedDemo& demo : demos) names.push_back(demo.key.file_name);
  return names;
}

// A connection of its own to a database file, as another program holds it.
class OtherProgram {
 public:
  // sqlite3_open creates the file if there is none, which the tests that begin with this
  // connection rely on.
  explicit OtherProgram(const std::string& path) { sqlite3_open(path.c_str(), &db_); }
  // Closing rolls back a transaction that is still open, so a test may end while it holds its
  // lock.
  ~OtherProgram() { sqlite3_close(db_); }
  // Runs the statements of `sql` in turn and stops at the first that fails, so SQLITE_OK means
  // that all of them ran.
  int Exec(const std::string& sql) { return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr); }

 private:
  sqlite3* db_ = nullptr;
};

class DemoIndexTest : public ::testing::Test {
 protected:
  test::ScratchFolder data_;
  // Computed from data_, so it must stay declared after it: members are initialised in the order
  // of their declaration.
  const std::string path_ = DemoIndexPath(data_.path());
};

TEST_F(DemoIndexTest, FindsADemoOnlyUnderItsWholeKey) {
  EXPECT_EQ(path_, data_.path() + "/demo-library.sqlite");
  const IndexedDemo demo = Sample("/demos", "a.dm_68");
  // The two demos differ in whether they carry a listing entry, so both a missing and a present
  // entry go through the file.
  IndexedDemo listed = Sample("/demos", "b.dm3");
  listed.demo_name = "b";
  listed.listed = DemoEntry{"b", "q3dm6", "00:01:02", true};
  {
    // The block closes this index before the next one opens, so the lookups below can only be
    // answered from the file.
    DemoIndex index(path_);
    EXPECT_EQ(index.state(), DemoIndex::State::kReadWrite);
    EXPECT_EQ(index.StatusMessage(), "");
    ASSERT_TRUE(index.Store(demo));
    ASSERT_TRUE(index.Store(listed));
  }
  DemoIndex index(path_);  // kept across programs
  EXPECT_EQ(index.Find(demo.key), demo);
  EXPECT_EQ(index.Find(listed.key), listed);
  EXPECT_THAT(index.FolderDemos("/demos"), UnorderedElementsAre(demo, listed));
  // FolderFiles is compared by file name through a map, because the test expects no particular
  // order of it.
  std::map<std::string, std::optional<DemoEntry>> listed_of;
  for (const DemoIndex::StoredFile& file : index.FolderFiles("/demos")) {
    EXPECT_EQ(file.key, file.key.file_name == demo.key.file_name ? demo.key : listed.key);
    listed_of[file.key.file_name] = file.listed;
  }
  EXPECT_EQ(listed_of, (std::map<std::string, std::optional<DemoEntry>>{{"a.dm_68", std::nullopt}, {"b.dm3", listed.listed}}));

  // Each change alters one part of the key and leaves the rest, so a lookup that ignored that part
  // would still find the demo. The folder is compared as text: "/demos/" is not "/demos". The
  // lambdas capture nothing, which lets them convert to plain function pointers.
  const struct {
    const char* what;
    void (*change)(DemoFileKey&);
  } changes[] = {
      {"size", [](DemoFileKey& key) { ++key.size; }},
      {"modification time", [](DemoFileKey& key) { ++key.modified_ns; }},
      {"inode", [](DemoFileKey& key) { ++key.inode; }},
      {"file name", [](DemoFileKey& key) { key.file_name = "b.dm_68"; }},
      {"folder", [](DemoFileKey& key) { key.folder = "/demos/"; }},
  };
  for (const auto& c : changes) {
    // Starts from the stored key each time, so the changes do not add up.
    DemoFileKey key = demo.key;
    c.change(key);
    EXPECT_EQ(index.Find(key), std::nullopt) << c.what;
  }
}

// Demos are stored several to a statement: each row keeps its own values,
// missing ones included, in a batch of whole statements and a rest, and a
// later demo of the same name in the batch wins.
TEST_F(DemoIndexTest, ABatchKeepsEveryDemoWhole) {
  std::vector<IndexedDemo> demos;
  // The different divisors mix the missing values. Demo 0 has no game type number, no length and
  // no players but has a listing entry, while demo 1 has all of these except the entry, and
  // numbers at the ends of their ranges.
  for (int i = 0; i < 37; ++i) {
    IndexedDemo& demo = demos.emplace_back(Sample("/demos", std::to_string(i) + ".dm_68", 1000 + i));
    demo.key.size = i;
    demo.map = "map" + std::to_string(i);
    if (i % 3 == 0) demo.game_type_number.reset();
    if (i % 4 == 0) demo.length_ms.reset();
    // The remainder keeps the seconds to one digit: demo 12 gets "00:00:02".
    if (i % 2 == 0) demo.listed = DemoEntry{demo.demo_name, "listed" + std::to_string(i), "00:00:0" + std::to_string(i % 10), i % 5 == 0};
    if (i % 7 == 0) demo.players.clear();
    if (i % 5 == 1) {  // numbers at the ends of their ranges
      // Near the top of the unsigned 64-bit range, beyond what SQLite's signed integers hold as a
      // number: demo 1 gets 18446744073709551614. The value must come back with the same bits.
      demo.key.inode = ~std::uint64_t{0} - static_cast<std::uint64_t>(i);
      demo.key.modified_ns = -i;
      // Demo 21 is divisible by 7 and leaves 1 when divided by 5, so its players are already gone
      // here.
      if (!demo.players.empty()) demo.players[0].score = -i;
    }
  }
  // The copy has the key of demo 3, so the batch holds 38 entries for 37 file names.
  demos.push_back(demos[3]);
  demos.back().map = "stored twice";
  DemoIndex index(path_);
  ASSERT_TRUE(index.Store(demos));
  // Turns the list into what the index should hold: the later entry takes the place of the earlier
  // one, and 37 remain.
  demos[3] = demos.back();
  demos.pop_back();
  ASSERT_EQ(index.FolderDemos("/demos").size(), demos.size());
  for (const IndexedDemo& demo : demos) EXPECT_EQ(index.Find(demo.key), demo) << demo.key.file_name;

  // One statement's worth in which two demos are held already (changed
  // files, after new ones) and one is named twice: each is stored once, with
  // its latest facts, and the new ones around them are all kept.
  std::vector<IndexedDemo> again;
  // Entries 4 and 9 are demos from the first batch with their keys unchanged and only the map new;
  // the other 13 have names the index does not hold yet.
  for (int i = 0; i < 15; ++i) {
    again.push_back(i == 4 || i == 9 ? demos[static_cast<std::size_t>(i)]
                                     : Sample("/demos", "new" + std::to_string(i) + ".dm_68", 2000 + i));
    again.back().map = "again" + std::to_string(i);
  }
  again.push_back(again[6]);
  again.back().map = "named twice";
  ASSERT_TRUE(index.Store(again));
  // Brings the expected list up to date in the same way. The two demos held before are replaced in
  // place and the 13 new ones are added, so 37 becomes 50.
  demos[4] = again[4];
  demos[9] = again[9];
  again[6] = again.back();  // the later of the two
  again.pop_back();
  for (const IndexedDemo& demo : again) {
    // The prefix leaves out 4.dm_68 and 9.dm_68, which were already replaced above and would
    // otherwise be counted twice.
    if (demo.key.file_name.starts_with("new")) demos.push_back(demo);
  }
  ASSERT_EQ(index.FolderDemos("/demos").size(), demos.size());
  for (const IndexedDemo& demo : demos) EXPECT_EQ(index.Find(demo.key), demo) << demo.key.file_name;
}

TEST_F(DemoIndexTest, ChangedRenamedAndDeletedFiles) {
  DemoIndex index(path_);
  // The name deleted.dm_68 is in two folders, so that forgetting it in one can be told from
  // forgetting it in both.
  ASSERT_TRUE(index.Store({Sample("/demos", "kept.dm_68"), Sample("/demos", "changed.dm_68"),
                           Sample("/demos", "renamed.dm_68"), Sample("/demos", "deleted.dm_68"),
                           Sample("/other", "deleted.dm_68")}));

  // A changed file is stored again under its new key, in place of the old one.
  IndexedDemo changed = Sample("/demos", "changed.dm_68");
  const DemoFileKey old_key = changed.key;
  // Only the size differs, 4811 instead of 4711. That is enough for a new key, while folder and
  // name still pick the row to replace.
  changed.key.size += 100;
  changed.map = "q3dm6";
  ASSERT_TRUE(index.Store(changed));
  EXPECT_EQ(index.Find(old_key), std::nullopt);
  EXPECT_EQ(index.Find(changed.key), changed);

  // A renamed file is new under its new name; the old name is forgotten
  // with the deleted file, in this folder only.
  IndexedDemo renamed = Sample("/demos", "new name.dm_68");
  EXPECT_EQ(index.Find(renamed.key), std::nullopt);
  ASSERT_TRUE(index.Store(renamed));
  // The list names the files that still exist. Stored names that are not in it are dropped, here
  // renamed.dm_68 and deleted.dm_68, and a listed name without a row adds nothing.
  index.ForgetMissing("/demos", {"kept.dm_68", "changed.dm_68", "new name.dm_68", "never stored.dm_68"});
  EXPECT_THAT(Names(index.FolderDemos("/demos")),
              UnorderedElementsAre("kept.dm_68", "changed.dm_68", "new name.dm_68"));
  EXPECT_THAT(Names(index.FolderDemos("/other")), UnorderedElementsAre("deleted.dm_68"));
  // Compared as a vector, so the order of the folders counts too.
  EXPECT_EQ(index.Folders(), (std::vector<std::string>{"/demos", "/other"}));

  // An empty list keeps nothing, and a folder without demos is no longer among the folders.
  index.ForgetMissing("/other", {});
  EXPECT_EQ(index.Folders(), std::vector<std::string>{"/demos"});
}

TEST_F(DemoIndexTest, FindPlayerIgnoresColourCodesAndCaseNewestFirst) {
  DemoIndex index(path_);
  // Stored out of order and over two folders, so the order of the results must come from the
  // recorded times 300, 200 and 100. The newest demo, at 400, has no such player and must not
  // appear.
  ASSERT_TRUE(index.Store({Sample("/a", "old.dm_68", 100), Sample("/b", "new.dm_68", 300),
                           Sample("/a", "middle.dm_68", 200),
                           Sample("/a", "other.dm_68", 400, {{"^2Someone", "Someone", 0, 1}})}));
  EXPECT_EQ(Names(index.FindPlayer("big boss")), (std::vector<std::string>{"new.dm_68", "middle.dm_68", "old.dm_68"}));
  // Part of a name is enough: "BOSS" is found in "Big Boss", and "ONE" below in "Someone".
  EXPECT_EQ(Names(index.FindPlayer("BOSS")).size(), 3u);
  EXPECT_EQ(Names(index.FindPlayer("ONE")), std::vector<std::string>{"other.dm_68"});
  EXPECT_THAT(index.FindPlayer("^1Big"), IsEmpty());  // the codes are not part of the name
  EXPECT_THAT(index.FindPlayer("boss\nzed"), IsEmpty());  // never across two names
  // An empty search finds nobody, although empty text is part of any name.
  EXPECT_THAT(index.FindPlayer(""), IsEmpty());
}

// Any file in the place of the database: a file that is no database, or one
// whose pages are damaged, is built anew; an empty file is a new database.
TEST_F(DemoIndexTest, DamagedFileIsBuiltAnew) {
  // The fixed seed gives the same noise on each run, so a failure can be repeated.
  std::mt19937 random(7);
  std::string noise(64 * 1024, '\0');
  for (char& c : noise) c = static_cast<char>(random());
  std::string damaged_pages;
  {
    DemoIndex index(path_);
    std::vector<IndexedDemo> demos;
    // Enough demos to make the file longer than five blocks of 4096 bytes, which the replacement
    // below needs.
    for (int i = 0; i < 300; ++i) demos.push_back(Sample("/demos", "demo" + std::to_string(i) + ".dm_68"));
    ASSERT_TRUE(index.Store(demos));
  }
  // Read after the block has closed the index, so that the bytes are those of a database at rest.
  damaged_pages = test::ReadWhole(path_);
  ASSERT_GT(damaged_pages.size(), 5 * 4096u);
  // Overwrites bytes 8192 to 16383 and keeps the length. The start of the file with its header
  // stays whole, so the damage lies deeper than a look at the header can tell.
  damaged_pages.replace(2 * 4096, 2 * 4096, noise.substr(0, 2 * 4096));

  // `rebuilt` says whether the index must report something. The length 16 in the header case takes
  // in the literal's closing zero byte, which belongs to the mark at the start of an SQLite file.
  const struct {
    const char* what;
    std::string bytes;
    bool rebuilt;
  } cases[] = {
      {"random bytes", noise, true},
      {"a database header, then random bytes", std::string("SQLite format 3", 16) + noise, true},
      {"damaged pages", damaged_pages, true},
      {"empty", "", false},
  };
  for (const auto& c : cases) {
    // The index of the previous round is destroyed by now, so nothing holds the file that is
    // replaced.
    std::filesystem::remove(path_);
    data_.Write("demo-library.sqlite", c.bytes);
    DemoIndex index(path_);
    EXPECT_EQ(index.state(), DemoIndex::State::kReadWrite) << c.what;
    EXPECT_EQ(index.StatusMessage().empty(), !c.rebuilt) << c.what;
    // In the damaged pages case the file held 300 demos of this folder, so an empty answer shows
    // that it was not partly kept.
    EXPECT_THAT(index.FolderDemos("/demos"), IsEmpty()) << c.what;
    const IndexedDemo demo = Sample("/demos", "a.dm_68");
    EXPECT_TRUE(index.Store(demo)) << c.what;
    EXPECT_EQ(index.Find(demo.key), demo) << c.what;
  }
}

// Rows another program wrote wrongly: facts cut short or claiming more
// bytes than they hold, texts where numbers belong.
TEST_F(DemoIndexTest, MalformedRowsReadAsFarAsTheyGo) {
  const IndexedDemo demo = Sample("/demos", "a.dm_68");
  {
    DemoIndex index(path_);
    ASSERT_TRUE(index.Store(demo));
  }
  // The sample has two players. Cutting the end of the facts spoils only the second, so one is
  // left; the other two updates leave none that can be read. In each case the row itself must
  // still be listed.
  const struct {
    const char* update;
    std::size_t players;
  } cases[] = {
      {"UPDATE demos SET facts = substr(facts, 1, length(facts) - 3)", 1},  // the last player cut short
      {"UPDATE demos SET facts = CAST(zeroblob(24) || x'FFFFFFFF41' AS BLOB)", 0},  // a name of 4 GB
      {"UPDATE demos SET facts = 'text', recorded = 'big'", 0},
  };
  for (const auto& c : cases) {
    {
      // Storing the demo again replaces the row spoilt in the previous round, so each update
      // starts from whole facts.
      DemoIndex index(path_);
      ASSERT_TRUE(index.Store(demo));
    }
    // The temporary connection is closed at the end of this statement, before the index opens the
    // file.
    ASSERT_EQ(OtherProgram(path_).Exec(c.update), SQLITE_OK) << c.update;
    DemoIndex index(path_);
    const std::vector<IndexedDemo> demos = index.FolderDemos("/demos");
    ASSERT_EQ(demos.size(), 1u) << c.update;
    EXPECT_EQ(demos[0].players.size(), c.players) << c.update;
  }
}

TEST_F(DemoIndexTest, DatabaseOfAnotherLayoutIsBuiltAnew) {
  // Another program's table, and the layouts of earlier versions of ours
  // (rows kept in key order; a column for each fact).
  for (const char* layout : {"CREATE TABLE demos (name TEXT)",
                             "CREATE TABLE demos (folder TEXT, file_name TEXT, PRIMARY KEY (folder, file_name))"
                             " WITHOUT ROWID; PRAGMA user_version = 2;",
                             "CREATE TABLE demos (folder TEXT, file_name TEXT, size INTEGER, UNIQUE (folder, file_name));"
                             " PRAGMA user_version = 3;"}) {
    // Each layout creates a table named demos, which would fail if the file of the previous round
    // were still there.
    std::filesystem::remove(path_);
    {
      OtherProgram other(path_);
      ASSERT_EQ(other.Exec(layout), SQLITE_OK) << layout;
    }
    DemoIndex index(path_);
    EXPECT_EQ(index.state(), DemoIndex::State::kReadWrite) << layout;
    EXPECT_THAT(index.StatusMessage(), Not(IsEmpty())) << layout;
    const IndexedDemo demo = Sample("/demos", "a.dm_68");
    EXPECT_TRUE(index.Store(demo)) << layout;
    EXPECT_EQ(index.Find(demo.key), demo) << layout;
  }
}

TEST_F(DemoIndexTest, NewerSchemaIsReadNeverWritten) {
  const IndexedDemo demo = Sample("/demos", "a.dm_68");
  {
    DemoIndex index(path_);
    ASSERT_TRUE(index.Store(demo));
  }
  {
    OtherProgram newer(path_);
    // The added column leaves the known ones where they were, so the demo can still be read. The
    // raised user_version is what marks the file as newer.
    ASSERT_EQ(newer.Exec("ALTER TABLE demos ADD COLUMN rating INTEGER; PRAGMA user_version = 99;"), SQLITE_OK);
  }
  // Taken while no connection is open. Comparing the whole file at the end also catches writes
  // that change no demo, such as one to the header.
  const std::string before = test::ReadWhole(path_);

  {
    DemoIndex index(path_);
    EXPECT_EQ(index.state(), DemoIndex::State::kReadOnly);
    EXPECT_THAT(index.StatusMessage(), Not(IsEmpty()));
    EXPECT_EQ(index.Find(demo.key), demo);
    EXPECT_FALSE(index.Store(Sample("/demos", "b.dm_68")));
    // In a writable index the empty list would remove the demo; here it must do nothing.
    index.ForgetMissing("/demos", {});
    EXPECT_EQ(index.FolderDemos("/demos").size(), 1u);
  }
  EXPECT_EQ(test::ReadWhole(path_), before);
}

TEST_F(DemoIndexTest, WriteLockedByAnotherProgram) {
  const IndexedDemo demo = Sample("/demos", "a.dm_68");
  {
    DemoIndex index(path_);
    ASSERT_TRUE(index.Store(demo));
  }
  OtherProgram other(path_);
  // The transaction stays open, so the deletion is not committed and other connections still see
  // the demo. Reading beside an exclusive transaction works in SQLite's write-ahead log mode, not
  // with a rollback journal.
  ASSERT_EQ(other.Exec("BEGIN EXCLUSIVE; DELETE FROM demos;"), SQLITE_OK);

  DemoIndex index(path_, 50);
  EXPECT_EQ(index.Find(demo.key), demo);  // readers go on while another program writes
  const IndexedDemo second = Sample("/demos", "b.dm_68");
  EXPECT_FALSE(index.Store(second));
  EXPECT_THAT(index.StatusMessage(), Not(IsEmpty()));

  ASSERT_EQ(other.Exec("ROLLBACK"), SQLITE_OK);
  // The same index object stores again once the lock is gone, so one failed store does not shut it
  // off. The rollback also undid the deletion, which makes two demos.
  EXPECT_TRUE(index.Store(second));
  EXPECT_EQ(index.FolderDemos("/demos").size(), 2u);
}

TEST_F(DemoIndexTest, WhollyLockedFileIsNotUsed) {
  OtherProgram other(path_);
  // This file was never opened by an index and has SQLite's default rollback journal, where an
  // exclusive transaction shuts out readers as well.
  ASSERT_EQ(other.Exec("CREATE TABLE t (x); BEGIN EXCLUSIVE; INSERT INTO t VALUES (1);"), SQLITE_OK);

  DemoIndex index(path_, 50);
  EXPECT_EQ(index.state(), DemoIndex::State::kUnavailable);
  EXPECT_THAT(index.StatusMessage(), Not(IsEmpty()));
  const IndexedDemo demo = Sample("/demos", "a.dm_68");
  // An index without a database still takes calls: stores report failure and lookups come back
  // empty.
  EXPECT_FALSE(index.Store(demo));
  EXPECT_EQ(index.Find(demo.key), std::nullopt);
  EXPECT_THAT(index.Folders(), IsEmpty());
}

TEST_F(DemoIndexTest, FolderThatCannotBeMade) {
  // A regular file stands where the database's folder would have to be, so that folder can be
  // neither made nor used.
  data_.Write("file", "not a folder");
  DemoIndex index(DemoIndexPath(data_ / "file"));
  EXPECT_EQ(index.state(), DemoIndex::State::kUnavailable);
  EXPECT_THAT(index.StatusMessage(), Not(IsEmpty()));
  EXPECT_FALSE(index.Store(Sample("/demos", "a.dm_68")));
  EXPECT_THAT(index.FindPlayer("boss"), IsEmpty());
}

TEST_F(DemoIndexTest, FileWithoutWriteAccessIsRead) {
  // Permission bits do not bind the superuser, so the index would be writable and the checks below
  // would fail.
  if (::geteuid() == 0) GTEST_SKIP() << "the superuser writes any file";
  const IndexedDemo demo = Sample("/demos", "a.dm_68");
  {
    DemoIndex index(path_);
    ASSERT_TRUE(index.Store(demo));
  }
  // Without write access to the folder, SQLite cannot create its journal or log beside the
  // database either. The execute bit stays so that the file can still be reached.
  std::filesystem::permissions(data_.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  std::filesystem::permissions(path_, std::filesystem::perms::owner_read);
  DemoIndex index(path_);
  EXPECT_EQ(index.state(), DemoIndex::State::kReadOnly);
  EXPECT_THAT(index.StatusMessage(), Not(IsEmpty()));
  EXPECT_FALSE(index.Store(Sample("/demos", "b.dm_68")));
}

// Two programs store at once, each in batches and one by one, starting on
// a file that does not exist yet: every demo of both is kept.
TEST_F(DemoIndexTest, TwoWritersAtOnce) {
  constexpr int kDemos = 120;
  // Each thread opens its own index, so the two also meet while the database is being created.
  // Both use the same file names, and only the folder keeps their demos apart.
  const auto writer = [&](const std::string& folder) {
    DemoIndex index(path_);
    int stored = 0;
    // Each round stores five demos as a batch and five singly, so 12 rounds make 120.
    for (int i = 0; i < kDemos; i += 10) {
      std::vector<IndexedDemo> batch;
      for (int j = i; j < i + 5; ++j) batch.push_back(Sample(folder, std::to_string(j) + ".dm_68"));
      // A batch counts as five or as nothing, so a single failed store leaves the total below
      // kDemos.
      stored += index.Store(batch) ? 5 : 0;
      for (int j = i + 5; j < i + 10; ++j) stored += index.Store(Sample(folder, std::to_string(j) + ".dm_68")) ? 1 : 0;
      std::this_thread::yield();
    }
    return stored;
  };
  int first = 0, second = 0;
  std::thread one([&] { first = writer("/one"); });
  std::thread two([&] { second = writer("/two"); });
  // The counts are plain integers written by the threads, and may be read only after both joins.
  one.join();
  two.join();
  EXPECT_EQ(first, kDemos);
  EXPECT_EQ(second, kDemos);

  DemoIndex index(path_);
  EXPECT_EQ(index.StatusMessage(), "");  // passes its checks: not damaged
  EXPECT_EQ(index.FolderDemos("/one").size(), static_cast<std::size_t>(kDemos));
  EXPECT_EQ(index.FolderDemos("/two").size(), static_cast<std::size_t>(kDemos));
}

}  // namespace
}  // namespace kv
