// Where the program keeps its files: the choice between the portable layout
// and the desktop's base directories, and the facts it is made from.

#include "core/ProgramFolders.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "core/AboutText.h"
#include "core/SettingsFile.h"
#include "tests/core/PlayListFakes.h"
#include "tests/core/ScratchFolder.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

// The rows below fill this struct by position, and ProgramPlace has several bools side by side.
// Reordering its fields would still compile but would change what every row means.
struct PlaceCase {
  const char* what;
  ProgramPlace place;
  ProgramFolders expected;
};

TEST(ProgramFolders, ChoiceByPlace) {
  // The rows show the order in which the choice is made. A build folder wins over everything, then
  // a writable folder that already holds the settings file; both give the portable layout.
  // Otherwise absolute XDG variables are used, then the defaults under the home folder. An install
  // finds its resources in the share folder next to its program folder, so /opt/kv/bin gives
  // /opt/kv/share/kinoreel-vezidir, even in the row where settings and data fall back to /usr/bin.
  const PlaceCase cases[] = {
      {"build folder, no settings file yet",
       {"/src/build/app", true, true, false, true, "", "", "/home/u"},
       {"/src/build/app", "/src/build/app", "/src/build/app", true}},
      {"build folder wins over set XDG variables",
       {"/src/build/app", true, true, true, true, "/x/config", "/x/data", "/home/u"},
       {"/src/build/app", "/src/build/app", "/src/build/app", true}},
      {"writable folder of its own holding the settings file",
       {"/home/u/kv", false, true, true, true, "", "", "/home/u"},
       {"/home/u/kv", "/home/u/kv", "/home/u/kv", true}},
      {"writable folder without a settings file is an install",
       {"/home/u/.local/bin", false, true, false, false, "", "", "/home/u"},
       {"/home/u/.config/kinoreel-vezidir", "/home/u/.local/share/kinoreel-vezidir",
        "/home/u/.local/share/kinoreel-vezidir", false}},
      {"read-only install with a settings file beside it",
       {"/usr/bin", false, false, true, false, "", "", "/home/u"},
       {"/home/u/.config/kinoreel-vezidir", "/home/u/.local/share/kinoreel-vezidir",
        "/usr/share/kinoreel-vezidir", false}},
      {"read-only install, XDG variables set",
       {"/opt/kv/bin", false, false, false, false, "/x/config", "/x/data", "/home/u"},
       {"/x/config/kinoreel-vezidir", "/x/data/kinoreel-vezidir", "/opt/kv/share/kinoreel-vezidir",
        false}},
      {"relative XDG variables count as unset",
       {"/usr/bin", false, false, false, false, "config", "data", "/home/u"},
       {"/home/u/.config/kinoreel-vezidir", "/home/u/.local/share/kinoreel-vezidir",
        "/usr/share/kinoreel-vezidir", false}},
      {"no home and no XDG variables: beside the executable",
       {"/usr/bin", false, false, false, false, "", "", ""},
       {"/usr/bin", "/usr/bin", "/usr/share/kinoreel-vezidir", true}},
      {"no home, but both XDG variables",
       {"/usr/bin", false, false, false, false, "/x/config", "/x/data", ""},
       {"/x/config/kinoreel-vezidir", "/x/data/kinoreel-vezidir", "/usr/share/kinoreel-vezidir",
        false}},
  };
  for (const PlaceCase& c : cases) {
    // Names the failing row, since the four checks below look alike for each of them.
    SCOPED_TRACE(c.what);
    const ProgramFolders folders = ChooseProgramFolders(c.place);
    EXPECT_EQ(folders.settings_dir, c.expected.settings_dir);
    EXPECT_EQ(folders.data_dir, c.expected.data_dir);
    EXPECT_EQ(folders.resource_dir, c.expected.resource_dir);
    EXPECT_EQ(folders.portable, c.expected.portable);
  }
}

TEST(ProgramFolders, LookAtTheRunningSystem) {
  test::ScratchFolder dir;
  const std::string program = dir / "bin";
  fs::create_directories(program);
  fs::create_directory_symlink(program, dir / "link");
  // The three guards are named objects, so they live until the test ends and cover both looks at
  // the folder. Unnamed temporaries would be gone after their own statement.
  const test::ScopedEnvironment config("XDG_CONFIG_HOME", "/x/config");
  const test::ScopedEnvironment data("XDG_DATA_HOME", "");
  const test::ScopedEnvironment home("HOME", "/home/tester");

  // The second argument is the build folder to compare with. It is given as a link, so comparing
  // the two path strings would not be enough.
  ProgramPlace place = LookAtProgramPlace(program, dir / "link");
  EXPECT_TRUE(place.build_folder);  // the same folder reached through a link
  EXPECT_TRUE(place.program_dir_writable);
  EXPECT_FALSE(place.settings_beside_program);
  EXPECT_FALSE(place.readme_beside_program);
  EXPECT_EQ(place.xdg_config_home, "/x/config");
  EXPECT_EQ(place.xdg_data_home, "");
  EXPECT_EQ(place.user_home, "/home/tester");

  // Both files are empty: their presence alone turns the two answers from false to true. They are
  // written only after the first look, so the same folder serves for both cases.
  dir.Write("bin/Kinoreel Vezidir.ini", "");
  dir.Write("bin/Kinoreel Vezidir 1.0 Beta.txt", "");
  // An empty build folder path matches no program folder, not even the one that matched above.
  place = LookAtProgramPlace(program, "");
  EXPECT_FALSE(place.build_folder);
  EXPECT_TRUE(place.settings_beside_program);
  EXPECT_TRUE(place.readme_beside_program);
}

TEST(ProgramFolders, MissingFoldersAreMadeTheUsersAlone) {
  test::ScratchFolder dir;
  // Neither the two folders nor their parents exist yet, so the call has to make several levels at
  // once.
  const ProgramFolders folders{dir / "config/kinoreel-vezidir", dir / "share/data/kinoreel-vezidir",
                               dir / "share", false};
  CreateProgramFolders(folders);
  // The third path, share/data, is only a parent made on the way, and it must be as private as the
  // folders asked for.
  for (const std::string& made : {folders.settings_dir, folders.data_dir, dir / "share/data"}) {
    SCOPED_TRACE(made);
    ASSERT_TRUE(fs::is_directory(made));
    // The mask keeps only the read, write and execute bits, so a set-group-ID bit inherited from
    // the parent folder does not matter here.
    EXPECT_EQ(fs::status(made).permissions() & fs::perms::all, fs::perms::owner_all);
  }
  // An existing folder keeps its mode.
  fs::permissions(folders.data_dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
  // The folder now has mode 0750. A second call must leave it so, because the user may have opened
  // it to a group on purpose.
  CreateProgramFolders(folders);
  EXPECT_EQ(fs::status(folders.data_dir).permissions() & fs::perms::all,
            fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
}

}  // namespace
}  // namespace kv
