#include "core/ProtocolListing.h"

#include "protocol/DemoMessages.h"
#include "protocol/DemoProtocol.h"
#include "protocol/FirstMessage.h"
#include "core/FileRead.h"
#include "core/LengthEstimate.h"

namespace kv {
namespace {

// The server info sits at the start of the first message, so a few kilobytes
// nearly always hold it; the rest of the message is read only when they do not.
constexpr std::size_t kFirstRead = 4096;
constexpr std::size_t kWholeFirstMessage = protocol::kMessageHeaderBytes + protocol::kMaxMessageLength;

}  // namespace

std::optional<std::string> ProtocolMapName(int fd, int protocol) {
  const protocol::ProtocolFacts* facts = protocol::FactsOf(protocol);
  const protocol::MessageCoding coding = facts ? facts->coding : protocol::MessageCoding::kHuffman;
  std::string head;
  if (!ReadUpTo(fd, head, kFirstRead)) return std::nullopt;
  if (std::optional<std::string> map = protocol::MapNameInHead(head, coding)) return map;
  ReadUpTo(fd, head, kWholeFirstMessage);
  return protocol::MapNameInHead(head, coding).value_or("-1");
}

std::uint32_t EstimateProtocolSeconds(std::uint64_t size_in_bytes, int protocol) {
  const protocol::ProtocolFacts* facts = protocol::FactsOf(protocol);
  if (facts == nullptr) return 0;
  // ms per 1000 bytes: seconds per 1,000,000 bytes.
  return ScaledSeconds(size_in_bytes, facts->ms_per_kilobyte, 1000000, false);
}

}  // namespace kv
