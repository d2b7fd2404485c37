/*
 * Holds the reads of MessageBits that are too long or too rare for its inline path.
 * ReadBitsOfLongCodes starts a read again from bit_, which ReadCodedBits has not yet moved, and
 * takes each whole byte through ReadSymbol. They share bit_ and past_end_, and nothing here clears
 * past_end_ once it is set.
 */
#include "protocol/MessageBits.h"

namespace kv::protocol {

std::uint64_t BytesNearTheEnd(std::string_view bytes, std::size_t byte) {
  std::uint64_t word = 0;
  // With three bytes left, bits 0 to 23 are filled and the rest stay zero.
  for (std::size_t i = 0; i < sizeof word && byte + i < bytes.size(); ++i)
    word |= std::uint64_t{static_cast<unsigned char>(bytes[byte + i])} << (8 * i);
  return word;
}

std::uint32_t MessageBits::ReadSymbol() {
  const HuffmanCode& code = *code_;
  const HuffmanCode::TableEntry& entry = code.Lookup(static_cast<std::uint32_t>(Peek()));
  if (entry.length != 0) {
    // The zeros that Peek gives past the end can look like a code, so its length is checked before
    // bit_ moves.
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
    // The bit at this position is read next, so it must lie below the limit.
    if (bit_ + used >= bit_limit_) {
      past_end_ = true;
      return 0;
    }
    const std::size_t at = bit_ + used;
    const int bit = (static_cast<unsigned char>(message_[at >> 3]) >> (at & 7)) & 1;
    node = code.NodeAt(node).child[bit];
    ++used;
  }
  bit_ += used;
  return static_cast<std::uint32_t>(code.NodeAt(node).symbol);
}

std::uint32_t MessageBits::ReadBitsOfLongCodes(int count) {
  // For a count of 13, five plain bits come first and one symbol is shifted up by 5.
  const int plain = count & 7;
  const std::uint32_t low = static_cast<std::uint32_t>(Peek()) & ((1u << plain) - 1);
  if (bit_ + static_cast<std::size_t>(plain) > bit_limit_) {
    past_end_ = true;
    return 0;
  }
  bit_ += static_cast<std::size_t>(plain);
  std::uint32_t value = low;
  for (int shift = plain; shift < count; shift += 8) {
    const std::uint32_t symbol = ReadSymbol();
    if (past_end_) return 0;
    value |= symbol << shift;
  }
  // ReadSymbol lets a code end on the last bit, so that case is marked here, after the final
  // symbol.
  if (bit_ >= bit_limit_) past_end_ = true;
  return value;
}

void MessageBits::ReadString(std::string& out, std::size_t capacity, HighBytes high) {
  out.clear();
  for (;;) {
    int c;
    if (plain_ || past_end_) {
      c = ReadByte();
    } else {
      // A coded text's bytes are one symbol each, so they are taken straight
      // from the code as ReadByte would give them.
      const HuffmanCode::TableEntry& entry = code_->Lookup(static_cast<std::uint32_t>(Peek()));
      std::uint32_t symbol;
      if (entry.length != 0 && bit_ + entry.length <= bit_limit_) {
        bit_ += entry.length;
        symbol = entry.value;
      } else {
        symbol = ReadSymbol();
      }
      if (!past_end_ && bit_ >= bit_limit_) past_end_ = true;
      // The mask turns the empty leaf's 256 into 0, which ends the text.
      c = past_end_ ? -1 : static_cast<int>(symbol & 0xFF);
    }
    if (c <= 0) return;
    if (c == '%' || (c > 127 && high == HighBytes::kReplaced)) c = '.';
    // The character that does not fit has already been read, and the rest of the text stays
    // unread.
    if (out.size() + 1 >= capacity) return;
    out.push_back(static_cast<char>(c));
  }
}

}  // namespace kv::protocol
