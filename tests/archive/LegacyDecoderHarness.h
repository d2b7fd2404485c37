#pragma once

// Runs one legacy decoder over compressed bytes held in memory, the way the
// extraction engine feeds it: 2048-byte blocks, then nothing; output collected
// up to a capacity, the hand-over failing once a piece does not fit. With
// in_place, the decoder also gets room to write its output in place, as the
// engine gives it the destination's free room: the capacity, or 4 MiB.

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include "archive/ExtractionStream.h"

namespace kv::test {

struct DecodeRun {
  int result = 0;
  std::vector<std::uint8_t> output;       // what the destination took
  std::int64_t handed_over = 0;           // every byte handed over, fitting or not
  bool input_exhausted = false;
};

struct DecodeSetup {
  std::int32_t uncompressed_size = 0;
  std::uint16_t flags = 0;
  std::int32_t capacity = std::numeric_limits<std::int32_t>::max();
  bool abort = false;
  std::int32_t compressed_size = -1;  // -1: the size of the given bytes
  bool in_place = false;
};

inline DecodeRun RunDecoder(const std::vector<std::uint8_t>& compressed, const DecodeSetup& setup,
                            const std::function<int(unzip_detail::ExtractionStream&)>& decoder) {
  // A member is followed by more of its archive; four zero bytes stand in for it.
  std::vector<std::uint8_t> input = compressed;
  input.resize(input.size() + 4, 0);
  std::size_t read = 0;
  DecodeRun run;
  std::vector<std::uint8_t> window(unzip_detail::kWindowSize, 0);
  unzip_detail::ExtractionStream stream(
      window.data(),
      [&](std::uint8_t* block, std::int32_t capacity) {
        const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(capacity), input.size() - read);
        std::copy_n(input.begin() + static_cast<std::ptrdiff_t>(read), n, block);
        read += n;
        return static_cast<std::int32_t>(n);
      },
      [&](const std::uint8_t* data, std::int32_t size) {
        run.handed_over += size;
        const std::size_t room = static_cast<std::size_t>(setup.capacity) - run.output.size();
        const std::size_t taken = std::min(room, static_cast<std::size_t>(size));
        run.output.insert(run.output.end(), data, data + taken);
        return taken == static_cast<std::size_t>(size);
      });
  std::vector<std::uint8_t> room;
  if (setup.in_place) {
    room.resize(setup.capacity == std::numeric_limits<std::int32_t>::max() ? std::size_t{4} << 20
                                                                          : static_cast<std::size_t>(setup.capacity));
    stream.room = room;
  }
  stream.compressed_size =
      setup.compressed_size >= 0 ? setup.compressed_size : static_cast<std::int32_t>(compressed.size());
  stream.uncompressed_size = setup.uncompressed_size;
  stream.flags = setup.flags;
  stream.abort_requested = setup.abort;
  run.result = decoder(stream);
  run.input_exhausted = stream.input_exhausted;
  return run;
}

}  // namespace kv::test
