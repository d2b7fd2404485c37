#include "archive/Inflate.h"

#include <zlib.h>

#include <cstring>
#include <new>

#include "archive/Unzip.h"

namespace kv::unzip_detail {

namespace {

class InflateState {
 public:
  InflateState() {
    if (inflateInit2(&z_, -MAX_WBITS) != Z_OK) throw std::bad_alloc();
  }
  ~InflateState() { inflateEnd(&z_); }
  InflateState(const InflateState&) = delete;
  InflateState& operator=(const InflateState&) = delete;

  z_stream& operator*() { return z_; }

 private:
  z_stream z_{};
};

// zlib reports a dynamic header that declares too many codes with this message;
// such headers count as a CRC-class failure, every other malformed stream as bad data.
int MalformedStreamResult(const char* message) {
  if (message != nullptr && std::strcmp(message, "too many length or distance symbols") == 0) {
    return kUnzipCrcError;
  }
  return kUnzipBadData;
}

}  // namespace

int Inflate(ExtractionStream& stream) {
  InflateState state;
  z_stream& z = *state;
  // The window is still all zeros: as a preset dictionary it makes distances
  // that reach before the first byte of output produce zeros.
  if (inflateSetDictionary(&z, stream.window, kWindowSize) != Z_OK) return kUnzipBadData;

  z.next_out = stream.window;
  z.avail_out = kWindowSize;
  for (;;) {
    if (z.avail_in == 0) {
      const std::span<const std::uint8_t> block = stream.TakeBlock();
      if (stream.abort_requested) return kUnzipAborted;
      if (stream.input_exhausted) return kUnzipInputError;
      z.next_in = const_cast<Bytef*>(block.data());
      z.avail_in = static_cast<uInt>(block.size());
    }
    const int status = inflate(&z, Z_NO_FLUSH);
    if (status == Z_MEM_ERROR) throw std::bad_alloc();
    if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR) {
      return MalformedStreamResult(z.msg);
    }
    if (z.avail_out == 0 || status == Z_STREAM_END) {
      const auto produced = static_cast<std::int32_t>(kWindowSize - z.avail_out);
      if (!stream.HandOver(stream.window, produced)) return kDestinationFull;
      z.next_out = stream.window;
      z.avail_out = kWindowSize;
    }
    if (status == Z_STREAM_END) {
      stream.PutBack(static_cast<std::int32_t>(z.avail_in));
      return kUnzipOk;
    }
  }
}

}  // namespace kv::unzip_detail
