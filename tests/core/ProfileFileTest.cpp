/*
 * Checks the reading and writing of INI-style settings files by ProfileFile: how names and values
 * are matched and trimmed, which lines survive an edit, and what Save does to the file on disk. A
 * typical test loads or parses text, changes it in memory with Write, and compares the bytes after
 * Save. The later tests make Save fail and expect an exception, with the old file whole and no
 * temporary file beside it.
 */
#include "core/ProfileFile.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <stdexcept>

#include "tests/core/ScratchFolder.h"

namespace kv {
namespace {

using test::ReadWhole;
using test::ScratchFolder;

TEST(ProfileFile, NamesMatchWithoutCaseAndBlanksAreIgnored) {
  ScratchFolder dir;
  const auto path = dir.Write("a.ini",
                              "; a comment\n"
                              "  [ Directories ]  \n"
                              "  Q3A_Dir  =  /games/quake 3  \n"
                              "empty=\n"
                              "crlf = v\r\n"
                              "[Other]\n"
                              "q3a_dir=wrong section\n");
  const auto file = ProfileFile::Load(path);
  // The blank inside the value stays, and the key of the same name under [Other] does not
  // interfere.
  EXPECT_EQ(file.Find("directories", "q3a_dir"), "/games/quake 3");
  // Names passed to Find are trimmed and matched without case too, not just those in the file.
  EXPECT_EQ(file.Find("DIRECTORIES", " Q3A_DIR "), "/games/quake 3");
  EXPECT_EQ(file.Find("Directories", "empty"), "");
  EXPECT_EQ(file.Find("Directories", "crlf"), "v");
  EXPECT_EQ(file.Find("Other", "q3a_dir"), "wrong section");
}

TEST(ProfileFile, OnePairOfSurroundingQuotesIsDroppedAndWrittenValuesReadBackWhole) {
  // One pair goes at most, and only if both ends carry the same quote: ""x"" keeps its inner pair,
  // while a lone quote or a mixed pair is left as it is.
  const std::pair<std::string, std::string> read_cases[] = {
      {"\"/games/quake 3\"", "/games/quake 3"}, {"'/games/q3'", "/games/q3"},
      {"  \"padded\"  ", "padded"},            {"\"\"x\"\"", "\"x\""},
      {"\"\"", ""},                            {"\"", "\""},
      {"\"open", "\"open"},                    {"\"mixed'", "\"mixed'"},
      {"\"a\" b \"c\"", "a\" b \"c"},
  };
  for (const auto& [stored, value] : read_cases) {
    EXPECT_EQ(ProfileFile::Parse("[S]\nk=" + stored + "\n").Find("S", "k"), value) << stored;
  }
  ProfileFile file;
  // Quotes or blanks at the ends would be lost in reading, so Write has to store such values in a
  // form that Parse turns back into the original.
  for (const std::string value : {"\"quoted\"", "'single'", " lead", "trail\t", "in \"side\"", "plain"}) {
    file.Write("S", "k", value);
    EXPECT_EQ(ProfileFile::Parse(file.Text()).Find("S", "k"), value) << file.Text();
  }
  // Each write replaced the one before, leaving a single line, and a value that needs no quotes
  // gets none.
  EXPECT_EQ(file.Text(), "[S]\nk=plain\n");
}

TEST(ProfileFile, MissingFileSectionOrKeyGivesTheDefault) {
  ScratchFolder dir;
  EXPECT_EQ(ProfileFile::Load(dir / "none.ini").Read("S", "k", "fallback"), "fallback");
  const auto path = dir.Write("a.ini", "[S]\nk=v\nnot a key line\n");
  const auto file = ProfileFile::Load(path);
  EXPECT_EQ(file.Read("T", "k", "fallback"), "fallback");
  EXPECT_EQ(file.Read("S", "x", "fallback"), "fallback");
  // A line without an equals sign is no key, not even one with an empty value.
  EXPECT_EQ(file.Read("S", "not a key line", "fallback"), "fallback");
  // A folder in place of the file reads as a missing file.
  EXPECT_EQ(ProfileFile::Load(dir.path()).Read("S", "k", "fallback"), "fallback");
}

TEST(ProfileFile, ValuesAreCutTo2047Characters) {
  ScratchFolder dir;
  ProfileFile file;
  file.Write("S", "exact", std::string(2047, 'a'));
  file.Write("S", "long", std::string(5000, 'b'));
  file.Save(dir / "a.ini");
  // The values are compared after a save and a load, so the test does not settle which of the
  // steps makes the cut.
  const auto read = ProfileFile::Load(dir / "a.ini");
  EXPECT_EQ(read.Find("S", "exact"), std::string(2047, 'a'));
  EXPECT_EQ(read.Find("S", "long"), std::string(2047, 'b'));
}

TEST(ProfileFile, WritingReplacesInPlaceAddsKeysAndSectionsAndKeepsOtherLines) {
  ScratchFolder dir;
  const auto path = dir.Write("a.ini",
                              "; kept comment\n"
                              "[First]\n"
                              "a=1\n"
                              "junk without equals\n"
                              "B = 2\n"
                              "\n"
                              "[Second]\n"
                              "c=3\n");
  auto file = ProfileFile::Load(path);
  // The line keeps its place but is written anew: "B = 2" becomes "b=20", with the caller's
  // spelling and no blanks.
  file.Write("first", "b", "20");
  // A new key goes below the last line of its section, above the blank line that parts it from the
  // next.
  file.Write("FIRST", "new", "x");
  // A new section goes to the end, with a blank line before it.
  file.Write("Third", "d", "4");
  file.Save(path);
  EXPECT_EQ(ReadWhole(path),
            "; kept comment\n"
            "[First]\n"
            "a=1\n"
            "junk without equals\n"
            "b=20\n"
            "new=x\n"
            "\n"
            "[Second]\n"
            "c=3\n"
            "\n"
            "[Third]\n"
            "d=4\n");
}

TEST(ProfileFile, SaveCreatesTheFileAndKeepsWindowsLineEnds) {
  ScratchFolder dir;
  ProfileFile fresh;
  fresh.Write("S", "k", "v");
  fresh.Save(dir / "new.ini");
  EXPECT_EQ(ReadWhole(dir / "new.ini"), "[S]\nk=v\n");

  const auto path = dir.Write("crlf.ini", "[S]\r\nk=v\r\n");
  auto file = ProfileFile::Load(path);
  EXPECT_EQ(file.Find("S", "k"), "v");
  // The rewritten line must take the CR LF ends of the loaded file, whereas a fresh file gets
  // plain LF.
  file.Write("S", "k", "w");
  file.Save(path);
  EXPECT_EQ(ReadWhole(path), "[S]\r\nk=w\r\n");
}

TEST(ProfileFile, ReplacedFileKeepsItsPermissionsAndALinkIsReplacedNotFollowed) {
  ScratchFolder dir;
  const auto path = dir.Write("a.ini", "[S]\nk=old\n");
  ::chmod(path.c_str(), 0640);
  const auto target = dir.Write("elsewhere.ini", "[S]\nk=theirs\n");
  std::filesystem::create_symlink(target, dir / "link.ini");
  for (const std::string& file_path : {path, dir / "link.ini"}) {
    auto file = ProfileFile::Load(file_path);
    file.Write("S", "k", "new");
    file.Save(file_path);
    EXPECT_EQ(ReadWhole(file_path), "[S]\nk=new\n");
  }
  struct stat state {};
  ASSERT_EQ(::stat(path.c_str(), &state), 0);
  // The mask keeps the permission bits and drops the file type that st_mode also holds.
  EXPECT_EQ(state.st_mode & 07777, 0640u);
  // Save put a regular file in the link's place, so the file it pointed to still has its old text.
  EXPECT_FALSE(std::filesystem::is_symlink(dir / "link.ini"));
  EXPECT_EQ(ReadWhole(target), "[S]\nk=theirs\n");
}

TEST(ProfileFile, AReadOnlyFileIsRefusedAndLeftAsItWas) {
  ScratchFolder dir;
  const auto path = dir.Write("a.ini", "[S]\nk=old\n");
  ::chmod(path.c_str(), 0444);
  // Replacing a file by renaming needs write permission on the folder only, so the file's own
  // read-only mode has to be respected separately.
  auto file = ProfileFile::Load(path);
  file.Write("S", "k", "new");
  try {
    file.Save(path);
    ADD_FAILURE() << "Save did not throw";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
  }
  EXPECT_EQ(ReadWhole(path), "[S]\nk=old\n");
  // A single entry means that no temporary file was left.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

// Files may grow to at most `bytes` while it lives; writes beyond fail.
class FileSizeLimit {
 public:
  // The limit holds for the whole process, so the object should live no longer than the write
  // under test.
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    // By default this signal ends the process; ignored, it lets the write fail with an error that
    // Save can report.
    previous_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    // Only the soft limit is lowered. The hard one stays, so the old value can be set again
    // without privileges.
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  // The limit is lifted before the old handler returns, so no write can meet the low limit with
  // the signal active.
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previous_handler_);
  }

 private:
  rlimit saved_{};
  void (*previous_handler_)(int) = nullptr;
};

TEST(ProfileFile, FailedSaveThrowsNamingTheFileAndLeavesTheOldOneWhole) {
  ScratchFolder dir;
  const auto path = dir.Write("a.ini", "[S]\nk=old\n");
  auto file = ProfileFile::Load(path);
  // Even cut to 2047 characters, the value is well over the 1024 bytes allowed below.
  file.Write("S", "k", std::string(4096, 'n'));
  try {
    // Declared inside the try block, so the limit is already lifted when the catch block runs.
    FileSizeLimit limit(1024);
    file.Save(path);
    ADD_FAILURE() << "Save did not throw";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
  }
  EXPECT_EQ(ReadWhole(path), "[S]\nk=old\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1)
      << "the temporary file stayed behind";
}

TEST(ProfileFile, SaveIntoMissingFolderThrows) {
  ScratchFolder dir;
  ProfileFile file;
  file.Write("S", "k", "v");
  // Save does not create the folder it is to write into.
  EXPECT_THROW(file.Save(dir / "missing/a.ini"), std::runtime_error);
}

}  // namespace
}  // namespace kv
