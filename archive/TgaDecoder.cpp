/*
 * Decodes a TGA file held in memory into ARGB pixels with the top-left pixel first. A single
 * ByteReader runs through the data in file order: header, identification field, colour map,
 * pixels. Each step must therefore consume exactly its own part before the next one starts.
 * PixelFormat takes the colour map while it is constructed and then converts stored pixels, which
 * ReadRaw or ReadRunLength passes on to a sink, either FullPixels or ReducedPixels. Both sinks
 * work in the file's order, and only at the end does Orient flip the finished picture. Every
 * failure leaves through Fail as an exception.
 */
#include "archive/TgaDecoder.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "archive/LittleEndian.h"

namespace kv {
namespace {

using archive_detail::ReadU16;

constexpr std::size_t kHeaderSize = 18;

enum ImageType : std::uint8_t {
  kColourMapped = 1,
  kTrueColour = 2,
  kGrey = 3,
  kRunLength = 8,  // added to the three kinds above
};

[[noreturn]] void Fail(const std::string& why) {
  throw std::runtime_error("Cannot read the TGA picture: " + why + ".");
}

struct Header {
  std::uint8_t id_length;
  std::uint8_t colour_map_type;
  std::uint8_t image_type;
  std::uint16_t map_first;
  std::uint16_t map_length;
  std::uint8_t map_entry_bits;
  std::uint16_t width;
  std::uint16_t height;
  std::uint8_t pixel_bits;
  std::uint8_t descriptor;

  // Clearing the run-length bit maps types 9, 10 and 11 to 1, 2 and 3. Type 8 gives 0, which
  // DecodeTga rejects as no known kind.
  int Kind() const { return image_type & ~kRunLength; }  // colour-mapped, true colour or grey
  bool RunLength() const { return (image_type & kRunLength) != 0; }
  int AlphaBits() const { return descriptor & 0x0F; }
  bool RightToLeft() const { return (descriptor & 0x10) != 0; }
  bool TopToBottom() const { return (descriptor & 0x20) != 0; }
};

// Needs kHeaderSize readable bytes at p. Bytes 8 to 11 are passed over, as nothing here uses them.
Header ReadHeader(const std::uint8_t* p) {
  return Header{p[0], p[1], p[2], ReadU16(p + 3), ReadU16(p + 5), p[7],
                ReadU16(p + 12), ReadU16(p + 14), p[16], p[17]};
}

// Hands out the file's bytes in order; running out is a truncated file.
class ByteReader {
 public:
  explicit ByteReader(std::span<const std::uint8_t> data) : data_(data) {}

  const std::uint8_t* Take(std::size_t n) {
    // position_ never passes the end, so Remaining() cannot wrap, and comparing n with it avoids a
    // sum that could overflow. The check comes before the move, so a returned pointer always has n
    // bytes behind it.
    if (n > Remaining()) Fail("the file is truncated");
    const std::uint8_t* p = data_.data() + position_;
    position_ += n;
    return p;
  }
  std::size_t Remaining() const { return data_.size() - position_; }

 private:
  std::span<const std::uint8_t> data_;
  std::size_t position_ = 0;
};

// Repeats the top bits in the low ones so that the full range is reached: 31 becomes 248 | 7 =
// 255, 16 becomes 128 | 4 = 132, and 0 stays 0.
std::uint32_t Expand5(std::uint32_t v) { return (v << 3) | (v >> 2); }

// A colour stored little-endian as B, G, R (and A) in 15, 16, 24 or 32 bits.
// Its alpha counts only when the header declares alpha bits.
std::uint32_t ColourValue(const std::uint8_t* p, int bits, bool has_alpha) {
  switch (bits) {
    case 15:
    case 16: {
      const std::uint32_t v = ReadU16(p);
      // With alpha bits declared, 0x7C00 is a fully transparent red and 0xFC00 an opaque one. At
      // 15 bits the top bit is ignored.
      const std::uint32_t alpha = (bits == 16 && has_alpha && !(v & 0x8000)) ? 0 : 255;
      return Argb(alpha, Expand5((v >> 10) & 31), Expand5((v >> 5) & 31), Expand5(v & 31));
    }
    case 24:
      return Argb(255, p[2], p[1], p[0]);
    default:
      return Argb(has_alpha ? p[3] : 255, p[2], p[1], p[0]);
  }
}

bool IsColourDepth(int bits) { return bits == 15 || bits == 16 || bits == 24 || bits == 32; }

// Turns the stored form of one pixel into its ARGB value.
class PixelFormat {
 public:
  PixelFormat(const Header& header, ByteReader& reader) : header_(header) {
    const int kind = header.Kind();
    // Rounds up to whole bytes, so a 15-bit pixel takes 2.
    bytes_ = (header.pixel_bits + 7) / 8;
    if (header.colour_map_type > 1) Fail("unknown colour map type " + std::to_string(header.colour_map_type));
    if (kind == kColourMapped) {
      ReadColourMap(reader);
      if (header.pixel_bits != 8 && header.pixel_bits != 16)
        Fail("colour indices of " + std::to_string(header.pixel_bits) + " bits are not supported");
    } else {
      // A colour map may come with any image; only colour-mapped images use it.
      if (header.colour_map_type == 1)
        reader.Take(std::size_t{header.map_length} * ((header.map_entry_bits + 7) / 8));
      if (kind == kTrueColour && !IsColourDepth(header.pixel_bits))
        Fail("true-colour pixels of " + std::to_string(header.pixel_bits) + " bits are not supported");
      if (kind == kGrey && header.pixel_bits != 8 && header.pixel_bits != 16)
        Fail("grey-scale pixels of " + std::to_string(header.pixel_bits) + " bits are not supported");
    }
  }

  int Bytes() const { return bytes_; }

  std::uint32_t Convert(const std::uint8_t* p) const {
    switch (header_.Kind()) {
      case kColourMapped: {
        const std::uint32_t index = bytes_ == 1 ? p[0] : ReadU16(p);
        // The first test keeps the subtraction from wrapping below zero. With map_first 16 and 16
        // entries, indices 16 to 31 are valid and map to palette places 0 to 15.
        if (index < header_.map_first || index - header_.map_first >= palette_.size())
          Fail("a colour index lies outside the colour map");
        return palette_[index - header_.map_first];
      }
      case kTrueColour:
        return ColourValue(p, header_.pixel_bits, header_.AlphaBits() > 0);
      // Grey: the one level serves as red, green and blue, and a second byte, if stored, is the
      // alpha.
      default:
        return Argb(bytes_ == 2 ? p[1] : 255, p[0], p[0], p[0]);
    }
  }

 private:
  void ReadColourMap(ByteReader& reader) {
    if (header_.colour_map_type != 1) Fail("the colour-mapped image has no colour map");
    if (!IsColourDepth(header_.map_entry_bits))
      Fail("colour-map entries of " + std::to_string(header_.map_entry_bits) + " bits are not supported");
    const int entry_bytes = (header_.map_entry_bits + 7) / 8;
    const std::uint8_t* entries = reader.Take(std::size_t{header_.map_length} * entry_bytes);
    palette_.resize(header_.map_length);
    for (std::size_t i = 0; i < palette_.size(); ++i)
      palette_[i] = ColourValue(entries + i * entry_bytes, header_.map_entry_bits, header_.AlphaBits() > 0);
  }

  // Only a reference, so the header must outlive this object.
  const Header& header_;
  int bytes_ = 0;
  std::vector<std::uint32_t> palette_;
};

// Takes the pixels in the file's order into a picture of the stored size.
class FullPixels {
 public:
  explicit FullPixels(std::vector<std::uint32_t>& pixels) : pixels_(pixels) {}
  void Put(std::uint32_t value, std::size_t n) {
    // No bounds check here: the callers must never put more pixels in total than the picture was
    // sized for, which is why ReadRunLength cuts its last packet.
    std::fill_n(pixels_.begin() + static_cast<std::ptrdiff_t>(done_), n, value);
    done_ += n;
  }

 private:
  std::vector<std::uint32_t>& pixels_;
  std::size_t done_ = 0;
};

// Takes the pixels in the file's order into a picture `factor` times smaller
// each way, each of its pixels the mean of a square of stored ones (cut at the
// right and last edges). Holds one row of sums, never the stored picture.
class ReducedPixels {
 public:
  // The picture must already have its reduced width and its pixels allocated, since the row of
  // sums is sized from the one and EmitRow writes into the other.
  ReducedPixels(int stored_width, int stored_height, int factor, Picture& picture)
      : stored_width_(stored_width), stored_height_(stored_height), factor_(factor), picture_(picture),
        sums_(static_cast<std::size_t>(picture.width)) {}

  void Put(std::uint32_t value, std::size_t n) {
    for (; n > 0; --n) Add(value);
  }

 private:
  struct Sum {
    std::uint32_t a = 0, r = 0, g = 0, b = 0, count = 0;
  };

  void Add(std::uint32_t value) {
    Sum& sum = sums_[static_cast<std::size_t>(x_ / factor_)];
    sum.a += value >> 24;
    sum.r += (value >> 16) & 0xFF;
    sum.g += (value >> 8) & 0xFF;
    sum.b += value & 0xFF;
    ++sum.count;
    if (++x_ < stored_width_) return;
    x_ = 0;
    ++y_;
    // The second condition emits a last, incomplete band. Five stored rows at factor 2 are emitted
    // after rows 2, 4 and 5.
    if (y_ % factor_ == 0 || y_ == stored_height_) EmitRow();
  }

  void EmitRow() {
    // y_ has already moved on to the next stored row, hence the minus one: after row 5 at factor 2
    // this gives picture row (5 - 1) / 2 = 2.
    const std::size_t row = static_cast<std::size_t>((y_ - 1) / factor_) * static_cast<std::size_t>(picture_.width);
    for (std::size_t x = 0; x < sums_.size(); ++x) {
      const Sum& s = sums_[x];
      // count is never 0, because the picture's width is rounded up from the stored width and so
      // each column covers at least one stored pixel. Dividing by it, not by the full square,
      // keeps the means right at the cut edges.
      picture_.pixels[row + x] = Argb(s.a / s.count, s.r / s.count, s.g / s.count, s.b / s.count);
      sums_[x] = Sum{};
    }
  }

  int stored_width_, stored_height_, factor_;
  Picture& picture_;
  std::vector<Sum> sums_;
  int x_ = 0, y_ = 0;
};

template <class Pixels>
void ReadRaw(ByteReader& reader, const PixelFormat& format, std::size_t count, Pixels& pixels) {
  const std::uint8_t* p = reader.Take(count * format.Bytes());
  for (std::size_t i = 0; i < count; ++i, p += format.Bytes()) pixels.Put(format.Convert(p), 1);
}

// Packets may run across rows; a packet that runs past the last pixel is cut there.
template <class Pixels>
void ReadRunLength(ByteReader& reader, const PixelFormat& format, std::size_t count, Pixels& pixels) {
  std::size_t done = 0;
  while (done < count) {
    const std::uint8_t packet = *reader.Take(1);
    // The low seven bits hold the length less one, so a packet covers 1 to 128 pixels and the loop
    // always advances. 0x83 repeats one stored pixel 4 times, while 0x03 is followed by 4 separate
    // pixels.
    const std::size_t n = std::min<std::size_t>((packet & 0x7F) + 1, count - done);
    if (packet & 0x80) {
      pixels.Put(format.Convert(reader.Take(format.Bytes())), n);
    } else {
      const std::uint8_t* p = reader.Take(n * format.Bytes());
      for (std::size_t i = 0; i < n; ++i) pixels.Put(format.Convert(p + i * format.Bytes()), 1);
    }
    done += n;
  }
}

// Takes the sink as a forwarding reference so that DecodeTga can pass a temporary; the results
// stay in the picture the sink refers to.
template <class Pixels>
void ReadPixels(const Header& header, ByteReader& reader, const PixelFormat& format, std::size_t count,
                Pixels&& pixels) {
  if (header.RunLength())
    ReadRunLength(reader, format, count, pixels);
  else
    ReadRaw(reader, format, count, pixels);
}

// Brings pixels stored in the file's order into rows from top to bottom, left to right.
void Orient(const Header& header, Picture& picture) {
  const auto row = [&](int y) { return picture.pixels.begin() + static_cast<std::size_t>(y) * picture.width; };
  if (!header.TopToBottom()) {
    // The rows meet in the middle, so the centre row of an odd height stays where it is.
    for (int top = 0, bottom = picture.height - 1; top < bottom; ++top, --bottom)
      std::swap_ranges(row(top), row(top) + picture.width, row(bottom));
  }
  if (header.RightToLeft()) {
    for (int y = 0; y < picture.height; ++y) std::reverse(row(y), row(y) + picture.width);
  }
}

}  // namespace

Picture DecodeTga(std::span<const std::uint8_t> data, PictureNeed need) {
  if (data.size() < kHeaderSize) Fail("the file is too short for a TGA header");
  ByteReader reader(data);
  const Header header = ReadHeader(reader.Take(kHeaderSize));

  const int kind = header.Kind();
  if (header.image_type == 0) Fail("the file holds no image data");
  if (kind != kColourMapped && kind != kTrueColour && kind != kGrey)
    Fail("image type " + std::to_string(header.image_type) + " is not supported");
  if (header.width == 0 || header.height == 0) Fail("the image has no pixels");
  // Widened before multiplying, since two 16-bit sides can give a product beyond 32 bits.
  const std::int64_t pixel_count = std::int64_t{header.width} * header.height;
  if (header.width > kMaxPictureSide || header.height > kMaxPictureSide || pixel_count > kMaxPicturePixels)
    Fail("the image is too large (" + std::to_string(header.width) + " x " + std::to_string(header.height) + ")");

  reader.Take(header.id_length);
  const PixelFormat format(header, reader);

  // The least data the pixels can take; checked before the picture is allocated.
  const std::int64_t least = header.RunLength() ? (pixel_count + 127) / 128 * (1 + format.Bytes())
                                        : pixel_count * format.Bytes();
  // For raw pixels this is the exact size; for run-length data it assumes full packets of 128. For
  // example, 300 pixels of 24 bits need at least 3 packets of 1 + 3 bytes, 12 in all. Longer
  // run-length data can still prove truncated while it is read.
  if (static_cast<std::uint64_t>(least) > reader.Remaining()) Fail("the file is truncated");

  const int factor = ReductionFor(header.width, header.height, need);
  Picture picture;
  picture.stored_width = header.width;
  picture.stored_height = header.height;
  // Rounded up so that leftover columns and rows keep a pixel: a width of 5 at factor 2 gives 3.
  picture.width = (header.width + factor - 1) / factor;
  picture.height = (header.height + factor - 1) / factor;
  picture.pixels.resize(static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height));
  const auto count = static_cast<std::size_t>(pixel_count);
  if (factor == 1)
    ReadPixels(header, reader, format, count, FullPixels(picture.pixels));
  else
    ReadPixels(header, reader, format, count, ReducedPixels(header.width, header.height, factor, picture));
  // Squares were counted from the first stored row, so in a bottom-up picture an incomplete band
  // ends up at the top.
  Orient(header, picture);
  return picture;
}

}  // namespace kv
