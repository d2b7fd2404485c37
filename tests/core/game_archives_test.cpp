// The archives of the game's base folders in the engine's order.

#include "core/GameArchives.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/core/ScratchFolder.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

TEST(GameArchives, ABaseFolderLoadsItsArchivesInTheEnginesNameOrder) {
  test::ScratchFolder dir;
  // Capitals compare below "_" and "~", so "_x" and "~z" load after every
  // letter; the letter case of a name does not count.
  for (const char* name : {"zz-maps.pk3", "pak0.pk3", "_x.pk3", "Pak1.PK3", "map-b.pk3",
                           "~z.pk3", "pak10.pk3", "notes.txt", "pk3", "a.pk3.bak"}) {
    dir.Write(name, "PK");
  }
  fs::create_directory(dir / "folder.pk3");  // a folder is no archive
  fs::create_symlink(dir / "map-b.pk3", dir / "linked.pk3");
  const std::vector<std::string> expected = {dir / "linked.pk3", dir / "map-b.pk3",
                                             dir / "pak0.pk3",   dir / "Pak1.PK3",
                                             dir / "pak10.pk3",  dir / "zz-maps.pk3",
                                             dir / "_x.pk3",     dir / "~z.pk3"};
  EXPECT_EQ(ArchivesInLoadOrder(dir.path()), expected);
  EXPECT_TRUE(ArchivesInLoadOrder(dir / "missing").empty());
}

TEST(GameArchives, TheSearchTakesHomeFirstThenTheBaseFolderLastLoadedFirst) {
  test::ScratchFolder dir;
  fs::create_directories(dir / "home/baseoa");
  fs::create_directories(dir / "base/baseoa");
  for (const char* name : {"home/baseoa/z.pk3", "home/baseoa/a.pk3", "base/baseoa/pak0.pk3",
                           "base/baseoa/pak6-patch.pk3", "base/baseoa/map_x.pk3"}) {
    dir.Write(name, "PK");
  }
  EXPECT_EQ(ArchiveSearchOrder({dir / "home/baseoa", "", dir / "base/baseoa"}),
            (std::vector<std::string>{dir / "home/baseoa/z.pk3", dir / "home/baseoa/a.pk3",
                                      dir / "base/baseoa/pak6-patch.pk3",
                                      dir / "base/baseoa/pak0.pk3", dir / "base/baseoa/map_x.pk3"}));

  // The usual archives first, then the rest of the search, each once.
  EXPECT_EQ(ArchivesToTry({dir / "base/baseoa/pak0.pk3", dir / "elsewhere.pk3"}, {dir / "base/baseoa"}),
            (std::vector<std::string>{dir / "base/baseoa/pak0.pk3", dir / "elsewhere.pk3",
                                      dir / "base/baseoa/pak6-patch.pk3",
                                      dir / "base/baseoa/map_x.pk3"}));
}

}  // namespace
}  // namespace kv
