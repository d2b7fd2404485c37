#include "protocol/SnapshotOpenings.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "protocol/HuffmanCode.h"

namespace kv::protocol {
namespace {

constexpr std::uint32_t kSnapshotCommand = 7;

// The 64 bits of `message` from `bit` on, zeros past its end.
std::uint64_t BitsAt(std::string_view message, std::size_t bit) {
  const std::size_t byte = bit >> 3;
  std::uint64_t word = 0;
  if (std::endian::native == std::endian::little && byte + sizeof word <= message.size()) {
    std::memcpy(&word, message.data() + byte, sizeof word);
  } else {
    for (std::size_t i = 0; i < sizeof word && byte + i < message.size(); ++i)
      word |= std::uint64_t{static_cast<unsigned char>(message[byte + i])} << (8 * i);
  }
  return word >> (bit & 7);
}

// The openings of a whole batch, decoded side by side with a code whose
// every symbol the table holds whole.
void BatchTimes(const std::string_view* batch, const HuffmanCode& code, std::optional<std::int32_t>* times) {
  std::uint64_t ahead[kOpeningBatch];
  std::uint32_t used[kOpeningBatch] = {};
  std::uint32_t value[kOpeningBatch] = {};
  for (std::size_t k = 0; k < kOpeningBatch; ++k) ahead[k] = BitsAt(batch[k], 0);
  // The acknowledge: only its length matters.
  for (int step = 0; step < 4; ++step) {
    for (std::size_t k = 0; k < kOpeningBatch; ++k) {
      const std::uint32_t length = code.Lookup(static_cast<std::uint32_t>(ahead[k])).length;
      ahead[k] >>= length;
      used[k] += length;
    }
  }
  bool snapshot[kOpeningBatch];
  for (std::size_t k = 0; k < kOpeningBatch; ++k) {
    const HuffmanCode::TableEntry entry = code.Lookup(static_cast<std::uint32_t>(ahead[k]));
    snapshot[k] = entry.value == kSnapshotCommand;
    used[k] += entry.length;
    ahead[k] = BitsAt(batch[k], used[k]);
  }
  for (int shift = 0; shift < 32; shift += 8) {
    for (std::size_t k = 0; k < kOpeningBatch; ++k) {
      const HuffmanCode::TableEntry entry = code.Lookup(static_cast<std::uint32_t>(ahead[k]));
      value[k] |= std::uint32_t{entry.value} << shift;
      ahead[k] >>= entry.length;
      used[k] += entry.length;
    }
  }
  // A read that reaches the message's last bit counts as past its end.
  for (std::size_t k = 0; k < kOpeningBatch; ++k) {
    const bool whole = snapshot[k] && used[k] < batch[k].size() * 8;
    times[k] = whole ? std::optional<std::int32_t>(static_cast<std::int32_t>(value[k])) : std::nullopt;
  }
}

}  // namespace

void SnapshotTimes(const std::string_view* messages, std::size_t count, std::optional<std::int32_t>* times) {
  const HuffmanCode& code = HuffmanCode::Messages();
  if (!code.FitsTable()) {
    std::fill(times, times + count, std::nullopt);
    return;
  }
  if (count == kOpeningBatch) {
    BatchTimes(messages, code, times);
    return;
  }
  // A short batch is decoded whole too; its slots past `count` read no bytes.
  std::array<std::string_view, kOpeningBatch> batch{};
  std::copy_n(messages, std::min(count, kOpeningBatch), batch.begin());
  std::array<std::optional<std::int32_t>, kOpeningBatch> found;
  BatchTimes(batch.data(), code, found.data());
  std::copy_n(found.begin(), std::min(count, kOpeningBatch), times);
}

}  // namespace kv::protocol
