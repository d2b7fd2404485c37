// Both picture decoders on arbitrary bytes: each gives a picture or throws
// std::runtime_error, and never reads outside its input.

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>

#include "archive/JpegDecoder.h"
#include "archive/TgaDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  try {
    kv::DecodeTga(bytes);
  } catch (const std::runtime_error&) {
  }
  try {
    kv::DecodeJpeg(bytes);
  } catch (const std::runtime_error&) {
  }
  return 0;
}
