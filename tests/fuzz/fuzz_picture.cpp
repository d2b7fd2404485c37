// Both picture decoders on arbitrary bytes, at the stored size and scaled down
// for a small frame: each gives a picture or throws std::runtime_error, and
// never reads outside its input.

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>

#include "archive/JpegDecoder.h"
#include "archive/TgaDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  for (const kv::PictureNeed need : {kv::PictureNeed{}, kv::PictureNeed{3, 2}}) {
    try {
      kv::DecodeTga(bytes, need);
    } catch (const std::runtime_error&) {
    }
    try {
      kv::DecodeJpeg(bytes, need);
    } catch (const std::runtime_error&) {
    }
  }
  return 0;
}
