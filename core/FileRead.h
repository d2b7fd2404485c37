#pragma once

// Reading a file whole, or its start.

#include <cstddef>
#include <optional>
#include <string>

namespace kv {

// The whole contents of the file at path; no value when it cannot be opened
// or read (a folder, for instance), and none, with errno EFBIG, when it holds
// more than max_bytes: no more than max_bytes + 1 bytes are ever read, so a
// link to an endless device or a huge file costs no more. A FIFO without a
// writer reads as empty rather than blocking.
std::optional<std::string> ReadFileWhole(const std::string& path, std::size_t max_bytes);

// "4 MiB", "512 KiB", "100 bytes": a cap as the messages name it.
std::string ByteCapText(std::size_t bytes);

// Reads on from the open file `fd`, appending to `bytes` until it holds
// `wanted` bytes or the file ends; false when the first read fails.
bool ReadUpTo(int fd, std::string& bytes, std::size_t wanted);

}  // namespace kv
