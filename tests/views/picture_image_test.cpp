/*
 * Checks that ToQImage keeps the size, order and ARGB value of the pixels, and that an empty
 * picture becomes a null image.
 */
#include <gtest/gtest.h>

#include "views/PictureImage.h"

namespace kv {
namespace {

TEST(PictureImage, EveryPixelCopiedWithItsAlpha) {
  // Alphas of 0, 1 and 128 would show any premultiplying, which alters the colour channels.
  const Picture picture{3, 2, {Argb(255, 1, 2, 3), Argb(0, 4, 5, 6), Argb(128, 7, 8, 9),
                               Argb(255, 10, 11, 12), Argb(1, 13, 14, 15), Argb(200, 16, 17, 18)}};
  const QImage image = ToQImage(picture);
  ASSERT_EQ(image.width(), 3);
  ASSERT_EQ(image.height(), 2);
  EXPECT_EQ(image.format(), QImage::Format_ARGB32);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(image.pixel(x, y), picture.At(x, y)) << x << "," << y;
}

TEST(PictureImage, EmptyPictureGivesNullImage) { EXPECT_TRUE(ToQImage(Picture{}).isNull()); }

}  // namespace
}  // namespace kv
