#include "core/DescriptionFile.h"

#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>

#include "tests/core/ScratchFolder.h"

namespace kv {
namespace {

TEST(DescriptionFile, PathBesideTheProgram) {
  EXPECT_EQ(DescriptionFilePath("/p/description/map", "duel 1"), "/p/description/map/duel 1.description");
}

TEST(DescriptionFile, LineEndsWrittenAsCrLfAndReadInAnyForm) {
  struct Case {
    const char* text;
    const char* written;
  };
  const Case cases[] = {
      {"", ""},
      {"one", "one"},
      {"one\ntwo", "one\r\ntwo"},
      {"one\n", "one\r\n"},
      {"\n\n", "\r\n\r\n"},
      {"a\r\nb\rc\n", "a\r\nb\r\nc\r\n"},
  };
  test::ScratchFolder folder;
  const std::string path = folder / "d.description";
  for (const Case& c : cases) {
    WriteDescription(path, c.text);
    EXPECT_EQ(test::ReadWhole(path), c.written) << c.text;
    EXPECT_EQ(ReadDescription(path), LineEndsToLf(c.text)) << c.text;
  }
  std::ofstream(path, std::ios::binary) << "a\rb\r\n\r\nc\n\rd";
  EXPECT_EQ(ReadDescription(path), "a\nb\n\nc\n\nd");
}

TEST(DescriptionFile, MissingFileHasNoText) {
  test::ScratchFolder folder;
  EXPECT_EQ(ReadDescription(folder / "none.description"), std::nullopt);
}

// A folder standing where the file belongs can be neither read nor replaced.
TEST(DescriptionFile, UnreadableOrUnwritableFileNamesItselfAndKeepsWhatIsOnDisk) {
  test::ScratchFolder folder;
  const std::string path = folder / "blocked.description";
  std::filesystem::create_directory(path);
  const std::string kept = folder.Write("blocked.description/kept", "old");
  for (const bool writing : {false, true}) {
    try {
      if (writing)
        WriteDescription(path, "new");
      else
        ReadDescription(path);
      ADD_FAILURE() << (writing ? "written" : "read");
    } catch (const std::runtime_error& error) {
      EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
    }
  }
  EXPECT_EQ(test::ReadWhole(kept), "old");
  EXPECT_THROW(WriteDescription(folder / "missing/x.description", "new"), std::runtime_error);
}

}  // namespace
}  // namespace kv
