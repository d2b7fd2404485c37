/*
 * Deletes and renames demo files and changes the demo folder, asking through the dialog interfaces
 * where a user must decide. Paths are rebuilt from the folder and the entry's name for each
 * operation.
 */
#include "core/DemoFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "core/DemoListing.h"
#include "core/DescriptionFile.h"
#include "core/DemoNames.h"

namespace kv {
namespace {

// Renames `from` to `to` unless something named `to` exists; never replaces.
bool RenameWithoutReplacing(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
    return true;
  }
  // These errors mean that the kernel or file system lacks the flag; another one, such as EEXIST,
  // is a real refusal.
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return false;
  // The file system cannot refuse to replace by itself: look first.
  struct stat target;
  // lstat does not follow links, so even a dangling link counts as taken. Only ENOENT shows that
  // the name is free.
  if (::lstat(to.c_str(), &target) == 0 || errno != ENOENT) return false;
  return std::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace

std::string DeleteQuestion(std::size_t count, const std::string& demos_dir) {
  return "Really delete the " + std::to_string(count) + " selected file(s) from" + "\r\n" +
         demos_dir + " ?";
}

// True means that the user answered Yes; any other answer leaves the files alone.
bool DeleteSelectedDemos(MessageBoxes& boxes, const std::string& demos_dir,
                         std::span<const DemoEntry> demo_list,
                         std::span<const std::size_t> selected_rows) {
  if (boxes.Show(MessageKind::Confirmation, DeleteQuestion(selected_rows.size(), demos_dir)) !=
      Answer::Yes) {
    return false;
  }
  for (const std::size_t row : selected_rows) {
    // Rows beyond the list are skipped, though the question counted them.
    if (row < demo_list.size()) ::unlink(DemoFilePath(demos_dir, demo_list[row].demo_name).c_str());
  }
  return true;
}

bool IsValidDemoName(const std::string& name) {
  // The length 3 is needed to include the NUL, which would otherwise end the literal; in a name it
  // would cut the path short.
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

bool RenameDemo(const std::string& demos_dir, const std::string& map_description_dir,
                const std::string& old_name, const std::string& new_name) {
  if (!IsValidDemoName(new_name) || !KeepsDemoFormat(old_name, new_name)) return false;
  // The demo moves first, so a refused rename leaves its description in place. Renaming to the
  // same name fails too, as that name exists.
  if (!RenameWithoutReplacing(DemoFilePath(demos_dir, old_name), DemoFilePath(demos_dir, new_name))) {
    return false;
  }
  // The description follows when there is one and its new name is free.
  RenameWithoutReplacing(DescriptionFilePath(map_description_dir, old_name),
                         DescriptionFilePath(map_description_dir, new_name));
  return true;
}

bool SetDemoDirectory(FolderBrowser& browser, Settings& settings) {
  const std::optional<std::string> chosen =
      browser.Browse(kDemoDirectoryPrompt, settings.demos_dir);
  // A cancelled or empty choice leaves the settings unchanged.
  if (!chosen || chosen->empty()) return false;
  settings.demos_dir = *chosen;
  return true;
}

}  // namespace kv
