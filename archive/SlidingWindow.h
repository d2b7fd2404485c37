#pragma once

// Output of the decoders that copy from their own earlier output (reduced and
// imploded members): the engine's window used as a ring, handed over whenever
// it fills and once more at the end. The window starts zero-filled, so a copy
// that reaches before the first byte of output produces zeros.

#include <cstdint>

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

  // Hands over what is left at the end; false as for Put.
  bool Finish() { return position_ == 0 || stream_.HandOver(stream_.window, position_); }

 private:
  ExtractionStream& stream_;
  std::int32_t position_ = 0;
  std::int32_t produced_ = 0;
};

}  // namespace kv::unzip_detail
