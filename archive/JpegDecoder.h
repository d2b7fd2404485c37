#pragma once

// JPEG pictures (the game's level shots), grey or colour, decoded from memory
// with libjpeg.

#include <cstdint>
#include <span>

#include "archive/Picture.h"

namespace kv {

// Throws std::runtime_error with libjpeg's reason for anything it cannot read.
Picture DecodeJpeg(std::span<const std::uint8_t> data);

}  // namespace kv
