/*
 * Copies a picture's 32-bit pixels row by row into a QImage with memory of its own, so the picture
 * may go afterwards.
 */
#include "views/PictureImage.h"

#include <cstring>

namespace kv {

QImage ToQImage(const Picture& picture) {
  if (picture.Empty()) return {};
  QImage image(picture.width, picture.height, QImage::Format_ARGB32);
  const std::size_t row_bytes = static_cast<std::size_t>(picture.width) * sizeof(std::uint32_t);
  for (int y = 0; y < picture.height; ++y)
    std::memcpy(image.scanLine(y), &picture.pixels[static_cast<std::size_t>(y) * picture.width], row_bytes);
  return image;
}

}  // namespace kv
