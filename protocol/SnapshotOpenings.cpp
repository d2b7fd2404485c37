#include "protocol/SnapshotOpenings.h"

#include <algorithm>
#include <array>

#include "protocol/HuffmanCode.h"
#include "protocol/MessageBits.h"

namespace kv::protocol {
namespace {

constexpr std::uint32_t kSnapshotCommand = 7;

std::uint64_t LowBits(std::uint64_t bits, std::uint32_t length) { return bits & ((std::uint64_t{1} << length) - 1); }

// Whole batches are decoded code by code, side by side, with a code whose
// every symbol the table holds whole: each message reads at most 57 bits from
// one look (its acknowledge and command are five codes of at most 11 bits,
// its time four after the up to seven bits of a byte that a look skips).
void DecodeTimes(const std::string_view* batch, const HuffmanCode& code, std::optional<std::int32_t>* times) {
  static_assert(7 + 5 * HuffmanCode::kTableBits <= 64);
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
  // The time, lowest byte first. The empty leaf's value 256 spills into the
  // next byte, as in the game.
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

// The batch's times when every message repeats the known opening and upper
// half: false as soon as one does not, and the batch must be decoded.
bool SnapshotOpenings::RepeatedTimes(const std::string_view* batch, std::size_t count, const HuffmanCode& code,
                                     std::optional<std::int32_t>* times) const {
  static_assert(7 + 4 * HuffmanCode::kTableBits <= 57);
  const std::uint64_t opening_mask = LowBits(~std::uint64_t{0}, opening_.length);
  const std::uint64_t upper_mask = LowBits(~std::uint64_t{0}, time_upper_.length);
  std::uint64_t differ = 0;
  for (std::size_t k = 0; k < count; ++k) {
    differ |= (BitsAt(batch[k], 0) ^ opening_.bits) & opening_mask;
    // The time's lower half is decoded; the known upper half follows it.
    std::uint64_t ahead = BitsAt(batch[k], opening_.length);
    const HuffmanCode::TableEntry low = code.Lookup(static_cast<std::uint32_t>(ahead));
    ahead >>= low.length;
    const HuffmanCode::TableEntry high = code.Lookup(static_cast<std::uint32_t>(ahead));
    ahead >>= high.length;
    differ |= (ahead ^ time_upper_.bits) & upper_mask;
    const std::uint32_t value = low.value | std::uint32_t{high.value} << 8 | time_upper_.value;
    const std::size_t used = opening_.length + low.length + high.length + time_upper_.length;
    times[k] = used < batch[k].size() * 8 ? std::optional<std::int32_t>(static_cast<std::int32_t>(value)) : std::nullopt;
  }
  return differ == 0;
}

// Keeps the opening and the time's upper half of the last message of the
// batch that opens with a whole snapshot, for the batches after to compare.
void SnapshotOpenings::Learn(const std::string_view* batch, std::size_t count, const HuffmanCode& code,
                             const std::optional<std::int32_t>* times) {
  std::size_t k = count;
  while (k > 0 && !times[k - 1]) --k;
  if (k == 0) return;
  const std::string_view message = batch[k - 1];
  const std::uint64_t first = BitsAt(message, 0);
  std::uint64_t ahead = first;
  std::uint32_t used = 0;
  for (int step = 0; step < 5; ++step) {
    const std::uint32_t length = code.Lookup(static_cast<std::uint32_t>(ahead)).length;
    ahead >>= length;
    used += length;
  }
  opening_ = {LowBits(first, used), used, 0};
  ahead = BitsAt(message, used);
  for (int step = 0; step < 2; ++step) ahead >>= code.Lookup(static_cast<std::uint32_t>(ahead)).length;
  const std::uint64_t upper = ahead;
  std::uint32_t upper_used = 0;
  std::uint32_t upper_value = 0;
  for (int shift = 16; shift < 32; shift += 8) {
    const HuffmanCode::TableEntry entry = code.Lookup(static_cast<std::uint32_t>(ahead));
    upper_value |= std::uint32_t{entry.value} << shift;
    ahead >>= entry.length;
    upper_used += entry.length;
  }
  time_upper_ = {LowBits(upper, upper_used), upper_used, upper_value};
  known_ = true;
}

void SnapshotOpenings::Times(const std::string_view* messages, std::size_t count,
                             std::optional<std::int32_t>* times) {
  const HuffmanCode& code = HuffmanCode::Messages();
  if (!code.FitsTable()) {
    std::fill(times, times + count, std::nullopt);
    return;
  }
  if (count < kOpeningBatch) {
    // A short batch is decoded whole too; its slots past `count` read no bytes.
    std::array<std::string_view, kOpeningBatch> padded{};
    std::copy_n(messages, count, padded.begin());
    std::array<std::optional<std::int32_t>, kOpeningBatch> found;
    BatchTimes(padded.data(), count, code, found.data());
    std::copy_n(found.begin(), count, times);
  } else {
    BatchTimes(messages, kOpeningBatch, code, times);
  }
}

void SnapshotOpenings::BatchTimes(const std::string_view* batch, std::size_t count, const HuffmanCode& code,
                                  std::optional<std::int32_t>* times) {
  if (paused_ == 0 && known_) {
    if (RepeatedTimes(batch, count, code, times)) {
      misses_ = 0;
      return;
    }
    // After openings that did not repeat, the next batches are decoded
    // without a try: 1, 3, 7 and up to 63 of them.
    misses_ = std::min(misses_ + 1, kMostMisses);
    paused_ = (1u << misses_) - 1;
  } else if (paused_ > 0) {
    --paused_;
  }
  DecodeTimes(batch, code, times);
  if (paused_ == 0) Learn(batch, count, code, times);
}

}  // namespace kv::protocol
