#include "core/ProtocolListing.h"

#include <unistd.h>

#include <cerrno>

#include "protocol/DemoMessages.h"
#include "protocol/DemoProtocol.h"
#include "protocol/FirstMessage.h"
#include "core/LengthEstimate.h"

namespace kv {
namespace {

// The server info sits at the start of the first message, so a few kilobytes
// nearly always hold it; the rest of the message is read only when they do not.
constexpr std::size_t kFirstRead = 4096;
constexpr std::size_t kWholeFirstMessage = protocol::kMessageHeaderBytes + protocol::kMaxMessageLength;

// Reads from `fd` until `bytes` holds `wanted` bytes or the file ends; false
// when the first read fails.
bool ReadUpTo(int fd, std::string& bytes, std::size_t wanted) {
  std::size_t have = bytes.size();
  bytes.resize(wanted);
  bool readable = false;
  while (have < wanted) {
    const ssize_t n = ::read(fd, bytes.data() + have, wanted - have);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    readable = true;
    if (n == 0) break;
    have += static_cast<std::size_t>(n);
  }
  bytes.resize(have);
  return readable;
}

}  // namespace

std::optional<std::string> ProtocolMapName(int fd) {
  std::string head;
  if (!ReadUpTo(fd, head, kFirstRead)) return std::nullopt;
  if (std::optional<std::string> map = protocol::MapNameInHead(head)) return map;
  ReadUpTo(fd, head, kWholeFirstMessage);
  return protocol::MapNameInHead(head).value_or("-1");
}

std::uint32_t EstimateProtocolSeconds(std::uint64_t size_in_bytes, int protocol) {
  const protocol::ProtocolFacts* facts = protocol::FactsOf(protocol);
  if (facts == nullptr) return 0;
  // ms per 1000 bytes: seconds per 1,000,000 bytes.
  return ScaledSeconds(size_in_bytes, facts->ms_per_kilobyte, 1000000, false);
}

}  // namespace kv
