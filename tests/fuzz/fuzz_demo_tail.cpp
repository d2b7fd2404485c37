// Reads arbitrary bytes as the last bytes of a demo file and as its first:
// the search for the chain of messages that leads to the file's end, the last
// snapshot's decoding and the first snapshot's. The chain found must be one
// that the rules allow (rising sequence numbers, lengths the game takes, an
// end where the file ends), and no input may cost more than a bounded walk.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "protocol/DemoEnds.h"
#include "protocol/DemoMessages.h"

namespace {

std::int64_t Int32At(std::string_view bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
  return static_cast<std::int32_t>(value);
}

// Follows the chain from `start` and aborts unless it keeps the rules.
void CheckChain(std::string_view tail, std::size_t start) {
  constexpr std::size_t kHeader = kv::protocol::kMessageHeaderBytes;
  std::size_t at = start;
  std::int64_t sequence = 0;
  bool first = true;
  for (;;) {
    const std::size_t left = tail.size() - at;
    if (left == 0 || left < kHeader) break;  // the end, or a header the file cuts
    const std::int64_t length = Int32At(tail, at + 4);
    if (length == -1 && left == kHeader && !first) break;  // the end marker
    if (length < 0 || length > kv::protocol::kMaxMessageLength) std::abort();
    if (!first && Int32At(tail, at) <= sequence) std::abort();
    if (static_cast<std::size_t>(length) > left - kHeader) {
      if (first) std::abort();  // a chain holds a whole message
      break;
    }
    sequence = Int32At(tail, at);
    first = false;
    at += kHeader + static_cast<std::size_t>(length);
  }
  if (first) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::optional<std::size_t> start = kv::protocol::FindMessageChain(bytes);
  if (start) {
    if (*start >= bytes.size()) std::abort();
    CheckChain(bytes, *start);
  }
  for (const auto coding : {kv::protocol::MessageCoding::kHuffman, kv::protocol::MessageCoding::kPlainBytes}) {
    const std::optional<std::int32_t> last = kv::protocol::LastSnapshotInTail(bytes, coding);
    if (last && !start) std::abort();
    kv::protocol::FirstSnapshotInHead(bytes, coding);
  }
  return 0;
}
