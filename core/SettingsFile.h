#pragma once

// Reading and writing the Settings record in the program's settings file.

#include <string>

#include "core/ProfileFile.h"
#include "core/Settings.h"

namespace kv {

// settings_dir + "/Kinoreel Vezidir.ini"
std::string SettingsFilePath(const std::string& settings_dir);

// Reads the settings file; a missing, unreadable or malformed file, section or
// key gives the default of each field. The geometry defaults are `designed`.
Settings LoadSettings(const std::string& path, const WindowBounds& designed);

// The Settings record held in an already read settings file.
Settings ReadSettings(const ProfileFile& file, const WindowBounds& designed);

// Whether the settings file names a demo directory; without one, start-up
// takes the game's default demo folder.
bool HasStoredDemoDir(const ProfileFile& file);

// Writes every field to the settings file, with `bounds` as the window's
// geometry (the window gives its normal, restored bounds). The file is
// replaced whole; when it cannot be written the old file stays as it was and
// std::runtime_error is thrown with a message that names the file.
void SaveSettings(const std::string& path, const Settings& s, const WindowBounds& bounds);

}  // namespace kv
