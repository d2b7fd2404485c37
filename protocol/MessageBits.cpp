#include "protocol/MessageBits.h"

#include <bit>
#include <cstring>

#include "protocol/HuffmanCode.h"

namespace kv::protocol {

MessageBits::MessageBits(std::string_view message, MessageCoding coding)
    : data_(reinterpret_cast<const unsigned char*>(message.data())),
      size_(message.size()),
      bit_limit_(message.size() * 8),
      plain_(coding == MessageCoding::kPlainBytes),
      code_(&HuffmanCode::Messages()) {}

// The next (at least 57) bits from the reading position, zeros past the end.
// Away from the end the eight bytes are loaded at once (the bits are read
// from the low end of each byte, as in a little-endian word).
std::uint64_t MessageBits::Peek() const {
  const std::size_t byte = bit_ >> 3;
  std::uint64_t word = 0;
  const std::size_t available = byte < size_ ? size_ - byte : 0;
  if (std::endian::native == std::endian::little && available >= sizeof word) {
    std::memcpy(&word, data_ + byte, sizeof word);
  } else {
    const std::size_t take = available < 8 ? available : 8;
    for (std::size_t i = 0; i < take; ++i) word |= std::uint64_t{data_[byte + i]} << (8 * i);
  }
  return word >> (bit_ & 7);
}

std::uint32_t MessageBits::ReadSymbol() {
  const HuffmanCode& code = *code_;
  const std::uint64_t bits = Peek();
  const HuffmanCode::TableEntry& entry = code.Lookup(static_cast<std::uint32_t>(bits));
  if (entry.length != 0) {
    if (bit_ + entry.length > bit_limit_) {
      past_end_ = true;
      return 0;
    }
    bit_ += entry.length;
    return entry.value;
  }
  // A long code: the table took the first bits, the tree takes the rest.
  int node = entry.value;
  std::size_t used = HuffmanCode::kTableBits;
  if (bit_ + used > bit_limit_) {
    past_end_ = true;
    return 0;
  }
  while (code.NodeAt(node).symbol < 0) {
    if (bit_ + used >= bit_limit_) {
      past_end_ = true;
      return 0;
    }
    const std::size_t at = bit_ + used;
    const int bit = (data_[at >> 3] >> (at & 7)) & 1;
    node = code.NodeAt(node).child[bit];
    ++used;
  }
  bit_ += used;
  return static_cast<std::uint32_t>(code.NodeAt(node).symbol);
}

std::uint32_t MessageBits::NextSymbol(Lookahead& ahead) {
  const HuffmanCode::TableEntry& entry = code_->Lookup(static_cast<std::uint32_t>(ahead.bits));
  if (entry.length != 0 && entry.length <= ahead.count && bit_ + entry.length <= bit_limit_) {
    bit_ += entry.length;
    ahead.bits >>= entry.length;
    ahead.count -= entry.length;
    return entry.value;
  }
  const std::uint32_t symbol = ReadSymbol();
  ahead = {Peek(), kPeekBits};
  return symbol;
}

std::uint32_t MessageBits::ReadPlainBits(int count) {
  if (bit_ + static_cast<std::size_t>(count) > bit_limit_) {
    past_end_ = true;
    return 0;
  }
  const std::uint64_t value = Peek() & ((std::uint64_t{1} << count) - 1);
  bit_ += static_cast<std::size_t>(count);
  return static_cast<std::uint32_t>(value);
}

std::uint32_t MessageBits::ReadBits(int count) {
  if (past_end_) return 0;
  if (plain_) return ReadPlainBits(count);
  std::uint32_t value = 0;
  const int plain = count & 7;
  if (plain != 0) {
    if (bit_ + static_cast<std::size_t>(plain) > bit_limit_) {
      past_end_ = true;
      return 0;
    }
    value = static_cast<std::uint32_t>(Peek()) & ((1u << plain) - 1);
    bit_ += static_cast<std::size_t>(plain);
  }
  // One look at the next bits serves the symbols whose codes the table
  // holds whole (up to four bytes' worth fit in the 57 bits); a longer code
  // takes the slow path.
  Lookahead ahead{Peek(), kPeekBits};
  for (int shift = plain; shift < count; shift += 8) {
    const std::uint32_t symbol = NextSymbol(ahead);
    if (past_end_) return 0;
    // The empty leaf's value 256 spills into the next byte, as in the game.
    value |= shift < 32 ? symbol << shift : 0;
  }
  if (bit_ >= bit_limit_) past_end_ = true;
  return value;
}

int MessageBits::ReadByte() {
  const std::uint32_t value = ReadBits(8) & 0xFF;
  return past_end_ ? -1 : static_cast<int>(value);
}

int MessageBits::ReadShort() {
  const auto value = static_cast<std::int16_t>(ReadBits(16) & 0xFFFF);
  return past_end_ ? -1 : value;
}

std::int32_t MessageBits::ReadLong() {
  const auto value = static_cast<std::int32_t>(ReadBits(32));
  return past_end_ ? -1 : value;
}

void MessageBits::ReadString(std::string& out, std::size_t capacity, HighBytes high) {
  out.clear();
  // A coded text's bytes are one symbol each, so they are taken straight from
  // the code as ReadByte would give them.
  Lookahead ahead{Peek(), kPeekBits};
  for (;;) {
    int c;
    if (plain_ || past_end_) {
      c = ReadByte();
    } else {
      const std::uint32_t symbol = NextSymbol(ahead);
      if (!past_end_ && bit_ >= bit_limit_) past_end_ = true;
      c = past_end_ ? -1 : static_cast<int>(symbol & 0xFF);
    }
    if (c <= 0) return;
    if (c == '%' || (c > 127 && high == HighBytes::kReplaced)) c = '.';
    if (out.size() + 1 >= capacity) return;
    out.push_back(static_cast<char>(c));
  }
}

}  // namespace kv::protocol
