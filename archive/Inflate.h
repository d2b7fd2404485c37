#pragma once

// The decoder of deflated members (method 8), run by the extraction engine.

#include "archive/ExtractionStream.h"

namespace kv::unzip_detail {

// Decodes a raw DEFLATE stream from the stream's input blocks, collecting the
// output in its window. Gives 0, kDestinationFull, or 1, 3, 4, 5 of Unzip.h.
// Unused input after the final block is given back to the stream, so a data
// descriptor can be read behind it.
int Inflate(ExtractionStream& stream);

}  // namespace kv::unzip_detail
