#pragma once

// Encodes a picture as a JPEG in memory with libjpeg, for the tests and the
// benchmark: baseline, or progressive in libjpeg's standard scans, or
// progressive in one scan per coefficient and bit (127 scans, grey only).

#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

#include "archive/Picture.h"

namespace kv::test {

enum class Progression { kBaseline, kStandard, kEveryCoefficient };

// Grey: the DC scan, then every AC coefficient alone, its top bits first and its last bit after.
inline std::vector<jpeg_scan_info> EveryCoefficientScans() {
  std::vector<jpeg_scan_info> scans;
  const auto add = [&](int ss, int se, int ah, int al) {
    jpeg_scan_info scan{};
    scan.comps_in_scan = 1;
    scan.component_index[0] = 0;
    scan.Ss = ss;
    scan.Se = se;
    scan.Ah = ah;
    scan.Al = al;
    scans.push_back(scan);
  };
  add(0, 0, 0, 0);
  for (int k = 1; k < 64; ++k) add(k, k, 0, 1);
  for (int k = 1; k < 64; ++k) add(k, k, 1, 0);
  return scans;
}

// grey: writes one grey component taken from the red channel.
inline std::vector<std::uint8_t> EncodeJpeg(const Picture& picture, bool grey = false, int quality = 95,
                                            Progression progression = Progression::kBaseline) {
  jpeg_compress_struct info;
  jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(picture.width);
  info.image_height = static_cast<JDIMENSION>(picture.height);
  info.input_components = grey ? 1 : 3;
  info.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  info.comp_info[0].h_samp_factor = info.comp_info[0].v_samp_factor = 1;  // no chroma subsampling
  const std::vector<jpeg_scan_info> scans = EveryCoefficientScans();
  if (progression == Progression::kStandard) jpeg_simple_progression(&info);
  if (progression == Progression::kEveryCoefficient) {
    info.scan_info = scans.data();
    info.num_scans = static_cast<int>(scans.size());
  }
  jpeg_start_compress(&info, TRUE);
  std::vector<std::uint8_t> row(static_cast<std::size_t>(picture.width) * 3);
  for (int y = 0; y < picture.height; ++y) {
    std::uint8_t* out = row.data();
    for (int x = 0; x < picture.width; ++x) {
      const std::uint32_t v = picture.At(x, y);
      *out++ = static_cast<std::uint8_t>(v >> 16);
      if (!grey) {
        *out++ = static_cast<std::uint8_t>(v >> 8);
        *out++ = static_cast<std::uint8_t>(v);
      }
    }
    JSAMPROW rows[] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::vector<std::uint8_t> file(buffer, buffer + size);
  std::free(buffer);
  return file;
}

}  // namespace kv::test
