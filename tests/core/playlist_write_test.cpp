#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "core/PlayList.h"
#include "tests/core/ScratchFolder.h"

namespace kv {
namespace {

using test::ReadWhole;
using test::ScratchFolder;

std::vector<DemoEntry> Entries(const std::vector<std::string>& names) {
  std::vector<DemoEntry> entries;
  for (const std::string& name : names) entries.push_back({name, "q3dm17", "00:01:00"});
  return entries;
}

Settings Options(bool loop_demos, bool time_demos) {
  Settings settings;
  settings.loop_demos = loop_demos;
  settings.time_demos = time_demos;
  return settings;
}

struct WriteCase {
  std::vector<std::string> names;
  bool loop_demos;
  bool time_demos;
  std::string expected;
};

TEST(WritePlayList, WritesTheChainByteForByte) {
  const WriteCase cases[] = {
      {{"a"}, true, false,
       "timedemo 0\r\nset d1 \"demo a; set nextdemo vstr d1\"\r\nvstr d1\r\n"},
      // A timed chain marks each demo on the console for the results' reader.
      {{"a"}, false, true, "timedemo 1\r\nset d1 \"demo a; echo kinoreel-vezidir-demo 1\"\r\nvstr d1\r\n"},
      {{"a", "b"}, true, false,
       "timedemo 0\r\nset d1 \"demo a; set nextdemo vstr d2\"\r\n"
       "set d2 \"demo b; set nextdemo vstr d1\"\r\nvstr d1\r\n"},
      {{"a", "b", "c"}, false, true,
       "timedemo 1\r\nset d1 \"demo a; echo kinoreel-vezidir-demo 1; set nextdemo vstr d2\"\r\n"
       "set d2 \"demo b; echo kinoreel-vezidir-demo 2; set nextdemo vstr d3\"\r\n"
       "set d3 \"demo c; echo kinoreel-vezidir-demo 3\"\r\nvstr d1\r\n"},
  };
  ScratchFolder folder;
  for (const WriteCase& c : cases) {
    const std::string path = folder / "list.cfg";
    WritePlayList(path, Entries(c.names), Options(c.loop_demos, c.time_demos));
    EXPECT_EQ(ReadWhole(path), c.expected) << c.names.size() << " entries";
  }
}

TEST(WritePlayList, NumbersPastNineAndUnusualNamesAreWrittenUnchanged) {
  std::vector<std::string> names;
  for (int i = 1; i <= 11; ++i) names.push_back("n" + std::to_string(i));
  names[9] = "with\\back~'quote";
  ScratchFolder folder;
  const std::string path = folder / "list.cfg";
  WritePlayList(path, Entries(names), Options(false, false));
  const std::string text = ReadWhole(path);
  EXPECT_NE(text.find("set d9 \"demo n9; set nextdemo vstr d10\"\r\n"), std::string::npos);
  EXPECT_NE(text.find("set d10 \"demo with\\back~'quote; set nextdemo vstr d11\"\r\n"),
            std::string::npos);
  EXPECT_NE(text.find("set d11 \"demo n11\"\r\nvstr d1\r\n"), std::string::npos);
}

TEST(WritePlayList, ReplacesTheOldFileWholeAndLeavesNoTemporaryFile) {
  ScratchFolder folder;
  const std::string path = folder.Write("list.cfg", std::string(5000, 'x'));
  std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  WritePlayList(path, Entries({"a"}), Options(false, false));
  EXPECT_EQ(ReadWhole(path), "timedemo 0\r\nset d1 \"demo a\"\r\nvstr d1\r\n");
  EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  int files = 0;
  for ([[maybe_unused]] const auto& item : std::filesystem::directory_iterator(folder.path())) ++files;
  EXPECT_EQ(files, 1);
}

TEST(WritePlayList, ASymbolicLinkIsReplacedItselfAndItsTargetLeftAlone) {
  ScratchFolder folder;
  const std::string real = folder.Write("real.cfg", "old");
  std::filesystem::create_symlink(real, folder / "link.cfg");
  WritePlayList(folder / "link.cfg", Entries({"a"}), Options(false, false));
  EXPECT_FALSE(std::filesystem::is_symlink(folder / "link.cfg"));
  EXPECT_EQ(ReadWhole(folder / "link.cfg"), "timedemo 0\r\nset d1 \"demo a\"\r\nvstr d1\r\n");
  EXPECT_EQ(ReadWhole(real), "old");
}

TEST(WritePlayList, AFileThatCannotBeWrittenThrowsNamingIt) {
  ScratchFolder folder;
  std::filesystem::create_directory(folder / "taken.cfg");
  // Read-only in a writable folder: refused although a rename could replace it.
  const std::string read_only = folder.Write("read-only.cfg", "kept");
  std::filesystem::permissions(read_only, std::filesystem::perms::owner_read |
                                              std::filesystem::perms::group_read |
                                              std::filesystem::perms::others_read);
  for (const std::string& path : {folder / "missing/list.cfg", folder / "taken.cfg", read_only}) {
    try {
      WritePlayList(path, Entries({"a"}), Options(true, false));
      ADD_FAILURE() << "no error for " << path;
    } catch (const std::runtime_error& error) {
      EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
    }
  }
  EXPECT_TRUE(std::filesystem::is_directory(folder / "taken.cfg"));
  EXPECT_TRUE(std::filesystem::is_empty(folder / "taken.cfg"));
  EXPECT_EQ(ReadWhole(read_only), "kept");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 2)
      << "a temporary file stayed behind";
}

TEST(WritePlayList, RefusesNamesThatWouldInjectConsoleCommands) {
  const std::pair<std::string, std::string> unsafe[] = {
      {"x\"; quit; \"", "a double quote"},
      {"x; quit", "a \";\""},
      {"x\nquit", "a control character"},
      {"x\rquit", "a control character"},
      {std::string("x\0y", 3), "a control character"},
      {"x\x7Fy", "a control character"},
      {"x\ty", "a control character"},
      {"x y", "a blank"},
      // The console splits words at bytes from 0x80 on, as at a blank.
      {"x\xC3\xBCy", "a byte of 0x80 or above"},
      {"x\xFF", "a byte of 0x80 or above"},
  };
  ScratchFolder folder;
  const std::string path = folder.Write("list.cfg", "old");
  for (const auto& [name, reason] : unsafe) {
    const std::vector<DemoEntry> list = Entries({"fine", name});
    const auto message = UnsafePlayListMessage(list);
    ASSERT_TRUE(message.has_value()) << name;
    EXPECT_NE(message->find(reason), std::string::npos) << *message;
    EXPECT_NE(message->find("\"x"), std::string::npos) << *message;
    EXPECT_THROW(WritePlayList(path, list, Options(true, false)), std::invalid_argument);
    EXPECT_EQ(ReadWhole(path), "old");
  }
  EXPECT_NE(UnsafePlayListMessage(Entries({"x\nquit"}))->find("x\\x0Aquit"), std::string::npos);
  EXPECT_FALSE(UnsafePlayListMessage(Entries({"a-b", "back\\slash", "it's", "~x_1.dm_68"})));
}

}  // namespace
}  // namespace kv
