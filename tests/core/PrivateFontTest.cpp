/*
 * Checks that PrivateFont puts a font file into the working directory, registers it, and on Remove
 * or destruction unregisters it and deletes the file. When the name is taken by something else, or
 * the registry refuses the file, the font must be registered from memory instead. A fake registry
 * records which way was taken, and the fixture gives each test an empty working directory.
 */
#include "core/PrivateFont.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/core/ScratchFolder.h"

namespace kv {
namespace {

using test::ReadWhole;
using test::ScratchFolder;

// Records what the font code registers; refuses file registration on request.
class FakeFontRegistry : public FontRegistry {
 public:
  bool RegisterFile(const std::string& path) override {
    file = path;
    // Looked up during the call, since the file is gone again after Remove.
    file_existed_when_registered = std::filesystem::exists(path);
    return accept_files;
  }
  bool RegisterData(const std::vector<std::uint8_t>& font_data) override {
    data = font_data;
    return true;
  }
  void Unregister() override { ++unregistered; }

  bool accept_files = true;
  std::string file;
  bool file_existed_when_registered = false;
  std::vector<std::uint8_t> data;
  int unregistered = 0;
};

// Runs the test inside a scratch folder as the working directory.
class PrivateFontTest : public ::testing::Test {
 protected:
  // Members are built in order of declaration, so dir_ exists before the body moves into it.
  PrivateFontTest() : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir_.path());
  }
  // The body runs before the members are destroyed, so the process has left the scratch folder by
  // the time dir_ goes.
  ~PrivateFontTest() override { std::filesystem::current_path(previous_); }

  const std::vector<std::uint8_t> font_{0, 1, 0, 0, 'Q', 'U', 'A', 'K', 'E'};
  // Built from font_, which therefore must stay declared before it.
  const std::string font_text_{font_.begin(), font_.end()};
  ScratchFolder dir_;
  FakeFontRegistry registry_;

 private:
  std::filesystem::path previous_;
};

TEST_F(PrivateFontTest, WritesRegistersAndRemovesItsFile) {
  PrivateFont font(registry_);
  font.Install(font_);
  EXPECT_EQ(ReadWhole(dir_ / "QUAKE___.ttf"), font_text_);
  EXPECT_EQ(registry_.file, dir_ / "QUAKE___.ttf");
  EXPECT_TRUE(registry_.file_existed_when_registered);
  EXPECT_TRUE(registry_.data.empty());
  font.Remove();
  EXPECT_EQ(registry_.unregistered, 1);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "QUAKE___.ttf"));
  font.Remove();  // a second call does nothing
  EXPECT_EQ(registry_.unregistered, 1);
}

TEST_F(PrivateFontTest, AnIdenticalLeftoverIsTakenAsOurs) {
  dir_.Write("QUAKE___.ttf", font_text_);
  {
    PrivateFont font(registry_);
    font.Install(font_);
    EXPECT_EQ(registry_.file, dir_ / "QUAKE___.ttf");
  }  // leaving the scope removes it
  EXPECT_EQ(registry_.unregistered, 1);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "QUAKE___.ttf"));
}

TEST_F(PrivateFontTest, TheUsersFileIsKeptAndTheFontComesFromMemory) {
  // Three near misses: other content, the font with one byte more, and an empty file. Just an
  // exact match counts as our own leftover.
  for (const std::string& users : {std::string("another font"), font_text_ + "x", std::string()}) {
    dir_.Write("QUAKE___.ttf", users);
    FakeFontRegistry registry;
    PrivateFont font(registry);
    font.Install(font_);
    EXPECT_TRUE(registry.file.empty());
    EXPECT_EQ(registry.data, font_);
    font.Remove();
    EXPECT_EQ(registry.unregistered, 1);
    EXPECT_EQ(ReadWhole(dir_ / "QUAKE___.ttf"), users);
  }
}

TEST_F(PrivateFontTest, AFolderOfThatNameIsLeftAlone) {
  std::filesystem::create_directory(dir_ / "QUAKE___.ttf");
  PrivateFont font(registry_);
  font.Install(font_);
  EXPECT_EQ(registry_.data, font_);
  font.Remove();
  EXPECT_TRUE(std::filesystem::is_directory(dir_ / "QUAKE___.ttf"));
}

TEST_F(PrivateFontTest, RefusedFileRegistrationFallsBackToMemoryAndStillDeletesOurFile) {
  // The file has been written by the time it is refused, so Remove must delete it although the
  // font came from memory.
  registry_.accept_files = false;
  PrivateFont font(registry_);
  font.Install(font_);
  EXPECT_EQ(registry_.data, font_);
  font.Remove();
  EXPECT_EQ(registry_.unregistered, 1);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "QUAKE___.ttf"));
}

}  // namespace
}  // namespace kv
