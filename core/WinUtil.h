#pragma once

// The desktop folder and desktop shortcuts (freedesktop desktop entries).

#include <string>

namespace kv {

// The user's desktop directory with a trailing "/": XDG_DESKTOP_DIR from
// $XDG_CONFIG_HOME/user-dirs.dirs (default ~/.config), "$HOME" expanded, else
// $HOME/Desktop. Empty when no home directory is known.
std::string GetSpecialFolderPath();

// The folder the shortcut dialog starts in: the desktop directory when it
// exists, else the home directory, each with a trailing "/". Empty when no
// home directory is known.
std::string ShortcutDialogFolder();

// Writes link_file as a desktop entry (Type=Application) that starts target
// with the blank-separated arguments in working_dir, described by description
// and named after link_file's base name, replacing any file there, and makes
// it executable. False when the file could not be written.
bool CreateShellLink(const std::string& target, const std::string& arguments,
                     const std::string& working_dir, const std::string& link_file,
                     const std::string& description);

}  // namespace kv
