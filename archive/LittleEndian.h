/*
 * Builds values byte by byte, so neither host byte order nor alignment matters; the caller ensures
 * 2 or 4 readable bytes.
 */
#pragma once

// Little-endian fields of ZIP structures.

#include <cstdint>

namespace kv::archive_detail {

inline std::uint16_t ReadU16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

inline std::uint32_t ReadU32(const std::uint8_t* p) {
  // Widened before shifting: as a promoted int, p[3] of 0x80 or more would reach the sign bit.
  return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) |
         (std::uint32_t{p[3]} << 24);
}

inline bool HasSignature(const std::uint8_t* p, std::uint8_t third, std::uint8_t fourth) {
  return p[0] == 0x50 && p[1] == 0x4B && p[2] == third && p[3] == fourth;
}

}  // namespace kv::archive_detail
