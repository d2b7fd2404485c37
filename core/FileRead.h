#pragma once

// Reading a file whole.

#include <optional>
#include <string>

namespace kv {

// The whole contents of the file at path; no value when it cannot be opened
// or read (a folder, for instance). A FIFO without a writer reads as empty
// rather than blocking.
std::optional<std::string> ReadFileWhole(const std::string& path);

}  // namespace kv
