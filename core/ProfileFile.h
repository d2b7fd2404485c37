#pragma once

// A settings file of "[Section]" lines each followed by "key=value" lines.
// Section and key names match without regard to ASCII letter case; blanks
// around names and values are ignored, and so is one pair of double or single
// quotes around a value (a value that needs them is written quoted); a value
// holds at most kMaxProfileValueLength characters when read. Lines that are neither
// sections nor keys (comments, stray text) are kept as they are when the
// file is written back.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

inline constexpr std::size_t kMaxProfileValueLength = 2047;
// A settings file holds a few hundred bytes; one beyond this is not read.
inline constexpr std::size_t kMaxProfileBytes = std::size_t{1} << 20;

class ProfileFile {
 public:
  // An empty profile; Save creates the file.
  ProfileFile() = default;

  // Reads the file at path. A missing or unreadable file, or one larger than
  // kMaxProfileBytes, gives an empty profile, so every lookup falls back to
  // its default.
  static ProfileFile Load(const std::string& path);

  // The profile held in text, the contents of a settings file.
  static ProfileFile Parse(std::string_view text);

  // The value of key in section, cut to kMaxProfileValueLength characters;
  // no value when the section or the key is missing.
  std::optional<std::string> Find(const std::string& section, const std::string& key) const;

  // Find, or fallback when the section or the key is missing.
  std::string Read(const std::string& section, const std::string& key,
                   const std::string& fallback) const;

  // Replaces the value of the key in place, or adds the key at the end of its
  // section, creating the section at the end of the file when it is missing.
  void Write(const std::string& section, const std::string& key, const std::string& value);

  // Replaces the file at path whole: the text goes to a temporary file in the
  // same folder, which is then renamed over the old one, so a failure leaves
  // the old file as it was. Throws std::runtime_error naming path on failure.
  void Save(const std::string& path) const;

  // The file's text as Save writes it.
  std::string Text() const;

 private:
  std::vector<std::string> lines_;  // the file's lines without their line ends
  std::string line_end_ = "\n";     // the line end the file used, kept on saving
};

}  // namespace kv
