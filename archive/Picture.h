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

  bool Empty() const { return pixels.empty(); }
  std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

inline constexpr std::uint32_t Argb(std::uint32_t a, std::uint32_t r, std::uint32_t g,
                                    std::uint32_t b) {
  return (a << 24) | (r << 16) | (g << 8) | b;
}

// Largest picture a decoder accepts: no game asset comes near it, and it keeps
// a damaged header from asking for gigabytes.
inline constexpr int kMaxPictureSide = 16384;
inline constexpr std::int64_t kMaxPicturePixels = std::int64_t{8192} * 8192;

}  // namespace kv
