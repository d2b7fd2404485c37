#pragma once

// Reading one server message of a demo as the game does: a bit stream, least
// significant bit first. From protocol 66 on, its whole bytes are Huffman-coded
// with the game's fixed code and its odd bits are plain; the releases before
// (protocol 48) send every bit plain.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kv::protocol {

// How a protocol's messages carry their bits.
enum class MessageCoding {
  kHuffman,     // whole bytes coded with the fixed code (protocol 66 and later)
  kPlainBytes,  // every bit as it stands (protocol 48)
};

// What a text read does with bytes above 127: the engines before Quake Live's
// protocol 91 read each as "."; protocol 91 sends UTF-8 and keeps them.
enum class HighBytes { kReplaced, kKept };

class HuffmanCode;

class MessageBits {
 public:
  explicit MessageBits(std::string_view message, MessageCoding coding = MessageCoding::kHuffman);
  // The reader keeps no copy of the message.
  explicit MessageBits(std::string&&) = delete;

  // `count` bits (1 to 32): the odd bits first as they stand, then one coded
  // symbol per whole byte (plain bits alone in a plain message). Past the end
  // of the message the result is 0 and the reader stays past the end, as the
  // game's reader does.
  std::uint32_t ReadBits(int count);
  // The next byte, short (signed) or long; -1 once the reader is past the end.
  int ReadByte();
  int ReadShort();
  std::int32_t ReadLong();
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
  // The next bits from the reading position, as Peek gives them, and how
  // many of them are still unused.
  struct Lookahead {
    std::uint64_t bits;
    int count;
  };
  static constexpr int kPeekBits = 57;

  std::uint32_t ReadSymbol();
  // The next symbol, from `ahead` when its code is there whole, else by
  // ReadSymbol (which then refills `ahead`).
  std::uint32_t NextSymbol(Lookahead& ahead);
  std::uint32_t ReadPlainBits(int count);
  std::uint64_t Peek() const;

  const unsigned char* data_;
  std::size_t size_;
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
