/*
 * Checks DecodeTga mostly by round trip: EncodeTga writes a picture in the form a TgaLayout
 * describes, and the decoded pixels are compared with the source, or with an opaque copy of it
 * where the stored form carries no alpha. Special cases are put together byte by byte from a bare
 * header. Unreadable files come mostly from cutting good ones or changing single header bytes, and
 * each must throw std::runtime_error with a fitting message.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "archive/TgaDecoder.h"
#include "tests/archive/TgaWriter.h"

namespace kv {
namespace {

using test::EncodeTga;
using test::TgaLayout;

// Channel values that 5-bit colours hold exactly, so every depth round-trips.
constexpr std::uint32_t kLevels[] = {0x00, 0x42, 0x84, 0xC6, 0xFF};

// 7 x 5 colours with alpha 0 or 255; row 2 and the start of row 3 share one
// colour, giving run-length packets that cross a row.
Picture ColourPicture() {
  // Pixel (1, 1), for example, gets alpha 0 because 1 % 3 is not 0, and levels 2, 3 and 4: 0x84,
  // 0xC6, 0xFF.
  Picture p{7, 5, {}};
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      p.pixels.push_back((y == 2 || (y == 3 && x < 3))
                             ? Argb(255, 0x84, 0x42, 0xC6)
                             : Argb((x * y) % 3 == 0 ? 255 : 0, kLevels[(x + y) % 5],
                                    kLevels[(2 * x + y) % 5], kLevels[(x + 3 * y) % 5]));
  return p;
}

Picture GreyPicture() {
  Picture p{7, 5, {}};
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      // Row 2 has one grey but an alpha that changes with x (142, 171, ...), so its pixels are
      // equal only where alpha is not stored.
      const std::uint32_t v = y == 2 ? 0x55 : (x * 37 + y * 53) % 256;
      p.pixels.push_back(Argb((x * 29 + y * 71) % 256, v, v, v));
    }
  return p;
}

Picture Opaque(Picture p) {
  for (std::uint32_t& v : p.pixels) v |= 0xFF000000;
  return p;
}

// Sizes are compared first, so that At is not asked for pixels a smaller result lacks. A failed
// ASSERT leaves only this helper; the calling test goes on.
void ExpectSamePixels(const Picture& expected, const Picture& actual) {
  ASSERT_EQ(actual.width, expected.width);
  ASSERT_EQ(actual.height, expected.height);
  for (int y = 0; y < expected.height; ++y)
    for (int x = 0; x < expected.width; ++x)
      ASSERT_EQ(actual.At(x, y), expected.At(x, y)) << "pixel " << x << "," << y;
}

struct Depth {
  const char* name;
  int kind;            // 1 colour-mapped, 2 true colour, 3 grey
  int pixel_bits;
  int map_entry_bits;
  // When false, the decoder must give alpha 255 whatever the source had.
  bool keeps_alpha;
};

constexpr Depth kDepths[] = {
    {"Index8Map15", 1, 8, 15, false},  {"Index8Map16", 1, 8, 16, true},
    {"Index8Map24", 1, 8, 24, false},  {"Index8Map32", 1, 8, 32, true},
    {"Index16Map24", 1, 16, 24, false}, {"True15", 2, 15, 0, false},
    {"True16", 2, 16, 0, true},        {"True24", 2, 24, 0, false},
    {"True32", 2, 32, 0, true},        {"Grey8", 3, 8, 0, false},
    {"Grey16", 3, 16, 0, true},
};

// Every kind and depth, raw and run-length encoded, in all four orientations.
class TgaRoundTrip : public testing::TestWithParam<std::tuple<Depth, bool, int>> {};

TEST_P(TgaRoundTrip, EveryPixelDecoded) {
  const auto [depth, run_length, orientation] = GetParam();
  TgaLayout layout;
  // TGA numbers its run-length types 8 above the raw ones: grey is 3 raw and 11 packed.
  layout.image_type = depth.kind + (run_length ? 8 : 0);
  layout.pixel_bits = depth.pixel_bits;
  layout.map_entry_bits = depth.map_entry_bits;
  // Bit 0 of the orientation picks the top, bit 1 the right: 2 is bottom right. The names in
  // kOrigins follow the same numbering.
  layout.top_to_bottom = (orientation & 1) != 0;
  layout.right_to_left = (orientation & 2) != 0;
  const bool sixteen = depth.pixel_bits == 16 || depth.map_entry_bits == 16;
  // A 16-bit colour has a single bit left for alpha beside its three 5-bit channels, while 16-bit
  // grey has a full byte.
  layout.alpha_bits = sixteen && depth.kind != 3 ? 1 : 8;

  const Picture source = depth.kind == 3 ? GreyPicture() : ColourPicture();
  const Picture decoded = DecodeTga(EncodeTga(source, layout));
  ExpectSamePixels(depth.keeps_alpha ? source : Opaque(source), decoded);
}

std::string LayoutName(const testing::TestParamInfo<TgaRoundTrip::ParamType>& info) {
  static const char* const kOrigins[] = {"BottomLeft", "TopLeft", "BottomRight", "TopRight"};
  const auto& [depth, run_length, orientation] = info.param;
  return std::string(depth.name) + (run_length ? "Rle" : "Raw") + kOrigins[orientation];
}

// 11 depths x 2 encodings x 4 orientations make 88 tests. Their names must differ, as googletest
// requires, so a new depth needs a name of its own.
INSTANTIATE_TEST_SUITE_P(AllLayouts, TgaRoundTrip,
                         testing::Combine(testing::ValuesIn(kDepths), testing::Bool(),
                                          testing::Range(0, 4)),
                         LayoutName);

// Decoded smaller when the need allows it: each pixel the mean of a square of
// stored ones, whatever the file's order and encoding; the stored size is told.
TEST(TgaDecoder, ScaledDownToTheNeedByMeans) {
  Picture source{16, 8, {}};
  for (int y = 0; y < source.height; ++y)
    for (int x = 0; x < source.width; ++x)
      source.pixels.push_back(Argb(255, (x * 16) & 0xFF, y * 30, (x / 4) * 60 + (y / 4) * 8));
  Picture means{4, 2, {}};  // a quarter each way
  for (int by = 0; by < 2; ++by)
    for (int bx = 0; bx < 4; ++bx) {
      std::uint32_t r = 0, g = 0, b = 0;
      for (int y = by * 4; y < by * 4 + 4; ++y)
        for (int x = bx * 4; x < bx * 4 + 4; ++x) {
          r += (source.At(x, y) >> 16) & 0xFF;
          g += (source.At(x, y) >> 8) & 0xFF;
          b += source.At(x, y) & 0xFF;
        }
      // The first square has reds 0, 16, 32, 48 and greens 0, 30, 60, 90, so its mean is (24, 45,
      // 0). Every sum here divides by 16 exactly, so the test does not depend on how the decoder
      // rounds.
      means.pixels.push_back(Argb(255, r / 16, g / 16, b / 16));
    }
  // With one colour throughout, the mean is known even for squares that the picture's edge cuts.
  const Picture odd{10, 6, std::vector<std::uint32_t>(60, Argb(255, 1, 2, 3))};

  for (const bool run_length : {false, true})
    for (int orientation = 0; orientation < 4; ++orientation) {
      SCOPED_TRACE(std::string(run_length ? "Rle" : "Raw") + " orientation " + std::to_string(orientation));
      TgaLayout layout;
      layout.image_type = 2 + (run_length ? 8 : 0);
      layout.top_to_bottom = (orientation & 1) != 0;
      layout.right_to_left = (orientation & 2) != 0;
      const Picture decoded = DecodeTga(EncodeTga(source, layout), {4, 2});
      ExpectSamePixels(means, decoded);
      EXPECT_EQ(decoded.stored_width, 16);
      EXPECT_EQ(decoded.stored_height, 8);

      // Sides that the factor does not divide are rounded up; a need above
      // the picture keeps it whole.
      const Picture reduced = DecodeTga(EncodeTga(odd, layout), {3, 2});
      EXPECT_EQ(reduced.width, 3);
      EXPECT_EQ(reduced.height, 2);
      // At a factor of 4, 10 x 6 becomes 3 x 2 and the squares along an edge are incomplete.
      // Dividing their sums by a full 16 would darken them.
      EXPECT_EQ(reduced.At(2, 1), Argb(255, 1, 2, 3));
      // Only the width of 11 is more than the picture has; that is enough to keep the height whole
      // too.
      const Picture whole = DecodeTga(EncodeTga(odd, layout), {11, 2});
      EXPECT_EQ(whole.width, 10);
      EXPECT_EQ(whole.height, 6);
    }
}

TEST(TgaDecoder, SixteenBitColourWithoutAttributeBitIsOpaque) {
  TgaLayout layout;
  layout.pixel_bits = 16;
  layout.alpha_bits = 0;
  // This picture has pixels of alpha 0, which must come back as 255 when the layout declares no
  // alpha bits.
  const Picture source = ColourPicture();
  ExpectSamePixels(Opaque(source), DecodeTga(EncodeTga(source, layout)));
}

TEST(TgaDecoder, ThirtyTwoBitColoursWithoutAlphaBitsAreOpaque) {
  const Picture source = ColourPicture();
  for (const int kind : {1, 2}) {
    SCOPED_TRACE(kind);
    TgaLayout layout;
    layout.image_type = kind;
    // The 32-bit colours sit in the map entries for kind 1 and in the pixels themselves for kind
    // 2.
    layout.pixel_bits = kind == 1 ? 8 : 32;
    layout.map_entry_bits = kind == 1 ? 32 : 0;
    layout.alpha_bits = 0;
    ExpectSamePixels(Opaque(source), DecodeTga(EncodeTga(source, layout)));
  }
}

TEST(TgaDecoder, ThirtyTwoBitKeepsPartialAlpha) {
  // Bright channels beside alpha 1 would be lost if the decoder multiplied colours by alpha.
  const Picture source{2, 1, {Argb(0x80, 1, 2, 3), Argb(0x01, 250, 251, 252)}};
  ExpectSamePixels(source, DecodeTga(EncodeTga(source, TgaLayout{})));
}

TEST(TgaDecoder, LongRunsSplitIntoPacketsOf128) {
  Picture source{300, 2, std::vector<std::uint32_t>(600, Argb(255, 9, 8, 7))};
  // The 599 equal pixels before this one need at least five packets; a miscounted run would shift
  // this last pixel.
  source.pixels[599] = Argb(255, 1, 1, 1);
  TgaLayout layout;
  layout.image_type = 10;
  layout.pixel_bits = 24;
  ExpectSamePixels(source, DecodeTga(EncodeTga(source, layout)));
}

// A 2 x 2 true-colour 24-bit header, bottom-up, with the given image type.
std::vector<std::uint8_t> Header2x2(std::uint8_t image_type) {
  // Bytes 12 to 15 are width and height, low byte first, and byte 16 is the pixel depth. The tests
  // below patch byte 0 (ID length), 1 (map type), 5 (map length) and 7 (map entry bits).
  return {0, 0, image_type, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 24, 0};
}

TEST(TgaDecoder, RunPastTheLastPixelIsCut) {
  std::vector<std::uint8_t> file = Header2x2(10);
  // The top bit marks a run and the low seven bits hold its length less one. Four of the ten
  // pixels fit. Colours are stored blue, green, red.
  file.insert(file.end(), {0x80 | 9, 0x30, 0x20, 0x10});  // one run of ten pixels
  const Picture decoded = DecodeTga(file);
  EXPECT_EQ(decoded.pixels, std::vector<std::uint32_t>(4, Argb(255, 0x10, 0x20, 0x30)));
}

TEST(TgaDecoder, ColourMapOfTrueColourImageIsSkipped) {
  std::vector<std::uint8_t> file = Header2x2(2);
  file[1] = 1;  // a colour map of two 24-bit entries follows the header
  file[5] = 2;
  file[7] = 24;
  file.insert(file.end(), {1, 2, 3, 4, 5, 6});
  for (int i = 0; i < 4; ++i) file.insert(file.end(), {0x0C, 0x0B, static_cast<std::uint8_t>(i)});
  const Picture decoded = DecodeTga(file);
  // Rows are stored bottom-up, so pixels 0 and 1 form row 1, and pixels 2 and 3 form row 0.
  // Unskipped map bytes would shift them all.
  EXPECT_EQ(decoded.At(0, 1), Argb(255, 0, 0x0B, 0x0C));
  EXPECT_EQ(decoded.At(1, 0), Argb(255, 3, 0x0B, 0x0C));
}

struct BadFile {
  const char* name;
  std::vector<std::uint8_t> bytes;
  // Needs only to occur somewhere in the exception's message.
  const char* reason;
};

std::vector<BadFile> BadFiles() {
  const Picture picture = ColourPicture();
  TgaLayout raw24;
  raw24.pixel_bits = 24;
  TgaLayout rle32;
  rle32.image_type = 10;
  TgaLayout mapped;
  mapped.image_type = 1;
  mapped.pixel_bits = 8;
  mapped.map_entry_bits = 24;
  const std::vector<std::uint8_t> good_raw = EncodeTga(picture, raw24);
  const std::vector<std::uint8_t> good_rle = EncodeTga(picture, rle32);
  const std::vector<std::uint8_t> good_mapped = EncodeTga(picture, mapped);

  std::vector<BadFile> files;
  const auto add = [&](const char* name, std::vector<std::uint8_t> bytes, const char* reason) {
    files.push_back({name, std::move(bytes), reason});
  };
  // Takes the bytes by value, so the good files stay intact and calls can be nested. The position
  // must lie inside the file.
  const auto changed = [](std::vector<std::uint8_t> bytes, std::size_t at, std::uint8_t value) {
    bytes[at] = value;
    return bytes;
  };
  add("Empty", {}, "too short");
  // One byte less than the 18-byte header.
  add("ShortHeader", std::vector<std::uint8_t>(good_raw.begin(), good_raw.begin() + 17), "too short");
  add("RawTruncated", std::vector<std::uint8_t>(good_raw.begin(), good_raw.end() - 1), "truncated");
  add("RleTruncated", std::vector<std::uint8_t>(good_rle.begin(), good_rle.end() - 1), "truncated");
  // After the header, 12 bytes hold at most four 24-bit entries, fewer than the picture's colours.
  add("ColourMapTruncated", std::vector<std::uint8_t>(good_mapped.begin(), good_mapped.begin() + 30), "truncated");
  add("IdFieldTruncated", changed(Header2x2(2), 0, 200), "truncated");
  add("NoImageData", changed(good_raw, 2, 0), "no image data");
  add("Type4", changed(good_raw, 2, 4), "image type 4 is not supported");
  add("Type32", changed(good_raw, 2, 32), "image type 32 is not supported");
  add("ZeroWidth", changed(good_raw, 12, 0), "no pixels");
  // Setting the high bytes gives 65287 x 65285 pixels. The size must be refused before the missing
  // data is noticed.
  add("TooLarge", changed(changed(good_raw, 13, 0xFF), 15, 0xFF), "too large");
  add("MappedWithoutMap", changed(good_mapped, 1, 0), "no colour map");
  add("UnknownMapType", changed(good_raw, 1, 2), "unknown colour map type");
  add("IndexOutsideMap", changed(good_mapped, 5, 1), "outside the colour map");
  add("TrueColour8", changed(good_raw, 16, 8), "8 bits are not supported");
  add("Grey24", changed(changed(good_raw, 2, 3), 16, 24), "24 bits are not supported");
  add("Index24", changed(good_mapped, 16, 24), "24 bits are not supported");
  add("MapEntries8", changed(good_mapped, 7, 8), "8 bits are not supported");
  return files;
}

TEST(TgaDecoder, UnreadableFilesThrowSayingWhy) {
  for (const BadFile& file : BadFiles()) {
    SCOPED_TRACE(file.name);
    try {
      DecodeTga(file.bytes);
      // Reached only when nothing was thrown; it does not end the loop, so the remaining files are
      // still tried.
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
      EXPECT_THAT(error.what(), testing::HasSubstr(file.reason));
    }
  }
}

}  // namespace
}  // namespace kv
