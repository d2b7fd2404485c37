#pragma once

// The decoder of deflated members (method 8), run by the extraction engine.

#include "archive/ExtractionStream.h"

namespace kv::unzip_detail {

// Decodes a raw DEFLATE stream from the stream's input blocks. Output is written
// in place into the stream's room (the destination's free space) and handed
// over from there; once that is full, it is collected in the stream's window and handed
// over as usual. Gives 0, kDestinationFull, or 1, 3, 4, 5 of Unzip.h. Unused
// input after the final block is given back to the stream, so a data descriptor
// can be read behind it.
int Inflate(ExtractionStream& stream);

}  // namespace kv::unzip_detail
