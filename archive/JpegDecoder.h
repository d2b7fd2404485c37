#pragma once

// JPEG pictures (the game's level shots), grey or colour, decoded from memory
// with libjpeg.

#include <cstdint>
#include <span>

#include "archive/Picture.h"

namespace kv {

// Progressive pictures are refused beyond this many scans: every scan is
// decoded over the whole picture. Encoders write about ten (libjpeg's standard
// progression has 10 for colour, 6 for grey).
inline constexpr int kMaxJpegScans = 100;

// Decodes at the stored size, or scaled down by libjpeg's DCT scaling (1/2,
// 1/4, 1/8) as far as `need` allows; the result tells the stored size too.
// Throws std::runtime_error with libjpeg's reason for anything it cannot read.
Picture DecodeJpeg(std::span<const std::uint8_t> data, PictureNeed need = {});

}  // namespace kv
