/*
 * Checks how the desktop folder is found and how a program shortcut is written there as a desktop
 * entry. The folder tests point HOME and XDG_CONFIG_HOME at a scratch folder, so the settings of
 * the user running them play no part. The shortcut tests compare the written text, since the
 * quoting and escaping rules of that format are where a path can go wrong, and then look at what
 * happens to files already in the way.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "core/WinUtil.h"
#include "tests/core/PlayListFakes.h"
#include "tests/core/ScratchFolder.h"

namespace kv {
namespace {

using test::ReadWhole;
using test::ScopedEnvironment;
using test::ScratchFolder;

TEST(GetSpecialFolderPath, GivesTheXdgDesktopDirectoryWithATrailingSlash) {
  ScratchFolder home;
  ScopedEnvironment home_env("HOME", home.path());
  ScopedEnvironment config_env("XDG_CONFIG_HOME", home / "config");
  std::filesystem::create_directory(home / "config");
  // Each row is a whole user-dirs.dirs file and the folder it must give. $HOME is expanded,
  // escaped quotes are restored, and the result ends in exactly one slash whether or not the file
  // has one. A relative path or a missing entry falls back to Desktop in the home folder.
  const std::pair<std::string, std::string> cases[] = {
      {"XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n", home / "Schreibtisch/"},
      {"# comment\nXDG_MUSIC_DIR=\"$HOME/Music\"\n  XDG_DESKTOP_DIR=\"/srv/desk top/\"\n", "/srv/desk top/"},
      {"XDG_DESKTOP_DIR=\"$HOME/with \\\"quote\\\"\"\n", home / "with \"quote\"/"},
      {"XDG_DESKTOP_DIR=\"$HOME/\"\n", home.path() + "/"},
      {"XDG_DESKTOP_DIR=\"relative\"\n", home / "Desktop/"},
      {"XDG_MUSIC_DIR=\"$HOME/Music\"\n", home / "Desktop/"},
  };
  for (const auto& [file, expected] : cases) {
    // The file changes on each pass within one process, so the function has to read it anew at
    // every call.
    home.Write("config/user-dirs.dirs", file);
    EXPECT_EQ(GetSpecialFolderPath(), expected) << file;
  }
  std::filesystem::remove(home / "config/user-dirs.dirs");
  EXPECT_EQ(GetSpecialFolderPath(), home / "Desktop/");
}

TEST(GetSpecialFolderPath, ReadsTheDefaultConfigFolderWithoutXdgConfigHome) {
  ScratchFolder home;
  ScopedEnvironment home_env("HOME", home.path());
  // An empty variable counts as unset, which leads to .config in the home folder.
  ScopedEnvironment config_env("XDG_CONFIG_HOME", "");
  std::filesystem::create_directory(home / ".config");
  home.Write(".config/user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/Bureau\"\n");
  EXPECT_EQ(GetSpecialFolderPath(), home / "Bureau/");
}

TEST(CreateShellLink, WritesAnExecutableDesktopEntryThatCarriesTheFourProperties) {
  ScratchFolder folder;
  const std::string link = folder / "Quake III Arena Kinoreel (exec ~demos).desktop";
  ASSERT_TRUE(CreateShellLink("/opt/q3/quake3", "+exec ~demos", "/opt/q3", link, "Programm"));
  // The name is the file name of the link without its extension. The tilde is a reserved character
  // in an Exec line, so "~demos" is quoted while "+exec" can stand bare.
  EXPECT_EQ(ReadWhole(link),
            "[Desktop Entry]\n"
            "Type=Application\n"
            "Version=1.0\n"
            "Name=Quake III Arena Kinoreel (exec ~demos)\n"
            "Comment=Programm\n"
            "Exec=/opt/q3/quake3 +exec \"~demos\"\n"
            "Path=/opt/q3\n"
            "Terminal=false\n");
  struct stat status {};
  ASSERT_EQ(::stat(link.c_str(), &status), 0);
  // Only the owner's execute bit is checked; the other bits may depend on the umask.
  EXPECT_EQ(status.st_mode & 0100, 0100u);
}

TEST(CreateShellLink, QuotesAndEscapesAnyPath) {
  ScratchFolder folder;
  const std::string link = folder / "odd.desktop";
  // Holds each character that needs care in an Exec line: quote, dollar, backtick and backslash
  // take a backslash within quotes, and a percent sign is doubled because it would start a field
  // code.
  const std::string target = "/games/Quake \"III\" $x `y` back\\slash 100%/quake3";
  const std::string working_dir = " /games/tab\there\nnewline";
  ASSERT_TRUE(CreateShellLink(target, "+exec ~demos", working_dir, link, "Programm"));
  const std::string entry = ReadWhole(link);
  // Quoting first ("\\" for a backslash), then the string escapes ("\\\\").
  EXPECT_NE(entry.find("\nExec=\"/games/Quake \\\\\"III\\\\\" \\\\$x \\\\`y\\\\` back\\\\\\\\slash "
                       "100%%/quake3\" +exec \"~demos\"\n"),
            std::string::npos)
      << entry;
  // Path gets the string escapes but no quoting. The leading space is written as \s, since blanks
  // after the equals sign would be skipped by a reader.
  EXPECT_NE(entry.find("\nPath=\\s/games/tab\\there\\nnewline\n"), std::string::npos) << entry;
  EXPECT_NE(entry.find("\nName=odd\n"), std::string::npos) << entry;
}

TEST(CreateShellLink, ReplacesAnExistingFileAndFailsWhereNoFileCanBeWritten) {
  ScratchFolder folder;
  const std::string link = folder.Write("same.desktop", "old shortcut");
  ASSERT_TRUE(CreateShellLink("/q3/quake3", "+exec ~demos", "/q3", link, "Programm"));
  EXPECT_NE(ReadWhole(link).find("Exec=/q3/quake3 +exec \"~demos\""), std::string::npos);
  // The folder "no" does not exist. The call reports failure and is not expected to create it.
  EXPECT_FALSE(CreateShellLink("/q3/quake3", "+exec ~demos", "/q3", folder / "no/such.desktop", "Programm"));
}

TEST(CreateShellLink, ReplacesASymbolicLinkWithoutTouchingWhatItPointsTo) {
  ScratchFolder folder;
  const std::string target = folder.Write("notes.txt", "the user's own file");
  ::chmod(target.c_str(), 0600);
  const std::string link = folder / "Quake.desktop";
  std::filesystem::create_symlink(target, link);
  ASSERT_TRUE(CreateShellLink("/q3/quake3", "+exec ~demos", "/q3", link, "Programm"));
  // The link itself must give way to a regular file. Writing through it would overwrite the notes
  // and make them executable.
  EXPECT_FALSE(std::filesystem::is_symlink(link));
  EXPECT_NE(ReadWhole(link).find("Exec=/q3/quake3"), std::string::npos);
  EXPECT_EQ(ReadWhole(target), "the user's own file");
  struct stat status {};
  ASSERT_EQ(::stat(target.c_str(), &status), 0);
  // The mode is compared in full, with the special bits, to show that the execute bit of the
  // shortcut did not reach the old target.
  EXPECT_EQ(status.st_mode & 07777, 0600u);
}

}  // namespace
}  // namespace kv
