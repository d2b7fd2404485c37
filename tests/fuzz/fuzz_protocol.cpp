// Runs the later protocols' demo reader (coded messages, and protocol 48's
// plain ones), its full scan (whole, and in pieces as a file is read), the
// snapshot openings read in batches against the same read code by code, the
// roster and the listing's map-name read on arbitrary bytes: every input must
// give a result without a crash, in time and memory bounded by the input's
// size.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string>
#include <string_view>

#include "analysis/ProtocolScan.h"
#include "analysis/Roster.h"
#include "protocol/DemoProtocol.h"
#include "protocol/FirstMessage.h"
#include "protocol/MessageBits.h"
#include "protocol/SnapshotOpenings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  // The first byte picks the protocol, so every layout and index table is reached.
  static constexpr int kProtocols[] = {48, 66, 67, 68, 71, 73, 90, 91};
  const int protocol = kProtocols[data[0] % std::size(kProtocols)];
  const kv::protocol::MessageCoding coding = kv::protocol::FactsOf(protocol)->coding;

  const kv::DemoInfo info = kv::ScanProtocolDemoBytes(bytes, protocol);
  if (info.player_strings.size() != info.player_clients.size()) std::abort();
  if (info.player_strings.size() > 64) std::abort();
  if (info.length_ms && *info.length_ms < 0) std::abort();
  kv::RecordedLengthText(info);

  // Walked in pieces, as a file is while it is read, the bytes give the same.
  kv::protocol::MessagesInMemory messages(bytes);
  kv::ProtocolScan pieces(protocol, messages);
  const std::size_t step = 1 + data[0] * 37 % 4096;
  std::string piece;
  std::uint64_t offset = 0;
  std::size_t read = 0;
  while (!pieces.Ended()) {
    const std::size_t take = std::min(step, bytes.size() - read);
    piece.append(bytes.substr(read, take));
    read += take;
    const std::size_t walked = pieces.Walk(piece, offset, read < bytes.size());
    if (read == bytes.size()) break;
    piece.erase(0, walked);
    offset += walked;
  }
  const kv::DemoInfo in_pieces = pieces.Finish();
  if (in_pieces.server_info != info.server_info || in_pieces.player_strings != info.player_strings ||
      in_pieces.client_scores != info.client_scores || in_pieces.score_lines != info.score_lines ||
      in_pieces.length_ms != info.length_ms) {
    std::abort();
  }

  // The messages' snapshot times, in batches of a size the first byte picks,
  // are what reading each message code by code gives.
  if (coding == kv::protocol::MessageCoding::kHuffman) {
    kv::protocol::DemoMessages framed(bytes);
    kv::protocol::SnapshotOpenings openings;
    const std::size_t batch_size = 1 + data[0] % kv::protocol::kOpeningBatch;
    std::string_view batch[kv::protocol::kOpeningBatch];
    std::optional<std::int32_t> times[kv::protocol::kOpeningBatch];
    for (bool more = true; more;) {
      std::size_t count = 0;
      while (count < batch_size) {
        const std::optional<std::string_view> message = framed.Next();
        if (!message) break;
        batch[count++] = *message;
      }
      more = count == batch_size;
      openings.Times(batch, count, times);
      for (std::size_t k = 0; k < count; ++k) {
        kv::protocol::MessageBits read(batch[k]);
        read.ReadLong();
        const bool snapshot = read.ReadByte() == 7;
        const std::int32_t time = read.ReadLong();
        if (times[k] != (snapshot && !read.PastEnd() ? std::optional<std::int32_t>(time) : std::nullopt)) std::abort();
      }
    }
  }

  const kv::Roster roster = kv::BuildRoster(info);
  if (roster.rows.size() != roster.players.size()) std::abort();
  for (std::size_t i = 0; i < info.player_strings.size(); ++i) kv::PlayerScore(info, i);

  const std::optional<std::string> map = kv::protocol::MapNameInHead(bytes, coding);
  if (map && map->size() >= kv::protocol::kBigStringCapacity) std::abort();

  // The bytes as one message: every read stays inside them.
  kv::protocol::MessageBits bits(bytes, coding);
  std::string text;
  for (int i = 0; i < 64 && !bits.PastEnd(); ++i) {
    bits.ReadBits(1 + i % 32);
    bits.ReadString(text, kv::protocol::kStringCapacity,
                    i % 2 == 0 ? kv::protocol::HighBytes::kReplaced : kv::protocol::HighBytes::kKept);
  }
  return 0;
}
