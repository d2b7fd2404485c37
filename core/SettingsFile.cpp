/*
 * Carries the Settings record to and from the sections of a profile file. Reading gives each key
 * its own default, so a missing file or a malformed number still yields a complete record. Saving
 * loads the file again and overwrites its keys in place. A key's section and name must be the same
 * in ReadSettings and SaveSettings, or a saved value is not found on the next start.
 */
#include "core/SettingsFile.h"

#include <charconv>
#include <cstdint>

#include "core/DecimalText.h"
#include "core/GameInstall.h"

namespace kv {
namespace {

constexpr char kDirectories[] = "Directories";
constexpr char kMainWindow[] = "MainWindow";
constexpr char kDemos[] = "Demos";
constexpr char kGlobal[] = "Global";
constexpr char kAuthor[] = "Author";
constexpr char kColumns[] = "Columns";

// Decimal with an optional sign, or "0x"/"0X" and up to 32 bits of hex digits
// (which are taken as a two's-complement value); anything else is no integer.
std::optional<int> ParseInteger(const std::string& text) {
  const char* first = text.data();
  const char* last = text.data() + text.size();
  // Unsigned parsing lets all 32 bits through: "0xFFFFFFFF" becomes -1, while "0x100000000" is out
  // of range and "0x1G" stops before the end, so both give no value.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(first + 2, last, value, 16);
    if (error != std::errc() || end != last) return std::nullopt;
    return static_cast<int>(value);
  }
  if (first != last && *first == '+') {
    ++first;
    // Without this check the "-5" left over from "+-5" would go on to ParseDecimal as a text of
    // its own.
    if (first != last && *first == '-') return std::nullopt;
  }
  return ParseDecimal(std::string_view(first, static_cast<std::size_t>(last - first)));
}

int ReadInteger(const ProfileFile& file, const char* section, const char* key, int fallback) {
  const auto text = file.Find(section, key);
  if (!text) return fallback;
  return ParseInteger(*text).value_or(fallback);
}

bool ReadBool(const ProfileFile& file, const char* section, const char* key, bool fallback) {
  // Any integer but zero counts as true; a word such as "true" is no integer and so gives the
  // fallback.
  return ReadInteger(file, section, key, fallback ? 1 : 0) != 0;
}

void WriteInteger(ProfileFile& file, const char* section, const char* key, int value) {
  file.Write(section, key, std::to_string(value));
}

void WriteBool(ProfileFile& file, const char* section, const char* key, bool value) {
  file.Write(section, key, value ? "1" : "0");
}

}  // namespace

std::string SettingsFilePath(const std::string& settings_dir) {
  return settings_dir + "/Kinoreel Vezidir.ini";
}

Settings LoadSettings(const std::string& path, const WindowBounds& designed) {
  return ReadSettings(ProfileFile::Load(path), designed);
}

bool HasStoredDemoDir(const ProfileFile& file) {
  // Tells a folder kept in the file from the default ReadSettings makes up; a bare "demos_dir="
  // counts as stored too.
  return file.Find(kDirectories, "demos_dir").has_value();
}

Settings ReadSettings(const ProfileFile& file, const WindowBounds& designed) {
  Settings s;
  s.q3a_dir = file.Read(kDirectories, "q3a_dir", kDefaultGameDir);
  s.game_engine = file.Read(kDirectories, "game_engine", "");
  s.game_args = file.Read(kDirectories, "game_args", "");
  s.base_folder = file.Read(kDirectories, "base_folder", "");
  // An empty value is treated like a missing key here, since the folder name becomes part of the
  // demos path below.
  if (s.base_folder.empty()) s.base_folder = kQuake3BaseFolder;
  s.home_dir = file.Read(kDirectories, "home_dir", "");
  s.demo_protocols = file.Read(kDirectories, "demo_protocols", "");
  // Needs q3a_dir and base_folder settled first: "/games/q3" and "mymod" give
  // "/games/q3/mymod/demos". The default serves only while the key is missing; SaveSettings writes
  // the key out, and from then on the stored path no longer follows q3a_dir.
  s.demos_dir = file.Read(kDirectories, "demos_dir", s.q3a_dir + "/" + s.base_folder + "/demos");
  s.left = ReadInteger(file, kMainWindow, "left", designed.left);
  s.top = ReadInteger(file, kMainWindow, "top", designed.top);
  s.width = ReadInteger(file, kMainWindow, "width", designed.width);
  s.height = ReadInteger(file, kMainWindow, "height", designed.height);
  s.loop_demos = ReadBool(file, kDemos, "loop_demos", true);
  s.time_demos = ReadBool(file, kDemos, "time_demos", false);
  s.no_hints = ReadBool(file, kGlobal, "no_hints", false);
  s.play_sounds = ReadBool(file, kGlobal, "play_sounds", true);
  s.play_musics = ReadBool(file, kGlobal, "play_musics", true);
  // The record's own initial value is the fallback, so the default is written once, in Settings. A
  // list stored empty stays empty, because Read falls back only on a missing key.
  s.visible_columns = file.Read(kColumns, "visible_columns", s.visible_columns);
  s.sort_column = file.Read(kColumns, "sort_column", "");
  s.sort_descending = ReadBool(file, kColumns, "sort_descending", false);
  s.author_credit = file.Read(kAuthor, "author_credit", s.author_credit);
  s.author_email = file.Read(kAuthor, "author_email", s.author_email);
  s.author_web_site = file.Read(kAuthor, "author_web_site", s.author_web_site);
  return s;
}

void SaveSettings(const std::string& path, const Settings& s, const WindowBounds& bounds) {
  // Starting from the file's present contents keeps comments, unknown keys and the hand-edited
  // author lines, none of which are written below.
  ProfileFile file = ProfileFile::Load(path);
  file.Write(kDirectories, "q3a_dir", s.q3a_dir);
  file.Write(kDirectories, "demos_dir", s.demos_dir);
  file.Write(kDirectories, "game_engine", s.game_engine);
  file.Write(kDirectories, "game_args", s.game_args);
  file.Write(kDirectories, "base_folder", s.base_folder);
  file.Write(kDirectories, "home_dir", s.home_dir);
  file.Write(kDirectories, "demo_protocols", s.demo_protocols);
  WriteBool(file, kDemos, "loop_demos", s.loop_demos);
  WriteBool(file, kDemos, "time_demos", s.time_demos);
  WriteBool(file, kGlobal, "no_hints", s.no_hints);
  WriteBool(file, kGlobal, "play_sounds", s.play_sounds);
  WriteBool(file, kGlobal, "play_musics", s.play_musics);
  // The geometry is taken from the bounds passed in; the left, top, width and height held in the
  // record are not looked at.
  WriteInteger(file, kMainWindow, "left", bounds.left);
  WriteInteger(file, kMainWindow, "top", bounds.top);
  WriteInteger(file, kMainWindow, "width", bounds.width);
  WriteInteger(file, kMainWindow, "height", bounds.height);
  file.Write(kColumns, "visible_columns", s.visible_columns);
  file.Write(kColumns, "sort_column", s.sort_column);
  WriteBool(file, kColumns, "sort_descending", s.sort_descending);
  // The disk is first changed here, in one replacement; a failure throws and leaves the old file
  // whole.
  file.Save(path);
}

}  // namespace kv
