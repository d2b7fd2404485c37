#pragma once

// The compressed input and the output hand-over that every decompressor of the
// extraction engine works through. The engine owns the policy (which bytes may
// be read, event processing and progress before each block, where output goes);
// this class is the mechanism the decoders share: a 2048-byte input block, a
// bit buffer read least significant bit first, and the hand-over of pieces.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <span>

namespace kv::unzip_detail {

inline constexpr std::int32_t kWindowSize = 32768;
inline constexpr std::int32_t kInputBlockSize = 2048;

// A decoder's report besides the public result codes of Unzip.h: the destination
// took all it could, so the engine delivers what fit and skips the CRC check.
inline constexpr int kDestinationFull = 100;

class ExtractionStream {
 public:
  // Reads the next input block; gives the bytes read, or 0 when no more input
  // may or can be read.
  using BlockReader = std::function<std::int32_t(std::uint8_t* block, std::int32_t capacity)>;
  // Hands a piece of output on; false when the destination could not take all of it.
  using PieceSink = std::function<bool(const std::uint8_t* data, std::int32_t size)>;

  ExtractionStream(std::uint8_t* window_bytes, BlockReader reader, PieceSink sink)
      : window(window_bytes), reader_(std::move(reader)), sink_(std::move(sink)) {}

  std::uint8_t* const window;  // kWindowSize bytes, zero-filled before decoding starts
  // The destination's free room, where a decoder may write its output in place
  // and hand it over from there; empty when there is none.
  std::span<std::uint8_t> room;

  // Values of the member's local header.
  std::int32_t compressed_size = 0;
  std::int32_t uncompressed_size = 0;
  std::uint16_t flags = 0;

  bool input_exhausted = false;  // more input was wanted than the member can supply
  bool abort_requested = false;  // set by the engine when the user asks to stop

  // The next compressed byte. When the reader has nothing more, the mark
  // input_exhausted is set and the previous block is served again.
  std::uint8_t NextByte() {
    if (index_ == count_) Refill();
    return block_[index_++];
  }

  // n bits (0 to 16), least significant first. The bit buffer takes as many whole
  // bytes of the current block as it can hold, or, near the block's end, a byte
  // at a time, so no block is read before one of its bits is wanted.
  std::uint32_t GetBits(int n) {
    const std::uint32_t value = PeekBits(n);
    SkipBits(n);
    return value;
  }
  std::uint32_t PeekBits(int n) {
    if (bit_count_ < n) FillBits(n);
    return static_cast<std::uint32_t>(bits_ & ((std::uint64_t{1} << n) - 1));
  }
  // Only after PeekBits of at least n.
  void SkipBits(int n) {
    bits_ >>= n;
    bit_count_ -= n;
  }
  // Drops the bits left in the current byte; whole buffered bytes stay.
  void DropBits() { SkipBits(bit_count_ % 8); }

  // Block-level access for decoders that gather whole blocks in a buffer of
  // their own: the next block is read straight into `place` (room for
  // kInputBlockSize bytes), or, when part of the current block is unread,
  // that part is copied there. Gives the number of bytes placed; 0 with
  // input_exhausted set when the reader has nothing more. Only valid while
  // the bit buffer is empty.
  std::int32_t TakeBlockInto(std::uint8_t* place) {
    if (index_ < count_) {
      const std::int32_t rest = count_ - index_;
      std::memcpy(place, block_ + index_, static_cast<std::size_t>(rest));
      index_ = count_;
      return rest;
    }
    const std::int32_t n = reader_(place, kInputBlockSize);
    if (n <= 0) input_exhausted = true;
    return std::max(n, 0);
  }
  // Makes the last `unread` of the `size` bytes at `block` (the last block
  // taken) the current block's unread bytes again, so reading goes on from
  // the first byte the decoder did not use.
  void KeepUnread(const std::uint8_t* block, std::int32_t size, std::int32_t unread) {
    std::memcpy(block_, block, static_cast<std::size_t>(size));
    count_ = size;
    index_ = size - unread;
  }

  // Forgets buffered input, so the next byte comes from a fresh block.
  void RestartInput() {
    index_ = count_ = 0;
    bits_ = 0;
    bit_count_ = 0;
  }

  bool HandOver(const std::uint8_t* data, std::int32_t size) { return sink_(data, size); }

 private:
  friend class BitCursor;

  void FillBits(int n) { FillBitBuffer(n, bits_, bit_count_); }

  // Tops up a bit buffer (this stream's own, or a BitCursor's copy of it) to
  // at least n bits: with as many whole bytes of the current block as it can
  // hold, or, near the block's end, a byte at a time.
  void FillBitBuffer(int n, std::uint64_t& bits, int& count) {
    if (count_ - index_ >= 8) {
      std::uint64_t word;
      std::memcpy(&word, block_ + index_, sizeof word);
      const int bytes = (63 - count) / 8;
      bits |= (word & ((std::uint64_t{1} << (8 * bytes)) - 1)) << count;
      index_ += bytes;
      count += 8 * bytes;
      return;
    }
    while (count < n) {
      bits |= std::uint64_t{NextByte()} << count;
      count += 8;
    }
  }

  void Refill() {
    const std::int32_t n = reader_(block_, kInputBlockSize);
    if (n > 0) {
      count_ = n;
    } else {
      input_exhausted = true;
      if (count_ == 0) count_ = kInputBlockSize;  // nothing read yet: serve zeros
    }
    index_ = 0;
  }

  BlockReader reader_;
  PieceSink sink_;
  std::uint8_t block_[kInputBlockSize] = {};
  std::int32_t count_ = 0;
  std::int32_t index_ = 0;
  std::uint64_t bits_ = 0;
  int bit_count_ = 0;
};

// The bits of a stream as a decoder's inner loop reads them: a copy of the bit
// buffer that the compiler can keep in registers (a store of output through a
// byte pointer could otherwise change the stream's own copy, which would then be
// read back from memory at every step). The stream gets the buffer back when
// the cursor goes; meanwhile only the cursor reads bits.
class BitCursor {
 public:
  explicit BitCursor(ExtractionStream& stream) : stream_(stream), bits_(stream.bits_), count_(stream.bit_count_) {}
  ~BitCursor() {
    stream_.bits_ = bits_;
    stream_.bit_count_ = count_;
  }
  BitCursor(const BitCursor&) = delete;
  BitCursor& operator=(const BitCursor&) = delete;

  std::uint32_t GetBits(int n) {
    const std::uint32_t value = PeekBits(n);
    SkipBits(n);
    return value;
  }
  std::uint32_t PeekBits(int n) {
    if (count_ < n) Fill(n);
    return static_cast<std::uint32_t>(bits_ & ((std::uint64_t{1} << n) - 1));
  }
  void SkipBits(int n) {
    bits_ >>= n;
    count_ -= n;
  }

  // Makes sure n bits (at most 56) are buffered when that needs no block to
  // be read: true when they are; false, with nothing read, when getting them
  // could mean reading the next block.
  bool FillInBlock(int n) {
    if (count_ >= n) return true;
    if (stream_.count_ - stream_.index_ < 8) return false;
    Fill(n);
    return true;
  }
  // n bits that FillInBlock made sure of.
  std::uint32_t PeekBuffered(int n) const { return static_cast<std::uint32_t>(bits_ & ((std::uint64_t{1} << n) - 1)); }

 private:
  void Fill(int n) { stream_.FillBitBuffer(n, bits_, count_); }

  ExtractionStream& stream_;
  std::uint64_t bits_;
  int count_;
};

}  // namespace kv::unzip_detail
