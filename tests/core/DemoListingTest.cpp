#include "core/DemoListing.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string_view>

#include "core/DemoNames.h"
#include "core/NameOrder.h"
#include "tests/core/ScratchFolder.h"

namespace kv {
namespace {

using test::ScratchFolder;

TEST(DemoListing, EstimateAndClockFromFileSize) {
  struct Case {
    std::uint64_t size;
    const char* clock;
  };
  const Case cases[] = {
      {0, "00:00:00"},          {675, "00:00:00"},        {676, "00:00:01"},
      {25000, "00:00:18"},      {75000, "00:00:56"},      {1000000, "00:12:20"},
      {4864865, "01:00:00"},    {4947297, "01:01:01"},    {88561486, "18:12:15"},
      {88561487, "18:12:16"},   {486486487, "100:00:00"}, {~std::uint64_t{0}, "1193046:28:15"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatClock(EstimateSeconds(c.size)), c.clock) << c.size << " bytes";
  }
  EXPECT_EQ(EstimateSeconds(88561486), 65535u);
  EXPECT_EQ(EstimateSeconds(88561487), 65536u);
}

TEST(DemoListing, MapNameFromTheHeader) {
  struct Case {
    std::string header;
    const char* map;
  };
  const std::string pad190(190, 'x');
  const Case cases[] = {
      {"\\mapname\\Q3DM17\\sv_hostname\\x", "q3dm17"},
      {std::string("a\0mapname\0Q3Tourney2\0rest", 25), "q3tourney2"},
      {std::string("mapname\\Dm7\0\\", 14), "dm7"},
      {"mapname\\\\", ""},
      {"\\mapname\\\xC4Q-_.1\\", "\xC4q-_.1"},  // only ASCII capitals are lowered
      {"\\MapName\\q3dm1\\", "-1"},
      {"mapnames\\x\\mapname\\Q3DM2\\", "q3dm2"},       // the first real key counts
      {std::string(193, 'x') + "mapname", "-1"},          // key without its backslash
      {"", "-1"},
      {std::string(195, 'x') + "mapname\\q3dm1\\", "q3dm1"},  // key beyond the first 200 bytes
      {pad190 + "mapname\\abcdefgh\\", "abcdefgh"},          // value across byte 200
      {pad190 + "mapname\\abcdefgh", "abcdefgh"},            // value to the end of the file
      {std::string(65526, 'x') + "mapname\\q3dm1\\", "q3"},  // cut at 64 KiB
      {std::string(65536, 'x') + "mapname\\q3dm1\\", "-1"},
  };
  ScratchFolder dir;
  for (const auto& c : cases) {
    EXPECT_EQ(ReadMapName(dir.Write("a.dm3", c.header)), c.map) << c.header;
  }
  EXPECT_EQ(ReadMapName(dir / "missing.dm3"), "-1");
  EXPECT_EQ(ReadMapName(dir.path()), "-1");
}

// A ".dm3" demo's first message: its header (sequence, length), the game
// state command, its sequence, then the server info as configstring 0.
std::string Dm3Opening(const std::string& server_info, std::size_t message_length) {
  std::string body = std::string("\x02\x9e\x00\x00\x00\x03\x00\x00", 8) + server_info + '\0';
  body.resize(std::max(body.size(), message_length), '\xEE');
  const auto length = static_cast<std::uint32_t>(message_length);
  std::string header("\x2e\x0b\x00\x00", 4);
  for (int i = 0; i < 4; ++i) header.push_back(static_cast<char>(length >> (8 * i)));
  return header + body;
}

TEST(DemoListing, MapNameReadOnToTheEndOfTheFirstMessage) {
  // The server info of a real 1.17 demo: its map name sits at bytes 196 to 200.
  const std::string server_info = "\\g_needpass\\0\\Score_Time\\Waiting for Players\\Players_Active\\2 4\\gamemode"
                                  "\\1V1 DM\\gameversion\\OSP Tourney DM/CA/CTF v(0.99)\\gamename\\osp\\bot_minplayers"
                                  "\\0\\sv_privateClients\\0\\mapname\\Q3DM6\\protocol\\45";
  ScratchFolder dir;
  const std::string real = Dm3Opening(server_info, 2361);
  ASSERT_EQ(real.find("Q3DM6"), 196u);
  EXPECT_EQ(ReadMapName(dir.Write("osp.dm3", real + std::string(5000, '\x01'))), "q3dm6");

  // The search ends with the first message: a map name after it is not the
  // server info's.
  const std::string padded = "\\sv_hostname\\" + std::string(300, 'h');
  EXPECT_EQ(ReadMapName(dir.Write("a.dm3", Dm3Opening(padded, 400) + "\\mapname\\q3dm1\\")), "-1");
  const std::string later_map = padded + "\\mapname\\q3dm7";
  EXPECT_EQ(ReadMapName(dir.Write("b.dm3", Dm3Opening(later_map, 400))), "q3dm7");
  EXPECT_EQ(ReadMapName(dir.Write("c.dm3", Dm3Opening(later_map, 8 + later_map.size() - 3))), "q3");
  // A first message shorter than the first read leaves the first read whole.
  EXPECT_EQ(ReadMapName(dir.Write("d.dm3", Dm3Opening("\\x", 20) + "\\mapname\\q3dm2\\")), "q3dm2");
}

TEST(DemoListing, DemoPathAndStatusTexts) {
  EXPECT_EQ(DemoFilePath("/q3/baseq3/demos", "my demo"), "/q3/baseq3/demos/my demo.dm3");
  EXPECT_EQ(DemoFilePath("/d", ""), "/d/.dm3");
  EXPECT_EQ(DemoListStatus(0), "Demo List: 0 demo(s) selected");
  EXPECT_EQ(PlayListStatus(12), "Play List: 12 demo(s) selected");
}

TEST(DemoListing, NamesOrderCaseSensitivelyAndNeverTie) {
  EXPECT_TRUE(DemoNameLess("a", "b"));
  EXPECT_FALSE(DemoNameLess("b", "a"));
  EXPECT_FALSE(DemoNameLess("a", "a"));
  EXPECT_NE(DemoNameLess("A", "a"), DemoNameLess("a", "A"));
  EXPECT_TRUE(DemoNameLess("", "a"));
}

TEST(DemoListing, ListsEveryDm3EntryInOrder) {
  ScratchFolder dir;
  dir.Write("demo.dm3", "\\mapname\\Q3DM17\\");
  dir.Write(".dm3", "");
  dir.Write(".hidden.dm3", std::string(676, '\0'));
  dir.Write("X.DM3", "mapname\\q3dm1\\");
  dir.Write("Mixed.Dm3", "");
  dir.Write("notes.txt", "mapname\\q3dm1\\");
  dir.Write("a.dm3.bak", "");
  dir.Write("dm3", "");
  std::filesystem::create_directory(dir / "x.dm3");
  std::filesystem::create_directory(dir / "folder");
  ::mkfifo((dir / "pipe.dm3").c_str(), 0600);  // must not block the listing
  std::filesystem::resize_file(dir.Write("huge.dm3", ""), 88561487);

  std::vector<DemoEntry> expected = {
      {"", "-1", "00:00:00", true},
      {".hidden", "-1", "00:00:01", true},
      {"Mixed", "-1", "00:00:00", true},
      {"X", "q3dm1", "00:00:00", true},
      {"demo", "q3dm17", "00:00:00", true},
      {"huge", "-1", "18:12:16", true},
      {"pipe", "-1", "00:00:00", true},
      {"x", "-1", "00:00:00", true},
  };
  std::sort(expected.begin(), expected.end(),
            [](const DemoEntry& a, const DemoEntry& b) { return DemoNameLess(a.demo_name, b.demo_name); });
  EXPECT_EQ(ListDemoDirectory(dir.path()), expected);
}

// Each entry's file state stands beside it, as a stat of its file tells it,
// through the reordering of the listing; entries that are no regular files
// have none. The entries are those of the plain listing.
TEST(DemoListing, ListsEachFilesStateBesideItsEntry) {
  ScratchFolder dir;
  for (int i = 0; i < 40; ++i) dir.Write("demo" + std::to_string(i * 17 % 40) + ".dm3", std::string(i, 'x'));
  dir.Write("duel.dm_68", std::string(5, '\0'));
  std::filesystem::create_directory(dir / "folder.dm3");
  ::mkfifo((dir / "pipe.dm3").c_str(), 0600);

  const DemoDirectoryListing listing = ListDemoDirectoryWithFiles(dir.path());
  EXPECT_EQ(listing.entries, ListDemoDirectory(dir.path()));
  ASSERT_EQ(listing.files.size(), listing.entries.size());
  for (std::size_t i = 0; i < listing.entries.size(); ++i) {
    const std::string& name = listing.entries[i].demo_name;
    const ListedFile& file = listing.files[i];
    struct stat state {};
    ASSERT_EQ(::stat(DemoFilePath(dir.path(), name).c_str(), &state), 0) << name;
    if (!S_ISREG(state.st_mode)) {
      EXPECT_FALSE(file.regular) << name;
      continue;
    }
    EXPECT_TRUE(file.regular) << name;
    EXPECT_EQ(file.size, state.st_size) << name;
    EXPECT_EQ(file.modified_ns, state.st_mtim.tv_sec * 1'000'000'000LL + state.st_mtim.tv_nsec) << name;
    EXPECT_EQ(file.inode, state.st_ino) << name;
  }
  EXPECT_TRUE(ListDemoDirectoryWithFiles(dir / "missing").files.empty());
}

// Entries the caller knows under the files' states are taken as they are,
// without reading the files; the others are read. Only regular files are
// asked about, each once, with the state listed beside its entry.
TEST(DemoListing, TakesEntriesTheCallerKnowsInsteadOfReadingTheFiles) {
  ScratchFolder dir;
  dir.Write("known.dm3", std::string(20, '\0') + "\\mapname\\q3dm1\\");
  dir.Write("unknown.dm3", std::string(20, '\0') + "\\mapname\\q3dm2\\");
  dir.Write("duel.dm_68", std::string(5, '\0'));
  std::filesystem::create_directory(dir / "folder.dm3");
  const DemoEntry known{"known", "q3dm17", "00:10:00", false};

  std::map<std::string, ListedFile> asked;
  const DemoDirectoryListing listing =
      ListDemoDirectoryWithFiles(dir.path(), [&](const std::string& file_name, const ListedFile& file) {
        EXPECT_TRUE(asked.emplace(file_name, file).second) << file_name;
        return file_name == "known.dm3" ? &known : nullptr;
      });

  std::vector<DemoEntry> expected = ListDemoDirectory(dir.path());
  ASSERT_EQ(listing.entries.size(), expected.size());
  for (DemoEntry& entry : expected) {
    if (entry.demo_name == "known") entry = known;
  }
  EXPECT_EQ(listing.entries, expected);
  std::map<std::string, ListedFile> regular;
  for (std::size_t i = 0; i < listing.entries.size(); ++i) {
    if (listing.files[i].regular) regular.emplace(DemoFileName(listing.entries[i].demo_name), listing.files[i]);
  }
  ASSERT_EQ(asked.size(), regular.size()) << "the directory is not asked about";
  for (const auto& [name, file] : regular) {
    ASSERT_TRUE(asked.contains(name)) << name;
    EXPECT_EQ(asked[name].inode, file.inode) << name;
    EXPECT_EQ(asked[name].size, file.size) << name;
    EXPECT_EQ(asked[name].modified_ns, file.modified_ns) << name;
  }
}

// Switches LC_COLLATE to en_US.UTF-8 for the test's duration: the one the
// build compiled into KV_TEST_LOCALES_DIR, else one the machine has.
class LanguageCollation {
 public:
  LanguageCollation() : previous_(std::setlocale(LC_COLLATE, nullptr)) {
    ::setenv("LOCPATH", KV_TEST_LOCALES_DIR, 1);  // glibc reads it at every setlocale
    active_ = std::setlocale(LC_COLLATE, "en_US.UTF-8") != nullptr;
    ::unsetenv("LOCPATH");
    if (!active_) active_ = std::setlocale(LC_COLLATE, "en_US.UTF-8") != nullptr;
  }
  ~LanguageCollation() { std::setlocale(LC_COLLATE, previous_.c_str()); }
  bool active() const { return active_; }

 private:
  std::string previous_;
  bool active_ = false;
};

TEST(DemoListing, ListingFollowsTheUsersCollation) {
  LanguageCollation collation;
  if (!collation.active()) GTEST_SKIP() << "no language locale installed";
  EXPECT_TRUE(DemoNameLess("apple", "Banana"));  // letters before case
  EXPECT_NE(DemoNameLess("a", "A"), DemoNameLess("A", "a"));
  ScratchFolder dir;
  std::vector<std::string> names = {"b", "A", "a", "B", "a-1", "a1", "\xc3\xa4", "z", "Z", "_x"};
  for (const auto& name : names) dir.Write(name + ".dm3", "");
  std::sort(names.begin(), names.end(), DemoNameLess);
  std::vector<std::string> listed;
  for (const auto& entry : ListDemoDirectory(dir.path())) listed.push_back(entry.demo_name);
  EXPECT_EQ(listed, names);
}

// Many names at once, with shared prefixes, letter cases, accents, prefixes of
// one another and repeats: their order is the one a stable sort by
// DemoNameLess gives, in byte order and in a language's collation.
TEST(DemoListing, ManyNamesAreOrderedAsOneByOne) {
  const char* const parts[] = {"a", "A", "b", "-", "_", "1", "10", "\xc3\xa4", "Z", " ", "q3dm17-", ""};
  std::mt19937 random(7);
  std::vector<std::string> names;
  for (int i = 0; i < 3000; ++i) {
    std::string name = i % 3 == 0 ? "anarki-q3dm" : "";
    for (int n = int(random() % 6); n >= 0; --n) name += parts[random() % std::size(parts)];
    names.push_back(name);
  }
  std::vector<const std::string*> views;
  for (const std::string& name : names) views.push_back(&name);
  const auto expected_order = [&] {
    std::vector<std::uint32_t> order(names.size());
    for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return DemoNameLess(names[a], names[b]); });
    return order;
  };
  EXPECT_EQ(DemoNameOrder(views), expected_order()) << "byte order";
  LanguageCollation collation;
  if (!collation.active()) GTEST_SKIP() << "no language locale installed";
  EXPECT_EQ(DemoNameOrder(views), expected_order()) << "en_US.UTF-8";
}

// The listing opens every file; none stays open afterwards.
TEST(DemoListing, ListingLeavesNoFileOpen) {
  const auto open_descriptors = [] {
    return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {});
  };
  ScratchFolder dir;
  for (int i = 0; i < 150; ++i) dir.Write("demo" + std::to_string(i) + ".dm3", "mapname\\q3dm1\\");
  const auto before = open_descriptors();
  EXPECT_EQ(ListDemoDirectory(dir.path()).size(), 150u);
  EXPECT_EQ(open_descriptors(), before);
}

TEST(DemoListing, MissingOrEmptyDirectoryGivesNoEntries) {
  ScratchFolder dir;
  EXPECT_TRUE(ListDemoDirectory(dir.path()).empty());
  EXPECT_TRUE(ListDemoDirectory(dir / "missing").empty());
  EXPECT_TRUE(ListDemoDirectory(dir.Write("file.dm3", "")).empty());
}

}  // namespace
}  // namespace kv
