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
