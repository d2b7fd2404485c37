#include "core/DemoListing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string_view>

namespace kv {
namespace {

constexpr std::size_t kHeaderBytes = 200;
constexpr std::string_view kMapKey = "mapname\\";
constexpr std::string_view kDemoExtension = ".dm3";

// Up to kHeaderBytes from the start of the open file; fewer when it is
// shorter, none when it cannot be read.
std::string ReadHeader(int fd) {
  std::string header(kHeaderBytes, '\0');
  std::size_t done = 0;
  while (done < header.size()) {
    const ssize_t n = ::read(fd, header.data() + done, header.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  header.resize(done);
  return header;
}

std::string MapNameOf(std::string header) {
  std::replace(header.begin(), header.end(), '\0', '\\');
  const auto key = header.find(kMapKey);
  if (key == std::string::npos) return "-1";
  const auto start = key + kMapKey.size();
  const auto end = header.find('\\', start);
  std::string value = header.substr(start, end == std::string::npos ? end : end - start);
  for (char& c : value) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return value;
}

std::string MapNameOf(int fd) { return fd < 0 ? "-1" : MapNameOf(ReadHeader(fd)); }

bool IsDemoName(std::string_view name) {
  if (name.size() < kDemoExtension.size()) return false;
  const auto tail = name.substr(name.size() - kDemoExtension.size());
  for (std::size_t i = 0; i < tail.size(); ++i) {
    const char c = (tail[i] >= 'A' && tail[i] <= 'Z') ? char(tail[i] - 'A' + 'a') : tail[i];
    if (c != kDemoExtension[i]) return false;
  }
  return true;
}

// The byte size a directory listing reports: a file's length, 0 for a
// directory or for an entry that cannot be examined.
std::uint64_t ListedSize(const struct stat& state) {
  return S_ISDIR(state.st_mode) ? 0 : static_cast<std::uint64_t>(state.st_size);
}

DemoEntry MakeEntry(int dir_fd, const std::string& file_name) {
  DemoEntry entry;
  entry.demo_name = file_name.substr(0, file_name.size() - kDemoExtension.size());
  struct stat state {};
  std::uint64_t size = 0;
  const int fd = ::openat(dir_fd, file_name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd >= 0) {
    if (::fstat(fd, &state) == 0) size = ListedSize(state);
    entry.map_name = MapNameOf(fd);
    ::close(fd);
  } else {
    if (::fstatat(dir_fd, file_name.c_str(), &state, 0) == 0) size = ListedSize(state);
    entry.map_name = "-1";
  }
  entry.length_text = FormatClock(EstimateSeconds(size));
  return entry;
}

// The collation key of a name: comparing keys bytewise orders names as
// strcoll does, at a fraction of the cost when sorting many names.
std::string CollationKey(const std::string& name) {
  std::string key(name.size() * 4 + 16, '\0');
  std::size_t needed = std::strxfrm(key.data(), name.c_str(), key.size());
  if (needed >= key.size()) {
    key.assign(needed + 1, '\0');
    needed = std::strxfrm(key.data(), name.c_str(), key.size());
  }
  key.resize(needed);
  return key;
}

}  // namespace

std::string ReadMapName(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  const std::string map = MapNameOf(fd);
  if (fd >= 0) ::close(fd);
  return map;
}

std::uint32_t EstimateSeconds(std::uint64_t size_in_bytes) {
  constexpr unsigned __int128 kDivisor = 100000;
  const unsigned __int128 scaled = static_cast<unsigned __int128>(size_in_bytes) * 74;
  unsigned __int128 seconds = scaled / kDivisor;
  const unsigned __int128 rest = scaled % kDivisor;
  if (rest * 2 > kDivisor || (rest * 2 == kDivisor && seconds % 2 == 1)) ++seconds;
  constexpr auto kMax = std::numeric_limits<std::uint32_t>::max();
  return seconds > kMax ? kMax : static_cast<std::uint32_t>(seconds);
}

std::string FormatClock(std::uint32_t seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%02u:%02u:%02u", seconds / 3600, seconds % 3600 / 60,
                seconds % 60);
  return text;
}

std::string DemoFilePath(const std::string& dir, const DemoEntry& entry) {
  return dir + "/" + entry.demo_name + std::string(kDemoExtension);
}

bool DemoNameLess(const std::string& a, const std::string& b) {
  const int order = std::strcoll(a.c_str(), b.c_str());
  return order != 0 ? order < 0 : a < b;
}

std::vector<DemoEntry> ListDemoDirectory(const std::string& demos_dir) {
  struct Listed {
    std::string key;
    DemoEntry entry;
  };
  std::vector<Listed> listed;
  DIR* dir = ::opendir(demos_dir.c_str());
  if (dir == nullptr) return {};
  const int dir_fd = ::dirfd(dir);
  while (const dirent* item = ::readdir(dir)) {
    const std::string name = item->d_name;
    if (!IsDemoName(name)) continue;
    DemoEntry entry = MakeEntry(dir_fd, name);
    listed.push_back({CollationKey(entry.demo_name), std::move(entry)});
  }
  ::closedir(dir);

  std::sort(listed.begin(), listed.end(), [](const Listed& a, const Listed& b) {
    return a.key != b.key ? a.key < b.key : a.entry.demo_name < b.entry.demo_name;
  });
  std::vector<DemoEntry> entries;
  entries.reserve(listed.size());
  for (auto& item : listed) entries.push_back(std::move(item.entry));
  return entries;
}

std::string DemoListStatus(int selected) {
  return "Demo List: " + std::to_string(selected) + " demo(s) selected";
}

std::string PlayListStatus(int selected) {
  return "Play List: " + std::to_string(selected) + " demo(s) selected";
}

}  // namespace kv
