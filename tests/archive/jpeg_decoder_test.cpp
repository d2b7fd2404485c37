#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "archive/JpegDecoder.h"
#include "tests/archive/JpegWriter.h"

namespace kv {
namespace {

// 64 x 48 in flat 16 x 16 blocks of unsaturated colours, which JPEG keeps close
// to exact.
Picture BlockPicture() {
  Picture p{64, 48, {}};
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      const int block = (x / 16) + 4 * (y / 16);
      p.pixels.push_back(Argb(255, 60 + block * 12, 200 - block * 10, 90 + (block * 37) % 80));
    }
  return p;
}

int Channel(std::uint32_t v, int shift) { return static_cast<int>((v >> shift) & 255); }

void ExpectClose(const Picture& expected, const Picture& actual) {
  ASSERT_EQ(actual.width, expected.width);
  ASSERT_EQ(actual.height, expected.height);
  for (std::size_t i = 0; i < expected.pixels.size(); ++i) {
    EXPECT_EQ(Channel(actual.pixels[i], 24), 255) << "pixel " << i;
    for (int shift : {16, 8, 0})
      ASSERT_NEAR(Channel(actual.pixels[i], shift), Channel(expected.pixels[i], shift), 10)
          << "pixel " << i;
  }
}

TEST(JpegDecoder, ColourPictureDecodedOpaque) {
  const Picture source = BlockPicture();
  ExpectClose(source, DecodeJpeg(test::EncodeJpeg(source)));
}

TEST(JpegDecoder, GreyPictureDecodedAsGrey) {
  Picture source = BlockPicture();
  for (std::uint32_t& v : source.pixels) v = Argb(255, (v >> 16) & 255, (v >> 16) & 255, (v >> 16) & 255);
  ExpectClose(source, DecodeJpeg(test::EncodeJpeg(source, true)));
}

// Each scan of a progressive picture is decoded over the whole picture, so a
// small file of thousands of scans would take minutes; real pictures have a handful.
TEST(JpegDecoder, ProgressivePicturesDecodeUpToTheScanLimit) {
  Picture grey = BlockPicture();
  for (std::uint32_t& v : grey.pixels) v = Argb(255, (v >> 16) & 255, (v >> 16) & 255, (v >> 16) & 255);
  ExpectClose(BlockPicture(), DecodeJpeg(test::EncodeJpeg(BlockPicture(), false, 95, test::Progression::kStandard)));
  ASSERT_GT(test::EveryCoefficientScans().size(), std::size_t{kMaxJpegScans});
  try {
    DecodeJpeg(test::EncodeJpeg(grey, true, 95, test::Progression::kEveryCoefficient));
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_THAT(error.what(), testing::HasSubstr("scans"));
  }
}

TEST(JpegDecoder, DataCutAfterTheHeaderStillGivesThePicture) {
  const std::vector<std::uint8_t> file = test::EncodeJpeg(BlockPicture());
  const std::uint8_t start_of_scan[] = {0xFF, 0xDA};
  const auto scan = std::search(file.begin(), file.end(), std::begin(start_of_scan), std::end(start_of_scan));
  ASSERT_NE(scan, file.end());
  const std::size_t cut = static_cast<std::size_t>(scan - file.begin()) + 20;
  const Picture decoded = DecodeJpeg(std::span(file).first(cut));
  EXPECT_EQ(decoded.width, 64);
  EXPECT_EQ(decoded.height, 48);
}

// Decoded only as large as needed: scaled by 2, 4 or 8 while the picture still
// covers the need both ways (sides rounded up as libjpeg does); the stored size
// is told either way, and the colours stay those of the picture.
TEST(JpegDecoder, ScalesDownAsFarAsTheNeedAllows) {
  Picture source{1000, 750, {}};
  for (int y = 0; y < source.height; ++y)
    for (int x = 0; x < source.width; ++x) {
      const int block = (x / 250) + 4 * (y / 250);
      source.pixels.push_back(Argb(255, 60 + block * 12, 200 - block * 10, 90 + (block * 37) % 80));
    }
  const std::vector<std::uint8_t> bytes = test::EncodeJpeg(source);
  struct Case {
    PictureNeed need;
    int width, height;
  };
  const Case cases[] = {
      {{}, 1000, 750},          // no need given: the stored size
      {{149, 124}, 250, 188},   // a 153-pixel frame: a quarter
      {{125, 94}, 125, 94},     // exactly an eighth
      {{126, 94}, 250, 188},    // one pixel more than an eighth
      {{1, 1}, 125, 94},        // never beyond an eighth
      {{2000, 10}, 1000, 750},  // more than the picture has
  };
  for (const Case& c : cases) {
    const Picture decoded = DecodeJpeg(bytes, c.need);
    SCOPED_TRACE(std::to_string(c.need.width) + "x" + std::to_string(c.need.height));
    EXPECT_EQ(decoded.width, c.width);
    EXPECT_EQ(decoded.height, c.height);
    EXPECT_EQ(decoded.stored_width, 1000);
    EXPECT_EQ(decoded.stored_height, 750);
    ASSERT_EQ(decoded.pixels.size(), std::size_t(c.width) * c.height);
    // The middle of the last block of the first row.
    const std::uint32_t expected = source.At(875, 125);
    const std::uint32_t actual = decoded.At(c.width * 7 / 8, c.height / 6);
    for (int shift : {16, 8, 0}) EXPECT_NEAR(Channel(actual, shift), Channel(expected, shift), 10);
  }
}

TEST(JpegDecoder, UnreadableDataThrowsSayingWhy) {
  const std::vector<std::uint8_t> file = test::EncodeJpeg(BlockPicture());
  const std::vector<std::uint8_t> not_jpeg = {'G', 'I', 'F', '8', '9', 'a', 0, 0};
  const std::span<const std::uint8_t> cases[] = {{}, not_jpeg, std::span(file).first(20)};
  for (const auto& bytes : cases) {
    SCOPED_TRACE(bytes.size());
    try {
      DecodeJpeg(bytes);
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
      EXPECT_THAT(error.what(), testing::StartsWith("Cannot read the JPEG picture: "));
      EXPECT_GT(std::string(error.what()).size(), 32u);
    }
  }
}

}  // namespace
}  // namespace kv
