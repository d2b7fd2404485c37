#pragma once

// Output of the decoders that copy from their own earlier output (reduced and
// imploded members). Two forms with the same operations, for decoders written
// once over either:
// - SlidingWindow: the engine's window used as a ring, handed over whenever it
//   fills and once more at the end. The window starts zero-filled, so a copy
//   that reaches before the first byte of output produces zeros.
// - InPlaceOutput: straight into the destination's room, handed over from
//   there in pieces; for a member whose whole output the room can take, so it
//   never runs out. A copy that reaches before the first byte produces zeros too.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>

#include "archive/ExtractionStream.h"

namespace kv::unzip_detail {

class SlidingWindow {
 public:
  explicit SlidingWindow(ExtractionStream& stream) : stream_(stream) {}

  std::int32_t produced() const { return produced_; }

  // The byte `distance` places back, 1 being the last one put.
  std::uint8_t Back(std::int32_t distance) const {
    return stream_.window[(position_ - distance) & (kWindowSize - 1)];
  }

  // Appends a byte; false when the window filled and the destination could not take all of it.
  bool Put(std::uint8_t c) {
    stream_.window[position_++] = c;
    ++produced_;
    if (position_ < kWindowSize) return true;
    position_ = 0;
    return stream_.HandOver(stream_.window, kWindowSize);
  }

  // Room for bytes written in a run: where the next byte goes and how many
  // may follow before Commit must hand the window over (at most `limit`).
  std::uint8_t* Reserve() { return stream_.window + position_; }
  std::int32_t Room(std::int32_t limit) const { return std::min(kWindowSize - position_, limit); }
  // Counts the bytes a run wrote up to `end`, handing the window over when it
  // filled; false as for Put.
  bool Commit(const std::uint8_t* end) {
    const auto count = static_cast<std::int32_t>(end - (stream_.window + position_));
    position_ += count;
    produced_ += count;
    if (position_ < kWindowSize) return true;
    position_ = 0;
    return stream_.HandOver(stream_.window, kWindowSize);
  }

  // Appends `length` bytes copied from `distance` places back, all of them
  // even when a hand-over fails on the way; false when one did, as for Put.
  bool Copy(std::int32_t distance, std::int32_t length) {
    bool all_taken = true;
    while (length-- > 0) all_taken &= Put(Back(distance));
    return all_taken;
  }

  // Hands over what is left at the end; false as for Put.
  bool Finish() { return position_ == 0 || stream_.HandOver(stream_.window, position_); }

 private:
  ExtractionStream& stream_;
  std::int32_t position_ = 0;
  std::int32_t produced_ = 0;
};

class InPlaceOutput {
 public:
  // For a member whose whole output, uncompressed_size bytes, Fits the room.
  explicit InPlaceOutput(ExtractionStream& stream)
      : stream_(stream), out_(stream.room.data()), size_(stream.uncompressed_size) {}

  // Whether the room can take `size` bytes of output.
  static bool Fits(const ExtractionStream& stream, std::int32_t size) {
    return !stream.room.empty() && size >= 0 && stream.room.size() >= static_cast<std::size_t>(size);
  }

  std::int32_t produced() const { return produced_; }

  std::uint8_t Back(std::int32_t distance) const { return distance <= produced_ ? out_[produced_ - distance] : 0; }

  bool Put(std::uint8_t c) {
    out_[produced_++] = c;
    if (produced_ - handed_over_ >= kPieceSize) HandOver();
    return true;
  }

  // As for SlidingWindow: a run of bytes ends at most at the next piece's
  // hand-over.
  std::uint8_t* Reserve() { return out_ + produced_; }
  std::int32_t Room(std::int32_t limit) const { return std::min(handed_over_ + kPieceSize - produced_, limit); }
  bool Commit(const std::uint8_t* end) {
    produced_ = static_cast<std::int32_t>(end - out_);
    if (produced_ - handed_over_ >= kPieceSize) HandOver();
    return true;
  }

  bool Copy(std::int32_t distance, std::int32_t length) {
    std::uint8_t* to = out_ + produced_;
    if (distance > produced_) {
      for (std::int32_t i = 0; i < length; ++i) to[i] = produced_ + i >= distance ? to[i - distance] : 0;
    } else if (distance >= kWord && produced_ + length + kWord <= size_) {
      // Whole words, each read from at least a word back, so from bytes
      // already final; the last word may run past the copy, into output that
      // is still to come and will be written over.
      const std::uint8_t* from = to - distance;
      for (std::int32_t i = 0; i < length; i += kWord) {
        std::uint64_t word;
        std::memcpy(&word, from + i, kWord);
        std::memcpy(to + i, &word, kWord);
      }
    } else if (distance >= length) {
      std::memcpy(to, to - distance, static_cast<std::size_t>(length));
    } else if (distance == 1) {
      std::memset(to, to[-1], static_cast<std::size_t>(length));
    } else {
      for (std::int32_t i = 0; i < length; ++i) to[i] = to[i - distance];  // the copy repeats its own output
    }
    produced_ += length;
    if (produced_ - handed_over_ >= kPieceSize) HandOver();
    return true;
  }

  bool Finish() {
    HandOver();
    return true;
  }

 private:
  static constexpr std::int32_t kPieceSize = kWindowSize;

  // The room was promised the whole output, so the destination takes every piece.
  void HandOver() {
    if (produced_ > handed_over_) stream_.HandOver(out_ + handed_over_, produced_ - handed_over_);
    handed_over_ = produced_;
  }

  static constexpr std::int32_t kWord = 8;

  ExtractionStream& stream_;
  std::uint8_t* const out_;
  const std::int32_t size_;
  std::int32_t produced_ = 0;
  std::int32_t handed_over_ = 0;
};

}  // namespace kv::unzip_detail
