#include "core/FileRead.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace kv {

std::optional<std::string> ReadFileWhole(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  std::string contents;
  char block[65536];
  for (;;) {
    const ssize_t n = ::read(fd, block, sizeof block);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    contents.append(block, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return contents;
}

bool ReadUpTo(int fd, std::string& bytes, std::size_t wanted) {
  std::size_t have = bytes.size();
  bytes.resize(wanted);
  bool readable = false;
  while (have < wanted) {
    const ssize_t n = ::read(fd, bytes.data() + have, wanted - have);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    readable = true;
    if (n == 0) break;
    have += static_cast<std::size_t>(n);
  }
  bytes.resize(have);
  return readable;
}

}  // namespace kv
