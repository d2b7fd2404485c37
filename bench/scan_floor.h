#pragma once

// The least a full scan of a later demo must do: read the whole file into one
// buffer and walk its message headers, decoding nothing.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <string>

#include "protocol/DemoMessages.h"

namespace kv::bench {

// One buffer of the file's size, filled by read() calls.
inline std::string ReadInOnePiece(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY);
  struct stat status {};
  ::fstat(fd, &status);
  std::string bytes(static_cast<std::size_t>(status.st_size), '\0');
  std::size_t have = 0;
  while (have < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + have, bytes.size() - have);
    if (n <= 0) break;
    have += static_cast<std::size_t>(n);
  }
  ::close(fd);
  return bytes;
}

// The number of messages of the demo file at `path`.
inline std::size_t ReadAndWalkHeaders(const std::string& path) {
  const std::string bytes = ReadInOnePiece(path);
  protocol::DemoMessages messages(bytes);
  std::size_t count = 0;
  while (messages.Next()) ++count;
  return count;
}

}  // namespace kv::bench
