#pragma once

// Reading one server message of a demo as the game does: a bit stream, least
// significant bit first. From protocol 66 on, its whole bytes are Huffman-coded
// with the game's fixed code and its odd bits are plain; the releases before
// (protocol 48) send every bit plain.
//
// The reads are defined here so that a message walk compiles into one loop:
// a scan decodes a few symbols of each of a demo's million messages, so the
// cost of a call per read would be most of the scan's.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "protocol/HuffmanCode.h"

namespace kv::protocol {

// How a protocol's messages carry their bits.
enum class MessageCoding {
  kHuffman,     // whole bytes coded with the fixed code (protocol 66 and later)
  kPlainBytes,  // every bit as it stands (protocol 48)
};

// What a text read does with bytes above 127: the engines before Quake Live's
// protocol 91 read each as "."; protocol 91 sends UTF-8 and keeps them.
enum class HighBytes { kReplaced, kKept };

// The bytes from `byte` on, up to eight, as the low end of a word; zeros
// past the end.
std::uint64_t BytesNearTheEnd(std::string_view bytes, std::size_t byte);

// The 64 bits of `bytes` from `bit` on as the game reads them, least
// significant bit first, zeros past the end: at least 57 of them come from
// `bytes` while `bit` is inside. Away from the end the eight bytes are loaded
// at once (the bits are read from the low end of each byte, as in a
// little-endian word).
inline std::uint64_t BitsAt(std::string_view bytes, std::size_t bit) {
  const std::size_t byte = bit >> 3;
  std::uint64_t word = 0;
  if (std::endian::native == std::endian::little && byte + sizeof word <= bytes.size()) {
    std::memcpy(&word, bytes.data() + byte, sizeof word);
  } else {
    word = BytesNearTheEnd(bytes, byte);
  }
  return word >> (bit & 7);
}

class MessageBits {
 public:
  explicit MessageBits(std::string_view message, MessageCoding coding = MessageCoding::kHuffman)
      : message_(message),
        bit_limit_(message.size() * 8),
        plain_(coding == MessageCoding::kPlainBytes),
        code_(&HuffmanCode::Messages()) {}
  // The reader keeps no copy of the message.
  explicit MessageBits(std::string&&) = delete;

  // `count` bits (1 to 32): the odd bits first as they stand, then one coded
  // symbol per whole byte (plain bits alone in a plain message). Past the end
  // of the message the result is 0 and the reader stays past the end, as the
  // game's reader does.
  std::uint32_t ReadBits(int count) {
    if (past_end_) return 0;
    return plain_ ? ReadPlainBits(count) : ReadCodedBits(count);
  }
  // The next byte, short (signed) or long; -1 once the reader is past the end.
  int ReadByte() {
    const std::uint32_t value = ReadBits(8) & 0xFF;
    return past_end_ ? -1 : static_cast<int>(value);
  }
  int ReadShort() {
    const auto value = static_cast<std::int16_t>(ReadBits(16) & 0xFFFF);
    return past_end_ ? -1 : value;
  }
  std::int32_t ReadLong() {
    const auto value = static_cast<std::int32_t>(ReadBits(32));
    return past_end_ ? -1 : value;
  }
  // A zero-terminated text into `out`, with the game's own limits and
  // translations: at most `capacity` - 1 characters are kept, "%" reads as
  // ".", and so do bytes above 127 unless `high` keeps them.
  void ReadString(std::string& out, std::size_t capacity, HighBytes high = HighBytes::kReplaced);

  // True once a read went past the message's end. In a Huffman-coded message
  // the game counts a read that ends exactly on the last bit as past the end
  // too: its writer always leaves a partly used last byte. A plain message
  // ends on a whole byte, which a read may reach.
  bool PastEnd() const { return past_end_; }

 private:
  // Peek gives at least this many bits; they hold the odd bits and four
  // codes of the table's length, so a read of up to 32 bits needs one look.
  static constexpr int kPeekBits = 57;
  static_assert(7 + 4 * HuffmanCode::kTableBits <= kPeekBits);

  // The next (at least 57) bits from the reading position, zeros past the
  // end.
  std::uint64_t Peek() const {
    return BitsAt(message_, bit_);
  }

  // Moves the reading position of a coded message on by `used` bits, which
  // hold a read's whole result; a read that would pass the end gives 0 and
  // leaves the reader past the end, and one that ends on the last bit leaves
  // it there too.
  std::uint32_t Take(std::uint32_t value, std::size_t used) {
    if (bit_ + used > bit_limit_) {
      past_end_ = true;
      return 0;
    }
    bit_ += used;
    if (bit_ >= bit_limit_) past_end_ = true;
    return value;
  }

  // A read of a coded message: its symbols are decoded from one look at the
  // next bits, two at a time where both codes fit the pair table; the bits
  // past the end read as zeros there, and a read that needed them is
  // refused as a whole by Take.
  std::uint32_t ReadCodedBits(int count) {
    const int plain = count & 7;
    std::uint64_t ahead = Peek();
    std::uint32_t value = static_cast<std::uint32_t>(ahead) & ((1u << plain) - 1);
    ahead >>= plain;
    std::size_t used = static_cast<std::size_t>(plain);
    const HuffmanCode& code = *code_;
    int shift = plain;
    int symbols = count >> 3;
    while (symbols >= 2) {
      const HuffmanCode::PairEntry pair = code.LookupPair(static_cast<std::uint32_t>(ahead));
      if (pair.symbols == 0) return ReadBitsOfLongCodes(count);
      // The empty leaf's value 256 spills into the next byte, as in the game.
      value |= std::uint32_t{pair.value} << shift;
      shift += 8 * pair.symbols;
      symbols -= pair.symbols;
      ahead >>= pair.length;
      used += pair.length;
    }
    if (symbols == 1) {
      const HuffmanCode::TableEntry entry = code.Lookup(static_cast<std::uint32_t>(ahead));
      if (entry.length == 0) return ReadBitsOfLongCodes(count);
      value |= std::uint32_t{entry.value} << shift;
      used += entry.length;
    }
    return Take(value, used);
  }

  // The same read symbol by symbol, for codes longer than the table's.
  std::uint32_t ReadBitsOfLongCodes(int count);
  std::uint32_t ReadSymbol();
  std::uint32_t ReadPlainBits(int count) {
    if (bit_ + static_cast<std::size_t>(count) > bit_limit_) {
      past_end_ = true;
      return 0;
    }
    const std::uint64_t value = Peek() & ((std::uint64_t{1} << count) - 1);
    bit_ += static_cast<std::size_t>(count);
    return static_cast<std::uint32_t>(value);
  }

  std::string_view message_;
  std::size_t bit_limit_;
  std::size_t bit_ = 0;
  bool plain_;
  const HuffmanCode* code_;  // the game's code, looked up once per message
  bool past_end_ = false;
};

// Text sizes of the game: ordinary strings and the big strings of a game state.
inline constexpr std::size_t kStringCapacity = 1024;
inline constexpr std::size_t kBigStringCapacity = 8192;

}  // namespace kv::protocol
