#pragma once

// The demo description file: the user's free text about one demo, kept beside
// the program as map_description_dir/<demo name>.description. Written with
// CR LF between lines and nothing after the last line unless the text ends
// with a line break; read with CR LF, LF or CR as line ends.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kv {

// The most a description file may hold: far more than anyone writes about a
// demo or a player, and little enough for the editor to show at once.
inline constexpr std::size_t kMaxDescriptionBytes = std::size_t{8} << 20;

std::string DescriptionFilePath(const std::string& map_description_dir,
                                const std::string& demo_name);

// The text of the file with its line ends turned into LF; no value when there
// is no file. Throws std::runtime_error naming the file when one is there but
// cannot be read or holds more than kMaxDescriptionBytes.
std::optional<std::string> ReadDescription(const std::string& path);

// Replaces the file whole with `text` (lines separated by LF, CR LF or CR),
// each line end written as CR LF; an empty text gives an empty file. Throws
// std::runtime_error naming the file when it cannot be written; the file on
// disk is then as it was.
void WriteDescription(const std::string& path, std::string_view text);

// Line ends of any kind as LF, and LF as CR LF.
std::string LineEndsToLf(std::string_view text);
std::string LineEndsToCrLf(std::string_view text);

}  // namespace kv
