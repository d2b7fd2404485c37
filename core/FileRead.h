#pragma once

// Reading a file whole, or its start.

#include <optional>
#include <string>

namespace kv {

// The whole contents of the file at path; no value when it cannot be opened
// or read (a folder, for instance). A FIFO without a writer reads as empty
// rather than blocking.
std::optional<std::string> ReadFileWhole(const std::string& path);

// Reads on from the open file `fd`, appending to `bytes` until it holds
// `wanted` bytes or the file ends; false when the first read fails.
bool ReadUpTo(int fd, std::string& bytes, std::size_t wanted);

}  // namespace kv
