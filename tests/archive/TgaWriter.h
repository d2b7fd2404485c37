#pragma once

// A small Truevision TGA encoder for the tests: writes a picture in any of the
// layouts the decoder reads, so every pixel can be compared after decoding.

#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

#include "archive/Picture.h"

namespace kv::test {

struct TgaLayout {
  int image_type = 2;      // 1, 2, 3, 9, 10 or 11
  int pixel_bits = 32;     // colour index or pixel width
  int map_entry_bits = 0;  // colour-mapped images only
  bool top_to_bottom = false;
  bool right_to_left = false;
  int alpha_bits = 8;      // the descriptor's attribute-bit count
  int map_first = 3;       // first colour-map index, to show indices are offset
};

inline void PutLe16(std::vector<std::uint8_t>& out, unsigned v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

// The stored form of a colour of 15, 16, 24 or 32 bits.
inline void PutColour(std::vector<std::uint8_t>& out, std::uint32_t argb, int bits) {
  const unsigned a = argb >> 24, r = (argb >> 16) & 255, g = (argb >> 8) & 255, b = argb & 255;
  if (bits == 15 || bits == 16) {
    PutLe16(out, ((a >= 128 ? 1u : 0u) << 15) | ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
    return;
  }
  out.insert(out.end(), {static_cast<std::uint8_t>(b), static_cast<std::uint8_t>(g),
                         static_cast<std::uint8_t>(r)});
  if (bits == 32) out.push_back(static_cast<std::uint8_t>(a));
}

// Pixels in the order the layout stores them.
inline std::vector<std::uint32_t> FileOrder(const Picture& picture, const TgaLayout& layout) {
  std::vector<std::uint32_t> order;
  for (int row = 0; row < picture.height; ++row) {
    const int y = layout.top_to_bottom ? row : picture.height - 1 - row;
    for (int column = 0; column < picture.width; ++column) {
      const int x = layout.right_to_left ? picture.width - 1 - column : column;
      order.push_back(picture.At(x, y));
    }
  }
  return order;
}

// Run-length packets: runs of two or more equal values become run packets,
// the rest raw packets; packets run across rows.
template <typename PutValue>
void PutRunLength(std::vector<std::uint8_t>& out, const std::vector<std::uint32_t>& values,
                  PutValue put) {
  std::size_t i = 0;
  while (i < values.size()) {
    std::size_t run = 1;
    while (i + run < values.size() && run < 128 && values[i + run] == values[i]) ++run;
    if (run >= 2) {
      out.push_back(static_cast<std::uint8_t>(0x80 | (run - 1)));
      put(values[i]);
      i += run;
      continue;
    }
    std::size_t raw = 1;
    while (i + raw < values.size() && raw < 128 &&
           !(i + raw + 1 < values.size() && values[i + raw] == values[i + raw + 1]))
      ++raw;
    out.push_back(static_cast<std::uint8_t>(raw - 1));
    for (std::size_t k = 0; k < raw; ++k) put(values[i + k]);
    i += raw;
  }
}

inline std::vector<std::uint8_t> EncodeTga(const Picture& picture, const TgaLayout& layout) {
  const int kind = layout.image_type & 3;
  const bool run_length = layout.image_type > 8;
  std::vector<std::uint32_t> values = FileOrder(picture, layout);

  std::map<std::uint32_t, unsigned> index_of;
  std::vector<std::uint32_t> palette;
  if (kind == 1) {
    for (std::uint32_t& v : values) {
      auto [it, added] = index_of.emplace(v, static_cast<unsigned>(palette.size() + layout.map_first));
      if (added) palette.push_back(v);
      v = it->second;
    }
  }

  std::vector<std::uint8_t> out;
  const std::uint8_t id[] = {'k', 'v'};
  out.push_back(sizeof id);
  out.push_back(kind == 1 ? 1 : 0);
  out.push_back(static_cast<std::uint8_t>(layout.image_type));
  PutLe16(out, kind == 1 ? layout.map_first : 0);
  PutLe16(out, static_cast<unsigned>(palette.size()));
  out.push_back(static_cast<std::uint8_t>(kind == 1 ? layout.map_entry_bits : 0));
  PutLe16(out, 0);
  PutLe16(out, 0);
  PutLe16(out, static_cast<unsigned>(picture.width));
  PutLe16(out, static_cast<unsigned>(picture.height));
  out.push_back(static_cast<std::uint8_t>(layout.pixel_bits));
  out.push_back(static_cast<std::uint8_t>(layout.alpha_bits | (layout.right_to_left ? 0x10 : 0) |
                                          (layout.top_to_bottom ? 0x20 : 0)));
  out.insert(out.end(), std::begin(id), std::end(id));
  for (std::uint32_t colour : palette) PutColour(out, colour, layout.map_entry_bits);

  const auto put = [&](std::uint32_t v) {
    if (kind == 1) {
      if (layout.pixel_bits == 8) out.push_back(static_cast<std::uint8_t>(v));
      else PutLe16(out, v);
    } else if (kind == 2) {
      PutColour(out, v, layout.pixel_bits);
    } else {
      out.push_back(static_cast<std::uint8_t>(v >> 16));  // grey taken from red
      if (layout.pixel_bits == 16) out.push_back(static_cast<std::uint8_t>(v >> 24));
    }
  };
  if (run_length) {
    PutRunLength(out, values, put);
  } else {
    std::for_each(values.begin(), values.end(), put);
  }
  return out;
}

}  // namespace kv::test
