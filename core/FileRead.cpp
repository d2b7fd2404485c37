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

}  // namespace kv
