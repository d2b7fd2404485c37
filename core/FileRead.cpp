/*
 * Reads files through plain descriptors under a byte limit and words such limits for messages. One
 * reader opens and closes the file itself, while the other reads on from a descriptor that the
 * caller opened and still has to close. Both loops retry interrupted reads and take a read of zero
 * bytes as the end.
 */
#include "core/FileRead.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace kv {

std::optional<std::string> ReadFileWhole(const std::string& path, std::size_t max_bytes) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  std::string contents;
  char block[65536];
  for (;;) {
    // One byte past the cap tells a file that is too large.
    const std::size_t room = std::min(sizeof block, max_bytes + 1 - contents.size());
    const ssize_t n = ::read(fd, block, room);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // close may change errno, so the error of the read is kept and put back for the caller.
      const int error = errno;
      ::close(fd);
      errno = error;
      return std::nullopt;
    }
    if (n == 0) break;
    contents.append(block, static_cast<std::size_t>(n));
    if (contents.size() > max_bytes) {
      ::close(fd);
      errno = EFBIG;
      return std::nullopt;
    }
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
    // Bytes that arrived before a failure are kept, and readable stays true for them.
    if (n < 0) break;
    readable = true;
    if (n == 0) break;
    have += static_cast<std::size_t>(n);
  }
  bytes.resize(have);
  return readable;
}

std::string ByteCapText(std::size_t bytes) {
  // Only exact multiples get the larger unit: 1572864 is no whole number of MiB and gives "1536
  // KiB".
  if (bytes >= (std::size_t{1} << 20) && bytes % (std::size_t{1} << 20) == 0)
    return std::to_string(bytes >> 20) + " MiB";
  if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes >> 10) + " KiB";
  return std::to_string(bytes) + " bytes";
}

}  // namespace kv
