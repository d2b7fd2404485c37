#include "core/DescriptionFile.h"

#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>

#include "core/PlayerDescriptionFile.h"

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

// A description is read up to its cap and no further: a link to an endless
// device or a file one byte too long is refused with a message naming the
// file and the cap.
TEST(DescriptionFile, ReadsUpToTheCapAndRefusesMore) {
  test::ScratchFolder folder;
  const std::string full = folder.Write("full.description", std::string(kMaxDescriptionBytes, 'x'));
  EXPECT_EQ(ReadDescription(full)->size(), kMaxDescriptionBytes);

  const std::string over = folder.Write("over.description", std::string(kMaxDescriptionBytes + 1, 'x'));
  const std::string endless = folder / "endless.description";
  std::filesystem::create_symlink("/dev/zero", endless);
  for (const std::string& path : {over, endless}) {
    try {
      ReadDescription(path);
      ADD_FAILURE() << path << " was read";
    } catch (const std::runtime_error& error) {
      const std::string message = error.what();
      EXPECT_NE(message.find(path), std::string::npos) << message;
      EXPECT_NE(message.find("larger than 8 MiB"), std::string::npos) << message;
    }
  }
}

// The longest names the folder's file system takes can be saved: the
// temporary file written first has a short name of its own.
TEST(DescriptionFile, TheLongestNamesTheFolderTakesCanBeSaved) {
  test::ScratchFolder folder;
  for (const std::size_t length : {236u, 240u, 243u}) {
    const std::string name(length, 'n');
    WriteDescription(DescriptionFilePath(folder.path(), name), "demo notes");
    EXPECT_EQ(test::ReadWhole(folder / (name + ".description")), "demo notes") << length;
  }
  std::filesystem::create_directory(folder / "players");
  for (const std::size_t length : {236u, 243u}) {
    const std::string name(length, 'p');
    WritePlayerDescription(folder / "players", name, "player notes");
    EXPECT_EQ(ReadPlayerDescription(folder / "players", name), "player notes") << length;
  }
  // Only the saved files remain: no temporary one is left behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder / "players"),
                          std::filesystem::directory_iterator()),
            2);
}

}  // namespace
}  // namespace kv
