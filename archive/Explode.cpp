// Method 6, imploded: a sliding dictionary of 4 or 8 KiB whose output is coded
// with two or three Shannon-Fano trees (literals if present, lengths, distances).
//
// A tree arrives as code lengths: a byte count less one, then bytes each giving
// (count - 1) << 4 | (length - 1) for a run of symbols. Its codes are those of
// a canonical prefix code over the same lengths with every bit inverted, sent
// first bit first. So a symbol is decoded as in a canonical (deflate-like)
// decoder fed the inverted bits: a lookup table indexed by the next few raw
// bits answers short codes at once, longer ones are decoded a bit at a time.

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "archive/LegacyMethods.h"
#include "archive/SlidingWindow.h"
#include "archive/Unzip.h"

namespace kv::unzip_detail {
namespace {

constexpr int kMaxCodeLength = 16;
constexpr std::int32_t kLargeInput = 200000;  // above this, distances get a wider table
constexpr int kLiteralTableBits = 9;

class ShannonFanoTree {
 public:
  // Reads a tree description of exactly symbol_count lengths forming a
  // complete prefix code, and builds its lookup table of table_bits bits.
  bool Read(ExtractionStream& stream, int symbol_count, int table_bits) {
    std::array<std::uint8_t, 256> lengths{};
    const int bytes = static_cast<int>(stream.GetBits(8)) + 1;
    int given = 0;
    for (int i = 0; i < bytes; ++i) {
      const int value = static_cast<int>(stream.GetBits(8));
      const int run = (value >> 4) + 1;
      if (given + run > symbol_count) return false;
      for (int j = 0; j < run; ++j) lengths[given++] = static_cast<std::uint8_t>((value & 0x0F) + 1);
    }
    if (given != symbol_count) return false;
    return Build(lengths.data(), symbol_count, table_bits);
  }

  int Decode(BitCursor& bits) const { return DecodeAfter(bits, bits.PeekBits(table_bits_), 0); }

  // The table of a literal's flag bit and code together, indexed by the next
  // 1 + kLiteralTableBits raw bits: symbol << 8 | bits to skip, or 0 where
  // the flag says a copy follows or the code is longer than the table. With
  // no tree the literal is the 8 raw bits after the flag; with one, this is
  // the literal tree, read with kLiteralTableBits.
  std::vector<std::uint16_t> FlaggedLiteralTable(bool tree_present) const {
    std::vector<std::uint16_t> flagged(std::size_t{2} << kLiteralTableBits);
    for (std::uint32_t raw = 1; raw < flagged.size(); raw += 2) {
      if (!tree_present) {
        flagged[raw] = static_cast<std::uint16_t>(((raw >> 1) & 0xFF) << 8 | 9);
      } else if (const Entry entry = table_[raw >> 1]; entry.length != 0) {
        flagged[raw] = static_cast<std::uint16_t>(entry.symbol << 8 | (entry.length + 1));
      }
    }
    return flagged;
  }

  // Decodes the symbol whose code follows the next `skip` bits; `peeked` holds
  // at least the table's width of bits from the code's start.
  int DecodeAfter(BitCursor& bits, std::uint32_t peeked, int skip) const {
    const Entry entry = table_[peeked & ((1u << table_bits_) - 1)];
    if (entry.length != 0) {
      bits.SkipBits(skip + entry.length);
      return entry.symbol;
    }
    bits.SkipBits(skip);
    return DecodeSlowly(bits);
  }

 private:
  struct Entry {
    std::uint8_t symbol = 0;  // symbols are below 256
    std::uint8_t length = 0;  // 0: the code is longer than the table
  };

  bool Build(const std::uint8_t* lengths, int symbol_count, int table_bits) {
    count_.fill(0);
    for (int s = 0; s < symbol_count; ++s) ++count_[lengths[s]];
    // Complete and not oversubscribed: the lengths fill the code space exactly.
    std::int32_t left = 1;
    for (int len = 1; len <= kMaxCodeLength; ++len) {
      left = (left << 1) - count_[len];
      if (left < 0) return false;
    }
    if (left != 0) return false;

    std::array<int, kMaxCodeLength + 2> offset{};
    for (int len = 1; len <= kMaxCodeLength; ++len) offset[len + 1] = offset[len] + count_[len];
    for (int s = 0; s < symbol_count; ++s) sorted_[offset[lengths[s]]++] = static_cast<std::uint8_t>(s);

    table_bits_ = table_bits;
    table_.assign(std::size_t{1} << table_bits, Entry{});
    int code = 0;  // canonical code of the next symbol in sorted order
    int index = 0;
    for (int len = 1; len <= table_bits; ++len) {
      for (int i = 0; i < count_[len]; ++i, ++code, ++index) {
        // The raw bits as read: the inverted code, first bit lowest.
        int raw = 0;
        for (int b = 0; b < len; ++b) raw |= (((code >> (len - 1 - b)) & 1) ^ 1) << b;
        for (int fill = raw; fill < (1 << table_bits); fill += 1 << len) {
          table_[fill] = Entry{sorted_[index], static_cast<std::uint8_t>(len)};
        }
      }
      code <<= 1;
    }
    return true;
  }

  // Canonical decoding a bit at a time, for codes longer than the table.
  int DecodeSlowly(BitCursor& bits) const {
    int code = 0;
    int first = 0;
    int index = 0;
    for (int len = 1; len <= kMaxCodeLength; ++len) {
      code |= static_cast<int>(bits.GetBits(1) ^ 1);
      const int count = count_[len];
      if (code - first < count) return sorted_[index + code - first];
      index += count;
      first = (first + count) << 1;
      code <<= 1;
    }
    return 0;  // not reached: the code is complete
  }

  std::array<int, kMaxCodeLength + 1> count_{};
  std::array<std::uint8_t, 256> sorted_{};
  std::vector<Entry> table_;
  int table_bits_ = 0;
};

class Exploder {
 public:
  explicit Exploder(ExtractionStream& stream)
      : stream_(stream),
        large_dictionary_((stream.flags & 2) != 0),
        literal_tree_present_((stream.flags & 4) != 0),
        minimum_match_(literal_tree_present_ ? 3 : 2) {}

  int Run() {
    if (literal_tree_present_ && !literals_.Read(stream_, 256, kLiteralTableBits)) return kUnzipBadData;
    flagged_literals_ = literals_.FlaggedLiteralTable(literal_tree_present_);
    if (!lengths_.Read(stream_, 64, 7)) return kUnzipBadData;
    if (!distances_.Read(stream_, 64, stream_.compressed_size > kLargeInput ? 8 : 7)) {
      return kUnzipBadData;
    }
    if (InPlaceOutput::Fits(stream_, stream_.uncompressed_size)) {
      InPlaceOutput output(stream_);
      return Decode(output);
    }
    SlidingWindow output(stream_);
    return Decode(output);
  }

 private:
  template <class Output>
  int Decode(Output& output) {
    const int low_distance_bits = large_dictionary_ ? 7 : 6;
    const std::int32_t total = stream_.uncompressed_size;
    BitCursor bits(stream_);
    while (output.produced() < total) {
      if (stream_.abort_requested) return kUnzipAborted;
      if (stream_.input_exhausted) return kUnzipInputError;
      // The flag bit and, for a literal, its code in one look.
      const std::uint32_t peeked = bits.PeekBits(1 + kLiteralTableBits);
      if (flagged_literals_[peeked] != 0) {
        std::uint8_t* const run = output.Reserve();
        if (!output.Commit(LiteralRun(bits, run, run + output.Room(total - output.produced())))) {
          return kDestinationFull;
        }
        continue;
      }
      if ((peeked & 1) != 0) {  // a literal whose code is longer than the table
        if (!output.Put(static_cast<std::uint8_t>(literals_.DecodeAfter(bits, peeked >> 1, 1)))) {
          return kDestinationFull;
        }
        continue;
      }
      bits.SkipBits(1);
      std::int32_t distance = static_cast<std::int32_t>(bits.GetBits(low_distance_bits));
      distance |= distances_.Decode(bits) << low_distance_bits;
      std::int32_t length = lengths_.Decode(bits);
      if (length == 63) length += static_cast<std::int32_t>(bits.GetBits(8));
      length += minimum_match_;
      if (!output.Copy(distance + 1, std::min(length, total - output.produced()))) return kDestinationFull;
    }
    return output.Finish() ? kUnzipOk : kDestinationFull;
  }

  // Writes literals from `to` on, until a copy or a longer code comes, `end`
  // is reached or the bits run to the next block; gives where the run ended.
  // Each literal's look-up waits on the one before it, so the run keeps its
  // cursor in registers and tests the room and the bits once per batch.
  std::uint8_t* LiteralRun(BitCursor& bits, std::uint8_t* to, std::uint8_t* const end) const {
    constexpr int kBits = 1 + kLiteralTableBits;
    constexpr int kBatch = 5;  // 5 literals of at most kBits bits: within the 56 a fill gives
    const std::uint16_t* const table = flagged_literals_.data();
    const auto put = [&](std::uint16_t literal) {
      bits.SkipBits(literal & 0xFF);
      *to++ = static_cast<std::uint8_t>(literal >> 8);
    };
    while (end - to >= kBatch && bits.FillInBlock(kBatch * kBits)) {
      for (int i = 0; i < kBatch; ++i) {
        const std::uint16_t literal = table[bits.PeekBuffered(kBits)];
        if (literal == 0) return to;
        put(literal);
      }
    }
    while (to != end && bits.FillInBlock(kBits)) {
      const std::uint16_t literal = table[bits.PeekBuffered(kBits)];
      if (literal == 0) break;
      put(literal);
    }
    return to;
  }

  ExtractionStream& stream_;
  const bool large_dictionary_;
  const bool literal_tree_present_;
  const int minimum_match_;
  ShannonFanoTree literals_;
  std::vector<std::uint16_t> flagged_literals_;
  ShannonFanoTree lengths_;
  ShannonFanoTree distances_;
};

}  // namespace

int Explode(ExtractionStream& stream) {
  const auto decoder = std::make_unique<Exploder>(stream);
  return decoder->Run();
}

}  // namespace kv::unzip_detail
