#include "core/ProtocolListing.h"

#include <unistd.h>

#include <algorithm>

#include "core/DemoListing.h"
#include "core/FileRead.h"
#include "core/LengthEstimate.h"
#include "protocol/DemoEnds.h"
#include "protocol/DemoMessages.h"
#include "protocol/DemoProtocol.h"
#include "protocol/FirstMessage.h"

namespace kv {
namespace {

// The server info sits at the start of the first message, so a few kilobytes
// nearly always hold it; the rest of the message is read only when they do not.
constexpr std::size_t kFirstRead = 4096;
constexpr std::size_t kWholeFirstMessage = protocol::kMessageHeaderBytes + protocol::kMaxMessageLength;
// The first snapshot follows the game state, which seldom fills its message;
// the start is read on only while a message goes on past what was read.
constexpr std::size_t kHeadRead = 16384;
constexpr std::size_t kLongestHead = 65536;
// The last few messages nearly always fit in a few kilobytes, which are read
// first; a chain found there counts only when it holds two messages or more.
// Else twice the longest message is read: the tail then always holds one
// whole message after the header that the search starts from.
constexpr std::size_t kShortTailRead = 4096;
constexpr std::size_t kShortTailMessages = 2;
constexpr std::size_t kTailRead = 32768;

protocol::MessageCoding CodingOf(int protocol) {
  const protocol::ProtocolFacts* facts = protocol::FactsOf(protocol);
  return facts ? facts->coding : protocol::MessageCoding::kHuffman;
}

// The map name from `head`, the start of the file open at `fd`, read on to
// the whole first message when the server info goes on past it.
std::string MapNameFromHead(int fd, std::string& head, protocol::MessageCoding coding) {
  if (std::optional<std::string> map = protocol::MapNameInHead(head, coding)) return *std::move(map);
  ReadUpTo(fd, head, std::max(head.size(), kWholeFirstMessage));
  return protocol::MapNameInHead(head, coding).value_or("-1");
}

std::optional<std::int32_t> FirstSnapshotTime(int fd, std::string& head, protocol::MessageCoding coding) {
  for (;;) {
    const protocol::HeadSnapshot first = protocol::FirstSnapshotInHead(head, coding);
    if (first.server_time || !first.needs_more || head.size() >= kLongestHead) return first.server_time;
    const std::size_t had = head.size();
    ReadUpTo(fd, head, std::min(had * 2, kLongestHead));
    if (head.size() == had) return std::nullopt;  // the file ends there
  }
}

// The file's last `bytes` bytes, read at their offset.
std::optional<std::string> ReadTail(int fd, std::uint64_t size, std::size_t bytes) {
  const std::uint64_t offset = size - std::min<std::uint64_t>(size, bytes);
  if (::lseek(fd, static_cast<off_t>(offset), SEEK_SET) < 0) return std::nullopt;
  std::string tail;
  ReadUpTo(fd, tail, static_cast<std::size_t>(size - offset));
  return tail;
}

std::optional<std::int32_t> LastSnapshotTime(int fd, const std::string& head, std::uint64_t size,
                                             protocol::MessageCoding coding) {
  if (size <= head.size()) return protocol::LastSnapshotInTail(head, coding);
  if (size > kShortTailRead) {
    const std::optional<std::string> tail = ReadTail(fd, size, kShortTailRead);
    if (!tail) return std::nullopt;
    if (auto last = protocol::LastSnapshotInTail(*tail, coding, kShortTailMessages)) return last;
  }
  const std::optional<std::string> tail = ReadTail(fd, size, kTailRead);
  return tail ? protocol::LastSnapshotInTail(*tail, coding) : std::nullopt;
}

}  // namespace

std::optional<std::string> ProtocolMapName(int fd, int protocol) {
  std::string head;
  if (!ReadUpTo(fd, head, kFirstRead)) return std::nullopt;
  return MapNameFromHead(fd, head, CodingOf(protocol));
}

std::optional<ProtocolListing> ListProtocolDemo(int fd, int protocol) {
  const protocol::MessageCoding coding = CodingOf(protocol);
  std::string head;
  if (!ReadUpTo(fd, head, kHeadRead)) return std::nullopt;
  ProtocolListing listing;
  listing.map_name = MapNameFromHead(fd, head, coding);
  const std::optional<std::int32_t> first = FirstSnapshotTime(fd, head, coding);
  // Seeking to the end gives a readable file's length for less than a stat.
  listing.size = static_cast<std::uint64_t>(std::max<off_t>(::lseek(fd, 0, SEEK_END), 0));
  if (!first) return listing;
  const std::optional<std::int32_t> last = LastSnapshotTime(fd, head, listing.size, coding);
  if (last && *last >= *first) listing.seconds = RoundedSeconds(std::int64_t{*last} - *first);
  return listing;
}

std::uint32_t EstimateProtocolSeconds(std::uint64_t size_in_bytes, int protocol) {
  const protocol::ProtocolFacts* facts = protocol::FactsOf(protocol);
  if (facts == nullptr) return 0;
  // ms per 1000 bytes: seconds per 1,000,000 bytes.
  return ScaledSeconds(size_in_bytes, facts->ms_per_kilobyte, 1000000, false);
}

}  // namespace kv
