#include "core/DemoListing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstring>
#include <limits>
#include <string_view>

#include "analysis/protocol/DemoProtocol.h"
#include "core/DemoNames.h"
#include "core/ProtocolListing.h"

namespace kv {
namespace {

constexpr std::size_t kHeaderBytes = 200;
constexpr std::string_view kMapKey = "mapname\\";
constexpr std::string_view kDemoExtension = ".dm3";
constexpr int kOpenFlags = O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;  // a FIFO never blocks

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// The first bytes of a file; readable is false when reading failed at once.
struct Header {
  char bytes[kHeaderBytes];
  std::size_t size = 0;
  bool readable = false;
};

Header ReadHeader(int fd) {
  Header header;
  while (header.size < kHeaderBytes) {
    const ssize_t n = ::read(fd, header.bytes + header.size, kHeaderBytes - header.size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    header.readable = true;
    if (n == 0) break;
    header.size += static_cast<std::size_t>(n);
  }
  return header;
}

// Zero bytes count as backslashes, so the header reads as one text.
bool IsSeparator(char c) { return c == '\\' || c == '\0'; }

std::string MapNameOf(const Header& header) {
  constexpr std::string_view kKeyWord = kMapKey.substr(0, kMapKey.size() - 1);  // "mapname"
  const std::string_view text(header.bytes, header.size);
  std::size_t key = text.find(kKeyWord);
  while (key != std::string_view::npos &&
         (key + kMapKey.size() > text.size() || !IsSeparator(text[key + kKeyWord.size()]))) {
    key = text.find(kKeyWord, key + 1);
  }
  if (key == std::string_view::npos) return "-1";
  const auto value = text.substr(key + kMapKey.size());
  std::string map(value.begin(), std::find_if(value.begin(), value.end(), IsSeparator));
  std::transform(map.begin(), map.end(), map.begin(), LowerAscii);
  return map;
}

bool IsDm3Name(std::string_view name) {
  if (name.size() < kDemoExtension.size()) return false;
  const auto tail = name.substr(name.size() - kDemoExtension.size());
  return std::equal(tail.begin(), tail.end(), kDemoExtension.begin(),
                    [](char a, char b) { return LowerAscii(a) == b; });
}

// A ".dm3" file whose name without ".dm3" ends in a later format's extension
// would share its entry name with the demo of that name, and deleting or
// renaming the entry would act on the other file; it is left out.
bool IsDemoName(std::string_view name) {
  if (protocol::ProtocolOfDemoName(name)) return true;
  return IsDm3Name(name) && !protocol::ProtocolOfDemoName(name.substr(0, name.size() - kDemoExtension.size()));
}

// The byte size a directory listing reports for an entry: a file's length,
// 0 for a directory or for an entry that cannot be examined.
std::uint64_t ListedSize(int stat_result, const struct stat& state) {
  if (stat_result != 0 || S_ISDIR(state.st_mode)) return 0;
  return static_cast<std::uint64_t>(state.st_size);
}

// The entry of the demo file_name (an IsDemoName name) in the open directory
// dir_fd. A ".dm3" entry is named without its extension, a later format's
// entry with it.
DemoEntry MakeEntry(int dir_fd, const char* file_name) {
  const std::optional<int> protocol = protocol::ProtocolOfDemoName(file_name);
  DemoEntry entry;
  entry.demo_name.assign(file_name, std::strlen(file_name) - (protocol ? 0 : kDemoExtension.size()));
  entry.map_name = "-1";
  std::uint64_t size = 0;
  struct stat state {};
  const int fd = ::openat(dir_fd, file_name, kOpenFlags);
  if (fd < 0) {
    size = ListedSize(::fstatat(dir_fd, file_name, &state, 0), state);
  } else {
    Header header = ReadHeader(fd);
    if (header.readable) {
      entry.map_name = protocol ? ProtocolMapName(fd, {header.bytes, header.size}) : MapNameOf(header);
      // Seeking to the end gives a readable file's length for less than a stat.
      size = static_cast<std::uint64_t>(std::max<off_t>(::lseek(fd, 0, SEEK_END), 0));
    } else {
      size = ListedSize(::fstat(fd, &state), state);  // a directory, or a read error
    }
    ::close(fd);
  }
  entry.length_text = FormatClock(protocol ? EstimateProtocolSeconds(size, *protocol) : EstimateSeconds(size));
  return entry;
}

// Whether the user's collation is plain byte order, so names need no keys.
// glibc's C.UTF-8 orders by code point, which is the byte order of UTF-8.
bool CollatesByBytes() {
  const char* name = std::setlocale(LC_COLLATE, nullptr);
  if (name == nullptr) return true;
  for (const char* bytewise : {"C", "POSIX", "C.UTF-8", "C.utf8"}) {
    if (std::strcmp(name, bytewise) == 0) return true;
  }
  return false;
}

// The collation key of a name: comparing keys bytewise orders names as
// strcoll does, at a fraction of the cost when sorting many names.
std::string CollationKey(const std::string& name) {
  std::string key(std::strxfrm(nullptr, name.c_str(), 0), '\0');
  std::strxfrm(key.data(), name.c_str(), key.size() + 1);
  return key;
}

}  // namespace

std::string ReadMapName(const std::string& path) {
  const int fd = ::open(path.c_str(), kOpenFlags);
  if (fd < 0) return "-1";
  Header header = ReadHeader(fd);
  std::string map = "-1";
  if (header.readable) {
    map = protocol::ProtocolOfDemoName(path) ? ProtocolMapName(fd, {header.bytes, header.size}) : MapNameOf(header);
  }
  ::close(fd);
  return map;
}

std::uint32_t EstimateSeconds(std::uint64_t size_in_bytes) {
  // size × 74 / 100000 in exact integers, split so no product overflows.
  constexpr std::uint64_t kDivisor = 100000;
  const std::uint64_t part = size_in_bytes % kDivisor * 74;
  std::uint64_t seconds = size_in_bytes / kDivisor * 74 + part / kDivisor;
  const std::uint64_t rest = part % kDivisor;
  if (rest * 2 > kDivisor || (rest * 2 == kDivisor && seconds % 2 == 1)) ++seconds;
  constexpr auto kMax = std::numeric_limits<std::uint32_t>::max();
  return seconds > kMax ? kMax : static_cast<std::uint32_t>(seconds);
}

std::string FormatClock(std::uint32_t seconds) {
  const std::uint32_t hours = seconds / 3600;
  std::string text = hours < 10 ? "0" + std::to_string(hours) : std::to_string(hours);
  for (const std::uint32_t part : {seconds % 3600 / 60, seconds % 60}) {
    text += ':';
    text += static_cast<char>('0' + part / 10);
    text += static_cast<char>('0' + part % 10);
  }
  return text;
}

std::string DemoFilePath(const std::string& dir, const std::string& demo_name) {
  return dir + "/" + DemoFileName(demo_name);
}

bool DemoNameLess(const std::string& a, const std::string& b) {
  const int order = std::strcoll(a.c_str(), b.c_str());
  return order != 0 ? order < 0 : a < b;
}

std::vector<DemoEntry> ListDemoDirectory(const std::string& demos_dir) {
  DIR* dir = ::opendir(demos_dir.c_str());
  if (dir == nullptr) return {};
  std::vector<DemoEntry> entries;
  const int dir_fd = ::dirfd(dir);
  while (const dirent* item = ::readdir(dir)) {
    if (IsDemoName(item->d_name)) entries.push_back(MakeEntry(dir_fd, item->d_name));
  }
  ::closedir(dir);

  // Positions are sorted rather than the entries, which moves far less; a
  // collation other than byte order is applied through precomputed keys,
  // which costs much less than strcoll in every comparison.
  std::vector<std::string> keys;
  if (!CollatesByBytes()) {
    keys.reserve(entries.size());
    for (const auto& entry : entries) keys.push_back(CollationKey(entry.demo_name));
  }
  std::vector<std::uint32_t> order(entries.size());
  for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
    const int by_key = keys.empty() ? 0 : keys[a].compare(keys[b]);
    return by_key != 0 ? by_key < 0 : entries[a].demo_name < entries[b].demo_name;
  });
  std::vector<DemoEntry> sorted;
  sorted.reserve(entries.size());
  for (const std::uint32_t i : order) sorted.push_back(std::move(entries[i]));
  return sorted;
}

std::string DemoListStatus(int selected) {
  return "Demo List: " + std::to_string(selected) + " demo(s) selected";
}

std::string PlayListStatus(int selected) {
  return "Play List: " + std::to_string(selected) + " demo(s) selected";
}

}  // namespace kv
