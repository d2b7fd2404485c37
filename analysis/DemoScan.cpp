#include "analysis/DemoScan.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstring>
#include <memory>
#include <new>

#include "analysis/FileStampText.h"
#include "analysis/ProtocolScan.h"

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
// hold a marker.
bool IsExamined(std::string_view s) {
  if (s.size() < 2) return false;
  switch (s[0]) {
    case '\x02': case '\x03': case '\\': case 'c': case 'p': case 's':
      return true;
    default:
      return false;
  }
}

std::string TextFrom(std::string_view s, std::size_t start) {
  return std::string(s.substr(std::min(start, s.size())));
}

bool IsPlayerRecord(std::string_view s) {
  return s.size() > 4 && s[2] == '\x02' && s[3] == 'n' && s[4] == '\\';
}

// After the intermission marker the next string that opens with "scores",
// whatever its length, is the final score line.
void TakeFinalScoreLine(std::string_view bytes, std::size_t pos, DemoInfo& info) {
  while (pos < bytes.size()) {
    const std::string_view s = StringAt(bytes, pos);
    if (s.starts_with(kScoresWord)) {
      info.score_lines.push_back(TextFrom(s, kScoreLineStart));
      return;
    }
    pos += s.size() + 1;
  }
}

}  // namespace

DemoInfo ScanDemoBytes(std::string_view bytes) {
  DemoInfo info;
  info.readable = true;
  std::string_view server_info;
  std::string_view system_info;
  bool have_server_info = false;
  bool have_music = false;
  bool have_long_name = false;

  std::size_t pos = 0;
  while (pos < bytes.size()) {
    const std::string_view s = StringAt(bytes, pos);
    // May pass the end by one when the last string has no NUL; the loop ends then.
    const std::size_t next = pos + s.size() + 1;
    pos = next;
    if (!IsExamined(s)) continue;

    if (s == kIntermissionMarker) {
      TakeFinalScoreLine(bytes, next, info);
      break;
    }
    if (s[0] == 'c') continue;
    // A marker's value is the string after it; the walk moves past both.
    const auto take_next = [&] {
      const std::string_view value = StringAt(bytes, next);
      pos = next + value.size() + 1;
      return value;
    };
    if (s == kSystemInfoMarker && next < bytes.size() && bytes[next] == '\\') {
      system_info = take_next();
      continue;
    }
    if (s == kMusicMarker && !have_music) {
      info.music = take_next();
      have_music = true;
      continue;
    }
    if (s == kMessageMarker && !have_long_name) {
      info.real_map_name = take_next();
      have_long_name = true;
      continue;
    }
    if (s.size() <= kShortStringLength) continue;
    if (!have_server_info && s.find(kGameNameKey) != std::string_view::npos) {
      server_info = s;
      have_server_info = true;
    } else if (IsPlayerRecord(s)) {
      info.player_strings.push_back(TextFrom(s, kPlayerTextStart));
    } else if (s.starts_with(kScoresWord)) {
      info.score_lines.push_back(TextFrom(s, kScoreLineStart));
    }
  }

  info.server_info.reserve(server_info.size() + system_info.size() + 1);
  info.server_info.append(server_info).append(system_info).push_back('\\');
  return info;
}

namespace {

struct FileBytes {
  std::unique_ptr<char[]> data;
  std::size_t size = 0;
  struct stat status {};
};

// Reads the whole file in one piece. Other readers may read it meanwhile.
bool ReadWholeFile(const std::string& path, FileBytes& file) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  bool ok = ::fstat(fd, &file.status) == 0 && S_ISREG(file.status.st_mode);
  if (ok) {
    try {
      const auto expected = static_cast<std::size_t>(file.status.st_size);
      file.data = std::make_unique_for_overwrite<char[]>(expected);
      while (file.size < expected) {
        const ssize_t got = ::read(fd, file.data.get() + file.size, expected - file.size);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) { ok = false; break; }
        if (got == 0) break;  // the file shrank while being read
        file.size += static_cast<std::size_t>(got);
      }
    } catch (const std::bad_alloc&) {
      ok = false;
    }
  }
  ::close(fd);
  return ok;
}

}  // namespace

DemoInfo ScanDemo(const std::string& path) {
  FileBytes file;
  if (!ReadWholeFile(path, file)) return DemoInfo{};
  DemoInfo info = ScanDemoBytesOfFile(path, std::string_view(file.data.get(), file.size));
  info.size_text = SizeText(file.size, std::localeconv()->decimal_point);
  info.recorded_text = RecordedText(file.status.st_mtim.tv_sec);
  return info;
}

}  // namespace kv
