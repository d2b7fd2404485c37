#include "archive/Inflate.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "archive/Unzip.h"

namespace kv::unzip_detail {

namespace {

// zlib decodes much faster from larger inputs than from single 2048-byte blocks,
// so blocks known to belong to the member are gathered up to this size first.
// Each call of inflate also ends by copying up to 32 KiB of its output into
// zlib's own window, which a large input makes rare.
constexpr std::int32_t kGatherSize = 128 * kInputBlockSize;
constexpr std::uint16_t kFlagDescriptor = 8;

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

// The blocks gathered at most: the member's compressed size in whole blocks,
// up to kGatherSize; one block for a member with a data descriptor, which
// may end anywhere.
std::int32_t GatherCapacity(const ExtractionStream& stream) {
  if ((stream.flags & kFlagDescriptor) != 0) return kInputBlockSize;
  const std::int64_t blocks = (std::int64_t{stream.compressed_size} + kInputBlockSize - 1) / kInputBlockSize;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(blocks, 1, kGatherSize / kInputBlockSize)) *
         kInputBlockSize;
}

// Input for zlib: one block at a time, or, while the member's compressed size
// says more blocks are certainly wanted, several blocks gathered in a row. Each
// block is still read through the stream, with its event processing and
// progress update; only the abort and exhaustion marks end the gathering.
class InputFeeder {
 public:
  explicit InputFeeder(ExtractionStream& stream)
      : stream_(stream),
        capacity_(GatherCapacity(stream)),
        buffer_(std::make_unique_for_overwrite<std::uint8_t[]>(static_cast<std::size_t>(capacity_))) {}

  // Gives 0 with z's input set, or the abort (5) or exhaustion (3) result.
  int Feed(z_stream& z) {
    std::int32_t gathered = 0;
    do {
      std::uint8_t* const place = buffer_.get() + gathered;
      const std::int32_t size = stream_.TakeBlockInto(place);
      if (stream_.abort_requested) return kUnzipAborted;
      if (stream_.input_exhausted) {
        if (gathered == 0) return kUnzipInputError;
        break;  // decode what was gathered; the next Feed reports the exhaustion
      }
      last_block_ = place;
      last_block_size_ = size;
      gathered += size;
      taken_ += size;
    } while (gathered + kInputBlockSize <= capacity_ && taken_ < stream_.compressed_size);
    z.next_in = buffer_.get();
    z.avail_in = static_cast<uInt>(gathered);
    return kUnzipOk;
  }

  // Gives the stream back what zlib left unread of the last block, so a data
  // descriptor behind the deflated data is read from the right place.
  void GiveBack(const z_stream& z) {
    if (last_block_ == nullptr) return;
    stream_.KeepUnread(last_block_, last_block_size_,
                       std::min(static_cast<std::int32_t>(z.avail_in), last_block_size_));
  }

 private:
  ExtractionStream& stream_;
  const std::int32_t capacity_;
  const std::unique_ptr<std::uint8_t[]> buffer_;
  const std::uint8_t* last_block_ = nullptr;  // within buffer_
  std::int32_t last_block_size_ = 0;
  std::int64_t taken_ = 0;
};

}  // namespace

int Inflate(ExtractionStream& stream) {
  const std::span<std::uint8_t> room = stream.room;
  InflateState state;
  z_stream& z = *state;
  // The window is still all zeros: as a preset dictionary it makes distances
  // that reach before the first byte of output produce zeros.
  if (inflateSetDictionary(&z, stream.window, kWindowSize) != Z_OK) return kUnzipBadData;

  // Output goes straight into the destination's room while there is any (each
  // piece handed over in place), then into the window, whose first byte handed
  // over finds the destination full.
  bool in_room = !room.empty();
  z.next_out = in_room ? room.data() : stream.window;
  z.avail_out = in_room ? static_cast<uInt>(room.size()) : static_cast<uInt>(kWindowSize);
  InputFeeder input(stream);
  for (;;) {
    if (z.avail_in == 0) {
      const int fed = input.Feed(z);
      if (fed != kUnzipOk) return fed;
    }
    Bytef* const piece = z.next_out;
    const int status = inflate(&z, Z_NO_FLUSH);
    if (status == Z_MEM_ERROR) throw std::bad_alloc();
    if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR) {
      return MalformedStreamResult(z.msg);
    }
    if (in_room) {
      const auto produced = static_cast<std::int32_t>(z.next_out - piece);
      if (produced > 0 && !stream.HandOver(piece, produced)) return kDestinationFull;
      if (z.avail_out == 0 && status != Z_STREAM_END) {
        in_room = false;
        z.next_out = stream.window;
        z.avail_out = kWindowSize;
      }
    } else if (z.avail_out == 0 || status == Z_STREAM_END) {
      const auto produced = static_cast<std::int32_t>(kWindowSize - z.avail_out);
      if (!stream.HandOver(stream.window, produced)) return kDestinationFull;
      z.next_out = stream.window;
      z.avail_out = kWindowSize;
    }
    if (status == Z_STREAM_END) {
      input.GiveBack(z);
      return kUnzipOk;
    }
  }
}

}  // namespace kv::unzip_detail
