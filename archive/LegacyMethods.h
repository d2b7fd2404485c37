#pragma once

// Decoders of the older ZIP methods, run by the extraction engine. Each gives
// one of the result codes of Unzip.h, or kDestinationFull.

#include "archive/ExtractionStream.h"

namespace kv::unzip_detail {

int Unshrink(ExtractionStream& stream);                // method 1
int Unreduce(ExtractionStream& stream, int factor);    // methods 2 to 5, factor 1 to 4
int Explode(ExtractionStream& stream);                 // method 6

}  // namespace kv::unzip_detail
