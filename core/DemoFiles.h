#pragma once

// Deleting and renaming demos, and pointing the demo list at another folder.
// Deleting and renaming act on the files the demo list shows, in demos_dir,
// never on other files of the same name elsewhere.

#include <cstddef>
#include <span>
#include <string>

#include "core/DemoEntry.h"
#include "core/Platform.h"
#include "core/Settings.h"

namespace kv {

// The question asked before deleting `count` demos of demos_dir; the line
// break is CR LF.
std::string DeleteQuestion(std::size_t count, const std::string& demos_dir);

// Asks the delete question for the selected demo-list entries and, on Yes,
// deletes their files in demos_dir. A file that cannot be deleted is passed
// over. True when the user said Yes: the window then rebuilds the lists. On
// any other answer nothing changes.
bool DeleteSelectedDemos(MessageBoxes& boxes, const std::string& demos_dir,
                         std::span<const DemoEntry> demo_list,
                         std::span<const std::size_t> selected_rows);

// False for a name that would not name a demo file inside its folder: empty,
// ".", "..", or holding "/", "\" or a zero byte.
bool IsValidDemoName(const std::string& name);

// Renames the demo file `old_name` of demos_dir to `new_name` and, when it worked,
// the demo's description file in `map_description_dir` along with it. False,
// with nothing changed, when the new name is invalid or changes the demo's
// format (KeepsDemoFormat), a file of that name exists already or the rename
// fails. A description that cannot follow (none
// there, or the new name taken) stays as it is; an existing description is
// never overwritten.
bool RenameDemo(const std::string& demos_dir, const std::string& map_description_dir,
                const std::string& old_name, const std::string& new_name);

// The folder browser's prompt of "Set Demo Directory".
inline constexpr char kDemoDirectoryPrompt[] =
    "Please search your Demo path. Remember, if you change the Demo path, you can not play demos!";

// "Set Demo Directory": lets the user pick a folder, starting at the demo
// folder now listed (the browser falls back to the desktop when it is gone).
// True when one was chosen and stored in `demos_dir`; the window then rebuilds
// the lists and sets its caption. A cancelled browser changes nothing.
bool SetDemoDirectory(FolderBrowser& browser, Settings& settings);

}  // namespace kv
