#pragma once

// The CRC-32 of the ZIP format (reflected polynomial 0xEDB88320, register
// preset to all ones and complemented at the end), continued over pieces.

#include <cstddef>
#include <cstdint>

namespace kv::archive_detail {

// `crc` is the finished CRC of the data so far (0 before any data); gives the
// finished CRC of that data followed by `size` bytes at `data`.
std::uint32_t UpdateCrc32(std::uint32_t crc, const std::uint8_t* data, std::size_t size);

}  // namespace kv::archive_detail
