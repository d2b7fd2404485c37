#pragma once

// Reader of Truevision TGA pictures (the game's player icons): colour-mapped,
// true-colour and grey-scale images, raw (types 1, 2, 3) or run-length encoded
// (types 9, 10, 11); 8- and 16-bit colour indices with 15-, 16-, 24- and 32-bit
// colour-map entries, 15/16/24/32-bit true colour, 8-bit grey and 16-bit grey
// with alpha; either vertical origin, left-to-right or right-to-left rows.
//
// Alpha: only when the header announces attribute (alpha) bits do 32-bit colours
// keep their alpha byte and 16-bit colours take their top bit as alpha; 16-bit
// grey keeps its alpha byte; all else is opaque.

#include <cstdint>
#include <span>

#include "archive/Picture.h"

namespace kv {

// Decodes at the stored size, or as far as `need` allows 2, 4 or 8 times
// smaller each way (squares of pixels averaged), holding then only the smaller
// picture; the result tells the stored size too. Throws std::runtime_error
// with a message saying why for anything it cannot read.
Picture DecodeTga(std::span<const std::uint8_t> data, PictureNeed need = {});

}  // namespace kv
