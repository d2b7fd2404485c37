#pragma once

// The player description file: the user's free text about one player, kept
// per player name as player_description_dir/<name>.description, the name
// exactly as the demo gives it, colour codes included. A name that cannot be
// a file name directly in that folder has no file: nothing is read for it and
// saving it fails, so no file outside the folder is ever touched.

#include <optional>
#include <string>
#include <string_view>

namespace kv {

// The file of `name` in `dir`; no value when the name holds "\", "/", ":" or
// a zero byte, is empty, "." or "..", or makes a file name longer than the
// folder's file system allows.
std::optional<std::string> PlayerDescriptionPath(const std::string& dir, std::string_view name);

// The text of the player's file with its line ends turned into LF; empty when
// there is no file or the name has none. Throws std::runtime_error naming the
// file when one is there but cannot be read.
std::string ReadPlayerDescription(const std::string& dir, std::string_view name);

// Replaces the player's file whole with `text`, each line end written as
// CR LF. Throws std::runtime_error naming the file when it cannot be created
// or written, and when the name has no file; the disk is then as it was.
void WritePlayerDescription(const std::string& dir, std::string_view name, std::string_view text);

}  // namespace kv
