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

  int Kind() const { return image_type & ~kRunLength; }  // colour-mapped, true colour or grey
  bool RunLength() const { return (image_type & kRunLength) != 0; }
  int AlphaBits() const { return descriptor & 0x0F; }
  bool RightToLeft() const { return (descriptor & 0x10) != 0; }
  bool TopToBottom() const { return (descriptor & 0x20) != 0; }
};

Header ReadHeader(const std::uint8_t* p) {
  return Header{p[0], p[1], p[2], ReadU16(p + 3), ReadU16(p + 5), p[7],
                ReadU16(p + 12), ReadU16(p + 14), p[16], p[17]};
}

// Hands out the file's bytes in order; running out is a truncated file.
class ByteReader {
 public:
  explicit ByteReader(std::span<const std::uint8_t> data) : data_(data) {}

  const std::uint8_t* Take(std::size_t n) {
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

std::uint32_t Expand5(std::uint32_t v) { return (v << 3) | (v >> 2); }

// A colour stored little-endian as B, G, R (and A) in 15, 16, 24 or 32 bits.
// Its alpha counts only when the header declares alpha bits.
std::uint32_t ColourValue(const std::uint8_t* p, int bits, bool has_alpha) {
  switch (bits) {
    case 15:
    case 16: {
      const std::uint32_t v = ReadU16(p);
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
        if (index < header_.map_first || index - header_.map_first >= palette_.size())
          Fail("a colour index lies outside the colour map");
        return palette_[index - header_.map_first];
      }
      case kTrueColour:
        return ColourValue(p, header_.pixel_bits, header_.AlphaBits() > 0);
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

  const Header& header_;
  int bytes_ = 0;
  std::vector<std::uint32_t> palette_;
};

void ReadRaw(ByteReader& reader, const PixelFormat& format, std::vector<std::uint32_t>& pixels) {
  const std::uint8_t* p = reader.Take(pixels.size() * format.Bytes());
  for (std::uint32_t& pixel : pixels) {
    pixel = format.Convert(p);
    p += format.Bytes();
  }
}

// Packets may run across rows; a packet that runs past the last pixel is cut there.
void ReadRunLength(ByteReader& reader, const PixelFormat& format, std::vector<std::uint32_t>& pixels) {
  std::size_t done = 0;
  while (done < pixels.size()) {
    const std::uint8_t packet = *reader.Take(1);
    const std::size_t n = std::min<std::size_t>((packet & 0x7F) + 1, pixels.size() - done);
    if (packet & 0x80) {
      std::fill_n(pixels.begin() + done, n, format.Convert(reader.Take(format.Bytes())));
    } else {
      const std::uint8_t* p = reader.Take(n * format.Bytes());
      for (std::size_t i = 0; i < n; ++i) pixels[done + i] = format.Convert(p + i * format.Bytes());
    }
    done += n;
  }
}

// Brings pixels stored in the file's order into rows from top to bottom, left to right.
void Orient(const Header& header, Picture& picture) {
  const auto row = [&](int y) { return picture.pixels.begin() + static_cast<std::size_t>(y) * picture.width; };
  if (!header.TopToBottom()) {
    for (int top = 0, bottom = picture.height - 1; top < bottom; ++top, --bottom)
      std::swap_ranges(row(top), row(top) + picture.width, row(bottom));
  }
  if (header.RightToLeft()) {
    for (int y = 0; y < picture.height; ++y) std::reverse(row(y), row(y) + picture.width);
  }
}

}  // namespace

Picture DecodeTga(std::span<const std::uint8_t> data) {
  if (data.size() < kHeaderSize) Fail("the file is too short for a TGA header");
  ByteReader reader(data);
  const Header header = ReadHeader(reader.Take(kHeaderSize));

  const int kind = header.Kind();
  if (header.image_type == 0) Fail("the file holds no image data");
  if (kind != kColourMapped && kind != kTrueColour && kind != kGrey)
    Fail("image type " + std::to_string(header.image_type) + " is not supported");
  if (header.width == 0 || header.height == 0) Fail("the image has no pixels");
  const std::int64_t pixel_count = std::int64_t{header.width} * header.height;
  if (header.width > kMaxPictureSide || header.height > kMaxPictureSide || pixel_count > kMaxPicturePixels)
    Fail("the image is too large (" + std::to_string(header.width) + " x " + std::to_string(header.height) + ")");

  reader.Take(header.id_length);
  const PixelFormat format(header, reader);

  // The least data the pixels can take; checked before the picture is allocated.
  const std::int64_t least = header.RunLength() ? (pixel_count + 127) / 128 * (1 + format.Bytes())
                                        : pixel_count * format.Bytes();
  if (static_cast<std::uint64_t>(least) > reader.Remaining()) Fail("the file is truncated");

  Picture picture;
  picture.width = header.width;
  picture.height = header.height;
  picture.pixels.resize(static_cast<std::size_t>(pixel_count));
  if (header.RunLength()) {
    ReadRunLength(reader, format, picture.pixels);
  } else {
    ReadRaw(reader, format, picture.pixels);
  }
  Orient(header, picture);
  return picture;
}

}  // namespace kv
