#include "core/DemoListing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <clocale>
#include <cstring>
#include <string_view>

#include "protocol/DemoMessages.h"
#include "protocol/DemoProtocol.h"
#include "core/DemoNames.h"
#include "core/FileRead.h"
#include "core/LengthEstimate.h"
#include "core/ProtocolListing.h"
#include "core/NameOrder.h"

namespace kv {
namespace {

// The first read of a ".dm3" file: its server info, which opens the first
// message, names the map within these bytes on nearly every demo.
constexpr std::size_t kHeaderBytes = 200;
// A longer server info is read on to the first message's end, at most this far.
constexpr std::size_t kLongestHeader = 64 << 10;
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

struct MapSearch {
  std::string map;        // lowered; "-1" when no key was found
  bool complete = false;  // a separator ends the value within the text
};

MapSearch FindMapName(std::string_view text) {
  constexpr std::string_view kKeyWord = kMapKey.substr(0, kMapKey.size() - 1);  // "mapname"
  std::size_t key = text.find(kKeyWord);
  while (key != std::string_view::npos &&
         (key + kMapKey.size() > text.size() || !IsSeparator(text[key + kKeyWord.size()]))) {
    key = text.find(kKeyWord, key + 1);
  }
  if (key == std::string_view::npos) return {"-1", false};
  const auto value = text.substr(key + kMapKey.size());
  const auto end = std::find_if(value.begin(), value.end(), IsSeparator);
  MapSearch found{std::string(value.begin(), end), end != value.end()};
  std::transform(found.map.begin(), found.map.end(), found.map.begin(), LowerAscii);
  return found;
}

// How far the map name of a ".dm3" file is searched: to the end of its first
// message, the game state that the server info opens, and never short of the
// first read nor past kLongestHeader. A file whose start is no message header
// is searched to kLongestHeader.
std::size_t SearchLimit(std::string_view head) {
  const std::optional<std::int32_t> length = protocol::MessageLengthAt(head);
  if (!length || *length < 0 || static_cast<std::size_t>(*length) > kLongestHeader) return kLongestHeader;
  const std::size_t end = protocol::kMessageHeaderBytes + static_cast<std::size_t>(*length);
  return std::clamp(end, kHeaderBytes, kLongestHeader);
}

// The map name in the server info of the ".dm3" file open at `fd`: read
// until the value is complete (a separator follows it) or the search limit is
// reached; no value when the file cannot be read at all.
std::optional<std::string> Dm3MapName(int fd) {
  const Header header = ReadHeader(fd);
  if (!header.readable) return std::nullopt;
  const std::string_view head(header.bytes, header.size);
  MapSearch found = FindMapName(head);
  if (found.complete || header.size < kHeaderBytes) return std::move(found.map);
  std::string text(head);
  ReadUpTo(fd, text, SearchLimit(head));
  return FindMapName(text).map;
}

// The map name of the demo file open at `fd`, read from its start: a later
// format's demo is decoded, a ".dm3" header searched. No value when the file
// cannot be read at all.
std::optional<std::string> MapNameOfOpenFile(int fd, std::optional<int> protocol) {
  if (protocol) return ProtocolMapName(fd, *protocol);
  return Dm3MapName(fd);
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

// The descriptors of listed files, closed together once a few dozen are
// open: opening files one after another gives runs of consecutive
// descriptors, and each run takes one close_range instead of a system call
// per file.
class OpenFiles {
 public:
  OpenFiles() = default;
  OpenFiles(const OpenFiles&) = delete;
  OpenFiles& operator=(const OpenFiles&) = delete;
  ~OpenFiles() { CloseAll(); }

  // Opens file_name in dir_fd; when the process has no descriptor left, the
  // ones held here are closed first.
  int Open(int dir_fd, const char* file_name) {
    if (count_ == kHeld) CloseAll();
    int fd = ::openat(dir_fd, file_name, kOpenFlags);
    if (fd < 0 && (errno == EMFILE || errno == ENFILE) && count_ > 0) {
      CloseAll();
      fd = ::openat(dir_fd, file_name, kOpenFlags);
    }
    if (fd >= 0) held_[count_++] = fd;
    return fd;
  }

  void CloseAll() {
    // Held descriptors are open and distinct, so a run of consecutive ones
    // holds no descriptor of anyone else.
    std::sort(held_, held_ + count_);
    for (int first = 0, last = 0; first < count_; first = ++last) {
      while (last + 1 < count_ && held_[last + 1] == held_[last] + 1) ++last;
      if (::close_range(unsigned(held_[first]), unsigned(held_[last]), 0) != 0) {
        for (int i = first; i <= last; ++i) ::close(held_[i]);
      }
    }
    count_ = 0;
  }

 private:
  static constexpr int kHeld = 64;
  int held_[kHeld];
  int count_ = 0;
};

// The state of file_name in dir_fd.
ListedFile FileState(int dir_fd, const char* file_name) {
  struct stat state {};
  const int result = ::fstatat(dir_fd, file_name, &state, 0);
  ListedFile file;
  if (result != 0 || !S_ISREG(state.st_mode)) return file;
  file.regular = true;
  file.size = static_cast<std::int64_t>(state.st_size);
  file.modified_ns = static_cast<std::int64_t>(state.st_mtim.tv_sec) * 1'000'000'000 + state.st_mtim.tv_nsec;
  file.inode = static_cast<std::uint64_t>(state.st_ino);
  return file;
}

// The entry of the demo file_name (an IsDemoName name) in the open directory
// dir_fd. A ".dm3" entry is named without its extension, a later format's
// entry with it.
DemoEntry MakeEntry(int dir_fd, const char* file_name, OpenFiles& files) {
  const std::optional<int> protocol = protocol::ProtocolOfDemoName(file_name);
  DemoEntry entry;
  entry.demo_name.assign(file_name, std::strlen(file_name) - (protocol ? 0 : kDemoExtension.size()));
  entry.map_name = "-1";
  std::uint64_t size = 0;
  std::optional<std::uint32_t> recorded_seconds;
  struct stat state {};
  const int fd = files.Open(dir_fd, file_name);
  if (fd < 0) {
    size = ListedSize(::fstatat(dir_fd, file_name, &state, 0), state);
  } else if (protocol) {
    if (std::optional<ProtocolListing> listing = ListProtocolDemo(fd, *protocol)) {
      entry.map_name = std::move(listing->map_name);
      size = listing->size;
      recorded_seconds = listing->seconds;
    } else {
      size = ListedSize(::fstat(fd, &state), state);  // a directory, or a read error
    }
  } else {
    if (std::optional<std::string> map = Dm3MapName(fd)) {
      entry.map_name = *std::move(map);
      // Seeking to the end gives a readable file's length for less than a stat.
      size = static_cast<std::uint64_t>(std::max<off_t>(::lseek(fd, 0, SEEK_END), 0));
    } else {
      size = ListedSize(::fstat(fd, &state), state);  // a directory, or a read error
    }
  }
  entry.length_estimated = !recorded_seconds;
  entry.length_text =
      FormatClock(recorded_seconds ? *recorded_seconds
                                   : protocol ? EstimateProtocolSeconds(size, *protocol) : EstimateSeconds(size));
  return entry;
}

// Rearranges `entries` so that entry i is the one that was at order[i]
// (order holds every position once), following each cycle of the
// permutation with one entry held aside.
template <class Entry>
void PermuteInPlace(std::vector<Entry>& entries, std::vector<std::uint32_t> order) {
  for (std::uint32_t start = 0; start < order.size(); ++start) {
    if (order[start] == start) continue;
    Entry held = std::move(entries[start]);
    std::uint32_t at = start;
    while (order[at] != start) {
      const std::uint32_t from = order[at];
      entries[at] = std::move(entries[from]);
      order[at] = at;  // placed
      at = from;
    }
    entries[at] = std::move(held);
    order[at] = at;
  }
}

// The listing; with_files adds each entry's file state, and takes the
// entries `known` gives from it rather than from the files.
DemoDirectoryListing ListDirectory(const std::string& demos_dir, bool with_files, const KnownEntry& known) {
  DemoDirectoryListing listing;
  DIR* dir = ::opendir(demos_dir.c_str());
  if (dir == nullptr) return listing;
  // The entries are counted first, so that they are made in place, once: a
  // growing list would move them and take fresh memory at every step, and
  // fresh memory costs a page fault for every page the listing touches.
  std::size_t count = 0;
  while (const dirent* item = ::readdir(dir)) count += IsDemoName(item->d_name) ? 1 : 0;
  ::rewinddir(dir);
  std::vector<DemoEntry>& entries = listing.entries;
  entries.reserve(count);  // a file added meanwhile only makes the list grow
  if (with_files) listing.files.reserve(count);
  const int dir_fd = ::dirfd(dir);
  if (with_files) {
    // Every file's state is taken before `known` is asked of any: the caller
    // may make its answers ready meanwhile. A state taken before the file is
    // read keys a file written meanwhile as the older one, never the reverse.
    std::vector<std::string> names;
    names.reserve(count);
    while (const dirent* item = ::readdir(dir)) {
      if (!IsDemoName(item->d_name)) continue;
      names.emplace_back(item->d_name);
      listing.files.push_back(FileState(dir_fd, item->d_name));
    }
    OpenFiles files;
    for (std::size_t i = 0; i < names.size(); ++i) {
      const DemoEntry* entry = known && listing.files[i].regular ? known(names[i], listing.files[i]) : nullptr;
      entries.push_back(entry != nullptr ? *entry : MakeEntry(dir_fd, names[i].c_str(), files));
    }
  } else {
    OpenFiles files;
    while (const dirent* item = ::readdir(dir)) {
      if (IsDemoName(item->d_name)) entries.push_back(MakeEntry(dir_fd, item->d_name, files));
    }
  }
  ::closedir(dir);

  std::vector<const std::string*> names;
  names.reserve(entries.size());
  for (const DemoEntry& entry : entries) names.push_back(&entry.demo_name);
  std::vector<std::uint32_t> order = DemoNameOrder(names);
  if (with_files) PermuteInPlace(listing.files, order);
  PermuteInPlace(entries, std::move(order));
  return listing;
}

}  // namespace

std::string ReadMapName(const std::string& path) {
  const int fd = ::open(path.c_str(), kOpenFlags);
  if (fd < 0) return "-1";
  std::optional<std::string> map = MapNameOfOpenFile(fd, protocol::ProtocolOfDemoName(path));
  ::close(fd);
  return map.value_or("-1");
}

std::uint32_t EstimateSeconds(std::uint64_t size_in_bytes) {
  return ScaledSeconds(size_in_bytes, 74, 100000, true);  // 0.00074 s per byte
}

std::string FormatClock(std::uint32_t seconds) {
  // Written in place: the listing formats one clock per demo.
  char text[24];
  char* end = text;
  const std::uint32_t hours = seconds / 3600;
  if (hours < 10) *end++ = '0';
  end = std::to_chars(end, text + sizeof text, hours).ptr;
  for (const std::uint32_t part : {seconds % 3600 / 60, seconds % 60}) {
    *end++ = ':';
    *end++ = static_cast<char>('0' + part / 10);
    *end++ = static_cast<char>('0' + part % 10);
  }
  return std::string(text, end);
}

std::uint32_t RoundedSeconds(std::int64_t milliseconds) {
  constexpr std::int64_t kMaxSeconds = 0xFFFFFFFF;
  return static_cast<std::uint32_t>(std::clamp<std::int64_t>((milliseconds + 500) / 1000, 0, kMaxSeconds));
}

std::string ShownLength(const DemoEntry& entry) {
  return entry.length_estimated ? "~" + entry.length_text : entry.length_text;
}

std::string DemoFilePath(const std::string& dir, const std::string& demo_name) {
  return dir + "/" + DemoFileName(demo_name);
}

bool DemoNameLess(const std::string& a, const std::string& b) {
  const int order = std::strcoll(a.c_str(), b.c_str());
  return order != 0 ? order < 0 : a < b;
}

std::vector<DemoEntry> ListDemoDirectory(const std::string& demos_dir) {
  return ListDirectory(demos_dir, false, {}).entries;
}

DemoDirectoryListing ListDemoDirectoryWithFiles(const std::string& demos_dir, const KnownEntry& known) {
  return ListDirectory(demos_dir, true, known);
}

std::string DemoListStatus(int selected) {
  return "Demo List: " + std::to_string(selected) + " demo(s) selected";
}

std::string PlayListStatus(int selected) {
  return "Play List: " + std::to_string(selected) + " demo(s) selected";
}

}  // namespace kv
