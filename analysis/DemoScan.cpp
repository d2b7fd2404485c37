#include "analysis/DemoScan.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <clocale>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "analysis/FileStampText.h"
#include "core/DecimalText.h"
#include "analysis/ProtocolScan.h"
#include "protocol/DemoProtocol.h"

namespace kv {
namespace {

constexpr std::string_view kIntermissionMarker = "cs 14 \"1\"\n";
constexpr std::string_view kSystemInfoMarker = "\x03\x01";
constexpr std::string_view kMusicMarker = "\x03\x02";
constexpr std::string_view kMessageMarker = "\x03\x03";
constexpr std::string_view kGameNameKey = "\\gamename";
constexpr std::string_view kScoresWord = "scores";
constexpr std::size_t kScoreLineStart = 7;   // after "scores" and one more byte
constexpr std::size_t kPlayerTextStart = 5;  // after the record's five lead bytes
constexpr std::string_view kPlayerPrefix = "n\\";
constexpr std::size_t kShortStringLength = 10;

// The string at `pos`: the bytes up to the next NUL, or to the end of the data
// when no NUL follows. Empty at or past the end.
std::string_view StringAt(std::string_view bytes, std::size_t pos) {
  if (pos >= bytes.size()) return {};
  const char* start = bytes.data() + pos;
  const std::size_t rest = bytes.size() - pos;
  const void* nul = std::memchr(start, '\0', rest);
  const std::size_t length = nul ? static_cast<const char*>(nul) - start : rest;
  return {start, length};
}

// Only strings that open with one of these bytes, and have a second byte, can
// hold a marker. A table, since the first bytes of a demo's strings are
// random and branches on them would be mispredicted.
constexpr auto kExaminedFirstBytes = [] {
  std::array<bool, 256> table{};
  for (const unsigned char c : {'\x02', '\x03', '\\', 'c', 'p', 's'}) table[c] = true;
  return table;
}();

bool IsExamined(std::string_view s) {
  return s.size() >= 2 && kExaminedFirstBytes[static_cast<unsigned char>(s[0])];
}

// The configstrings of the players: client c's is kFirstPlayerIndex + c.
constexpr int kFirstPlayerIndex = 544;

// The client slot of a configstring index; no value for other indexes.
std::optional<std::size_t> PlayerSlot(long index) {
  if (index < kFirstPlayerIndex || index >= kFirstPlayerIndex + protocol::kMaxClients) return std::nullopt;
  return static_cast<std::size_t>(index - kFirstPlayerIndex);
}

// A player's configstring in a game state: the configstring command byte, its
// index as two bytes (low first; the high one is always 2), then "n\" and the
// player's keys. No value for any other string.
std::optional<std::size_t> PlayerRecordSlot(std::string_view s) {
  if (s.size() <= 4 || s[2] != '\x02' || s[3] != 'n' || s[4] != '\\') return std::nullopt;
  return PlayerSlot(static_cast<unsigned char>(s[1]) | 0x200);
}

// A server command that sets a player's configstring, `cs 547 "n\...\l\0"`
// and a line feed (an empty value when the client left): the slot and the
// value between the quotes. No value for any other string.
std::optional<std::pair<std::size_t, std::string_view>> PlayerCommand(std::string_view s) {
  constexpr std::string_view kVerb = "cs ";
  if (!s.starts_with(kVerb)) return std::nullopt;
  const std::size_t index_end = s.find(' ', kVerb.size());
  if (index_end == std::string_view::npos) return std::nullopt;
  const std::optional<std::int32_t> index = ParseDecimal(s.substr(kVerb.size(), index_end - kVerb.size()));
  const std::optional<std::size_t> slot = index ? PlayerSlot(*index) : std::nullopt;
  const std::size_t close = s.rfind('"');
  if (!slot || index_end + 1 >= s.size() || s[index_end + 1] != '"' || close <= index_end + 1) return std::nullopt;
  return std::pair{*slot, s.substr(index_end + 2, close - index_end - 2)};
}

std::string_view TextFrom(std::string_view s, std::size_t start) {
  return s.substr(std::min(start, s.size()));
}

// The walk over a demo's NUL-terminated strings, given one string at a time in
// file order, so a file can be read in pieces. A marker's value is the string
// after it, so the walk remembers which value it waits for.
class DemoWalk {
 public:
  void Take(std::string_view s) {
    // Most strings of a demo open with no examined byte: passed at once, in
    // the reader's own loop (the rest of the walk stays out of it).
    if (step_ == Step::kStrings && !IsExamined(s)) return;
    Examine(s);
  }

  // The walk has ended: nothing after the final score line is read.
  bool Done() const { return step_ == Step::kDone; }

  // Whether a string of two bytes or more that opens with `first` leaves the
  // walk as it is whatever else it holds, so a reader may pass it unseen.
  bool Passes(char first) const {
    const char pair[] = {first, 'x'};
    if (step_ == Step::kStrings) return !IsExamined({pair, 2});
    return step_ == Step::kFinalScore && first != kScoresWord[0];
  }

  DemoInfo Finish() && {
    DemoInfo info;
    info.readable = true;
    info.server_info.reserve(server_info_.size() + system_info_.size() + 1);
    info.server_info.append(server_info_).append(system_info_).push_back('\\');
    info.music = std::move(music_);
    info.real_map_name = std::move(real_map_name_);
    for (std::size_t slot = 0; slot < players_.size(); ++slot) {
      if (!players_[slot]) continue;
      info.player_strings.push_back(*std::move(players_[slot]));
      info.player_clients.push_back(static_cast<int>(slot));
    }
    if (score_line_) info.score_lines.push_back(*std::move(score_line_));
    return info;
  }

 private:
  // A player's configstring set by a server command: "n\" and the keys, or
  // empty when the client left, which frees the slot. A later configstring of
  // a slot replaces the earlier, so a long demo keeps one record per client.
  void SetPlayer(std::size_t slot, std::string_view text) {
    if (text.empty()) {
      players_[slot].reset();
    } else {
      players_[slot] = text.starts_with(kPlayerPrefix) ? text.substr(kPlayerPrefix.size()) : text;
    }
  }

  // What the next string is to the walk: any string, a marker's value, a
  // candidate for the final score line, or nothing (the walk has ended).
  enum class Step { kStrings, kSystemInfo, kMusic, kLongName, kFinalScore, kDone };

  [[gnu::noinline]] void Examine(std::string_view s) {
    switch (step_) {
      case Step::kStrings:
        break;
      case Step::kSystemInfo:
        step_ = Step::kStrings;
        if (s.starts_with('\\')) {
          system_info_.assign(s);
          return;
        }
        break;  // the marker was none; this string is examined as any other
      case Step::kMusic:
        music_.assign(s);
        step_ = Step::kStrings;
        return;
      case Step::kLongName:
        real_map_name_.assign(s);
        step_ = Step::kStrings;
        return;
      case Step::kFinalScore:
        // After the intermission marker the next string that opens with
        // "scores", whatever its length, is the final score line.
        if (s.starts_with(kScoresWord)) {
          score_line_ = TextFrom(s, kScoreLineStart);
          step_ = Step::kDone;
        }
        return;
      case Step::kDone:
        return;
    }
    if (!IsExamined(s)) return;

    if (s == kIntermissionMarker) {
      step_ = Step::kFinalScore;
      return;
    }
    if (s[0] == 'c') {
      if (const auto command = PlayerCommand(s)) SetPlayer(command->first, command->second);
      return;
    }
    // The system info marker counts only when a backslash opens the next string.
    if (s == kSystemInfoMarker) {
      step_ = Step::kSystemInfo;
      return;
    }
    if (s == kMusicMarker && !have_music_) {
      have_music_ = true;
      step_ = Step::kMusic;
      return;
    }
    if (s == kMessageMarker && !have_long_name_) {
      have_long_name_ = true;
      step_ = Step::kLongName;
      return;
    }
    if (s.size() <= kShortStringLength) return;
    if (!have_server_info_ && s.find(kGameNameKey) != std::string_view::npos) {
      server_info_.assign(s);
      have_server_info_ = true;
    } else if (const std::optional<std::size_t> slot = PlayerRecordSlot(s)) {
      players_[*slot] = TextFrom(s, kPlayerTextStart);
    } else if (s.starts_with(kScoresWord)) {
      score_line_ = TextFrom(s, kScoreLineStart);
    }
  }

  Step step_ = Step::kStrings;
  bool have_server_info_ = false;
  bool have_music_ = false;
  bool have_long_name_ = false;
  std::string server_info_;
  std::string system_info_;
  std::string music_;
  std::string real_map_name_;
  // The latest configstring of each client slot, without its "n\".
  std::array<std::optional<std::string>, protocol::kMaxClients> players_;
  // The last score line so far: each one replaces the one before, so memory
  // stays flat however many a demo holds.
  std::optional<std::string> score_line_;
};

}  // namespace

DemoInfo ScanDemoBytes(std::string_view bytes) {
  DemoWalk walk;
  for (std::size_t pos = 0; pos < bytes.size() && !walk.Done();) {
    const std::string_view s = StringAt(bytes, pos);
    walk.Take(s);
    pos += s.size() + 1;
  }
  return std::move(walk).Finish();
}

namespace {

// Reads the file in pieces of this size into one buffer, which grows only
// while a single string that the walk may keep is longer than it.
constexpr std::size_t kPieceBytes = 1 << 20;

// Feeds the strings of the open file `fd`, whose first `size` bytes are read,
// to `walk`; stops early once the walk is done. False on a read error.
bool WalkFile(int fd, std::uint64_t size, DemoWalk& walk) {
  std::size_t capacity = kPieceBytes;
  auto buffer = std::make_unique_for_overwrite<char[]>(capacity);
  std::size_t begin = 0;   // start of the string being read
  std::size_t end = 0;     // end of the bytes read into the buffer
  bool passing = false;    // the string being read leaves the walk as it is
  std::uint64_t left = size;
  while (left > 0) {
    if (begin == end) begin = end = 0;
    if (end == capacity) {
      if (begin > 0) {
        std::memmove(buffer.get(), buffer.get() + begin, end - begin);
        end -= begin;
        begin = 0;
      } else if (passing || walk.Passes(buffer[0])) {
        passing = true;  // its bytes are not needed
        end = 0;
      } else {
        auto larger = std::make_unique_for_overwrite<char[]>(capacity * 2);
        std::memcpy(larger.get(), buffer.get(), end);
        buffer = std::move(larger);
        capacity *= 2;
      }
    }
    const ssize_t got = ::read(fd, buffer.get() + end, std::min<std::uint64_t>(capacity - end, left));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) break;  // the file shrank while being read
    left -= static_cast<std::uint64_t>(got);
    const char* search = buffer.get() + end;
    end += static_cast<std::size_t>(got);
    const char* const stop = buffer.get() + end;
    while (const void* found = std::memchr(search, '\0', static_cast<std::size_t>(stop - search))) {
      const char* const nul = static_cast<const char*>(found);
      if (!passing) walk.Take({buffer.get() + begin, static_cast<std::size_t>(nul - buffer.get()) - begin});
      passing = false;
      if (walk.Done()) return true;
      search = nul + 1;
      begin = static_cast<std::size_t>(search - buffer.get());
    }
  }
  if (begin < end && !passing) walk.Take({buffer.get() + begin, end - begin});  // no NUL ends it
  return true;
}

// The pieces a later protocol's demo is read in, and the most of a piece
// that a message cut by the piece's end carries into the next one.
constexpr std::size_t kScanPieceBytes = std::size_t{128} << 10;
constexpr std::size_t kCarriedBytes = protocol::kMessageHeaderBytes + protocol::kMaxMessageLength;

// The file's messages read again with pread, walking back from the end as
// the scores do: each read takes the block of the file that ends where the
// asked message ends, so the messages before it come from memory.
class MessagesInFile final : public protocol::MessageSource {
 public:
  explicit MessagesInFile(int fd) : fd_(fd) {}

  std::string_view MessageEndingAt(std::uint64_t end, std::size_t length) override {
    if (length > end) return {};
    const std::uint64_t start = end - length;
    if (start < block_start_ || end > block_start_ + block_.size()) {
      const std::uint64_t wanted = std::max<std::uint64_t>(end, kScanPieceBytes);
      block_start_ = wanted - kScanPieceBytes;
      block_.resize(kScanPieceBytes);
      std::size_t have = 0;
      while (have < block_.size()) {
        const ssize_t got = ::pread(fd_, block_.data() + have, block_.size() - have,
                                    static_cast<off_t>(block_start_ + have));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        have += static_cast<std::size_t>(got);
      }
      block_.resize(have);
      if (end > block_start_ + have) return {};  // the file shrank
    }
    return std::string_view(block_).substr(static_cast<std::size_t>(start - block_start_), length);
  }

 private:
  int fd_;
  std::uint64_t block_start_ = 0;
  std::string block_;
};

// The full scan of a later protocol's demo, the open file `fd` of `size`
// bytes, walked piece by piece as it is read; only the pieces' buffer is
// held. A file that shrank meanwhile gives what it still holds; the reads
// stop where the game's playback would. No value on a read error.
std::optional<DemoInfo> ScanWhileReading(int fd, std::uint64_t size, int protocol) {
  MessagesInFile messages(fd);
  ProtocolScan scan(protocol, messages);
  // One buffer per thread, kept from scan to scan, at the start of a cache
  // line: the kernel copies a file's pages several times slower into memory
  // that starts elsewhere (as a large block from malloc does, 16 bytes into
  // its page).
  struct alignas(64) Pieces {
    char bytes[kScanPieceBytes + kCarriedBytes];
  };
  thread_local const std::unique_ptr<Pieces> pieces = std::make_unique_for_overwrite<Pieces>();
  char* const buffer = pieces->bytes;
  std::size_t have = 0;     // bytes in the buffer
  std::uint64_t offset = 0;  // where the buffer's first byte is in the file
  std::uint64_t left = size;
  while (!scan.Ended()) {
    const ssize_t got = ::read(fd, buffer + have, static_cast<std::size_t>(std::min<std::uint64_t>(kScanPieceBytes, left)));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return std::nullopt;
    left = got == 0 ? 0 : left - static_cast<std::uint64_t>(got);  // none: the file shrank
    have += static_cast<std::size_t>(got);
    const std::size_t walked = scan.Walk({buffer, have}, offset, left > 0);
    if (left == 0) break;
    // A piece ends with less than a message when the walk goes on.
    std::memmove(buffer, buffer + walked, have - walked);
    have -= walked;
    offset += walked;
  }
  return scan.Finish();
}

// The scan of the file at `path`; `status` receives the file's state as the
// scan found it.
DemoInfo ScanDemoFile(const std::string& path, struct stat& status) {
  // Other readers may read the file meanwhile.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return DemoInfo{};
  DemoInfo info;
  try {
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) &&
        static_cast<std::uint64_t>(status.st_size) <= kMaxDemoBytes) {
      const auto size = static_cast<std::uint64_t>(status.st_size);
      if (const std::optional<int> protocol = protocol::ProtocolOfDemoName(path)) {
        if (std::optional<DemoInfo> scanned = ScanWhileReading(fd, size, *protocol)) info = std::move(*scanned);
      } else if (DemoWalk walk; WalkFile(fd, size, walk)) {
        info = std::move(walk).Finish();
      }
    }
  } catch (const std::bad_alloc&) {
    info = DemoInfo{};
  }
  ::close(fd);
  return info;
}

}  // namespace

DemoInfo ScanDemoContents(const std::string& path) {
  struct stat status {};
  return ScanDemoFile(path, status);
}

DemoInfo ScanDemo(const std::string& path) {
  struct stat status {};
  DemoInfo info = ScanDemoFile(path, status);
  if (!info.readable) return info;
  info.size_text = SizeText(static_cast<std::uint64_t>(status.st_size), std::localeconv()->decimal_point);
  info.recorded_text = RecordedText(status.st_mtim.tv_sec);
  return info;
}

}  // namespace kv
