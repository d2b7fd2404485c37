#include "core/FileReplace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace kv {
namespace {

[[noreturn]] void ThrowCannotWrite(const std::string& path, int error) {
  throw std::runtime_error("Cannot write file " + path + " (" + std::strerror(error) + ")");
}

// A file the user may not write: the permissions refuse it, or it has no
// write permission for anyone (which the superuser would otherwise ignore).
bool IsReadOnly(const std::string& path, const struct stat& status) {
  if ((status.st_mode & 0222) == 0) return true;
  return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0 && errno == EACCES;
}

mode_t ModeForNewFile() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

void ReplaceFileWhole(const std::string& path, std::string_view bytes) {
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  if (base.empty()) ThrowCannotWrite(path, EISDIR);

  // lstat: a symbolic link is judged, and replaced, as itself.
  struct stat old_status {};
  const bool old_file = ::lstat(path.c_str(), &old_status) == 0 && S_ISREG(old_status.st_mode);
  if (old_file && IsReadOnly(path, old_status)) ThrowCannotWrite(path, EACCES);
  const mode_t mode = old_file ? (old_status.st_mode & 07777) : ModeForNewFile();

  // A short name of its own: one built from the target's name would pass the
  // file system's limit on names for targets near that limit.
  std::string temp = folder + ".kv-replace.XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) ThrowCannotWrite(path, errno);

  const bool written = ::fchmod(fd, mode) == 0 && WriteAll(fd, bytes) && ::fsync(fd) == 0;
  const int write_error = errno;
  if (::close(fd) != 0 || !written) {
    const int error = written ? errno : write_error;
    ::unlink(temp.c_str());
    ThrowCannotWrite(path, error);
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    const int error = errno;
    ::unlink(temp.c_str());
    ThrowCannotWrite(path, error);
  }
}

}  // namespace kv
