#pragma once

// A decoded picture, free of any toolkit: rows from top to bottom, each pixel a
// 32-bit value 0xAARRGGBB (alpha not premultiplied), the layout of
// QImage::Format_ARGB32, so the Qt layer copies it without conversion.

#include <cstdint>
#include <vector>

namespace kv {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // width * height values, row after row
  // The size the file gives the picture; larger than width and height when
  // the decoder scaled it down to the size it was asked for.
  int stored_width = 0;
  int stored_height = 0;

  bool Empty() const { return pixels.empty(); }
  std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

inline constexpr std::uint32_t Argb(std::uint32_t a, std::uint32_t r, std::uint32_t g,
                                    std::uint32_t b) {
  return (a << 24) | (r << 16) | (g << 8) | b;
}

// The least size a picture is wanted at: a decoder may scale it down by 2, 4
// or 8 as long as it stays at least this wide and high (a 153-pixel frame
// needs no 8192-pixel picture). The empty need asks for the stored size.
struct PictureNeed {
  int width = 0;
  int height = 0;
};

// The largest of 1, 2, 4 and 8 that divides a picture of the given stored
// size (rounding up) without going below the need.
inline int ReductionFor(int stored_width, int stored_height, PictureNeed need) {
  if (need.width <= 0 || need.height <= 0) return 1;
  const auto reduced = [](int side, int factor) { return (side + factor - 1) / factor; };
  int factor = 1;
  while (factor < 8 && reduced(stored_width, 2 * factor) >= need.width &&
         reduced(stored_height, 2 * factor) >= need.height)
    factor *= 2;
  return factor;
}

// Largest picture a decoder accepts: no game asset comes near it, and it keeps
// a damaged header from asking for gigabytes.
inline constexpr int kMaxPictureSide = 16384;
inline constexpr std::int64_t kMaxPicturePixels = std::int64_t{8192} * 8192;

}  // namespace kv
