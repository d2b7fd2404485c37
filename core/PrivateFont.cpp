#include "core/PrivateFont.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string_view>

#include "core/FileReplace.h"

namespace kv {
namespace {

bool HoldsExactly(const std::string& path, const std::vector<std::uint8_t>& data) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat state {};
  if (::fstat(fd, &state) != 0 || !S_ISREG(state.st_mode)) {
    ::close(fd);
    return false;
  }
  std::vector<std::uint8_t> contents(data.size() + 1);
  std::size_t done = 0;
  while (done < contents.size()) {
    const ssize_t n = ::read(fd, contents.data() + done, contents.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
  return done == data.size() && std::equal(data.begin(), data.end(), contents.begin());
}

// Creates path with data, never replacing a file that exists. On failure no
// file of ours is left behind.
bool CreateWith(const std::string& path, const std::vector<std::uint8_t>& data) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const bool written =
      WriteAll(fd, std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
  if (::close(fd) != 0 || !written) {
    ::unlink(path.c_str());
    return false;
  }
  return true;
}

}  // namespace

PrivateFont::PrivateFont(FontRegistry& registry) : registry_(registry) {}

PrivateFont::~PrivateFont() { Remove(); }

void PrivateFont::Install(const std::vector<std::uint8_t>& font_data) {
  Remove();
  std::error_code ec;
  const std::filesystem::path path = std::filesystem::absolute(kPrivateFontFileName, ec);
  if (!ec && (CreateWith(path, font_data) || HoldsExactly(path, font_data))) {
    owned_path_ = path.string();
    registered_ = registry_.RegisterFile(owned_path_);
    if (registered_) return;
  }
  // The name belongs to a file of the user's, or ours could not be written
  // or registered: the font still reaches the windows from memory.
  registered_ = registry_.RegisterData(font_data);
}

void PrivateFont::Remove() {
  if (registered_) registry_.Unregister();
  registered_ = false;
  if (!owned_path_.empty()) ::unlink(owned_path_.c_str());
  owned_path_.clear();
}

}  // namespace kv
