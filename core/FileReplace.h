#pragma once

// Replacing a file whole without ever leaving a half-written one behind, and
// the plain write loop beneath it.

#include <string>
#include <string_view>

namespace kv {

// Writes bytes to a temporary file in the folder of path (a short hidden name
// of its own, so any name the folder takes can be written) and renames it over
// path, so readers see the old file or the new one, never a mix. A symbolic
// link at path is replaced itself: the file it points to is never written. A
// replaced file keeps its permissions; a new one, or one put in a link's place,
// gets the usual ones (0666 less the umask). A file that the user may not write
// (read-only to them, or with no write permission at all) is refused like any
// other write failure. Throws std::runtime_error naming path when the file
// cannot be written; path is then left as it was and no temporary file remains.
void ReplaceFileWhole(const std::string& path, std::string_view bytes);

// Writes all of bytes to the open file fd, going on after short and
// interrupted writes. False on an error, which errno then tells.
bool WriteAll(int fd, std::string_view bytes);

}  // namespace kv
