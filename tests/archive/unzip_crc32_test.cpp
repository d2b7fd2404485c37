/*
 * Compares UpdateCrc32 with published check values and with zlib's crc32, over many short pieces
 * and one large buffer fed in steps.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>

#include "archive/Crc32.h"
#include "tests/archive/UnzipTestSupport.h"

namespace kv {
namespace {

using archive_detail::UpdateCrc32;

// Continues from a given CRC, as UpdateCrc32 does, so both can start from the same running value.
std::uint32_t ZlibCrc(std::uint32_t crc, const std::string& data, std::size_t offset, std::size_t size) {
  return static_cast<std::uint32_t>(crc32(crc, reinterpret_cast<const Bytef*>(data.data() + offset),
                                          static_cast<uInt>(size)));
}

TEST(Crc32Test, KnownValues) {
  const auto crc_of = [](const std::string& text) {
    return UpdateCrc32(0, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  };
  EXPECT_EQ(0u, crc_of(""));
  EXPECT_EQ(0xCBF43926u, crc_of("123456789"));
  EXPECT_EQ(0x414FA339u, crc_of("The quick brown fox jumps over the lazy dog"));
}

// Every length and alignment around the 16- and 64-byte steps of the fast path,
// continued from a running value, must match the table-driven CRC.
TEST(Crc32Test, MatchesTheTableDrivenCrcForEveryLengthAndAlignment) {
  // Must stay longer than the 1100 bytes that offset and size reach together.
  const std::string data = test::NoiseOf(1200);
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(data.data());
  for (std::size_t offset : {0, 1, 7, 15}) {
    for (std::size_t size = 0; size + offset <= 1100; ++size) {
      ASSERT_EQ(ZlibCrc(0x9E3779B9u, data, offset, size), UpdateCrc32(0x9E3779B9u, bytes + offset, size))
          << offset << " " << size;
    }
  }
  // 3 MiB is exactly 96 pieces of 32768 bytes. Another size must also be a multiple, because the
  // loop passes a full piece each time and would read past the end.
  const std::string big = test::NoiseOf(3 << 20, 9);
  std::uint32_t pieces = 0;
  for (std::size_t at = 0; at < big.size(); at += 32768) {
    pieces = UpdateCrc32(pieces, reinterpret_cast<const std::uint8_t*>(big.data()) + at, 32768);
  }
  EXPECT_EQ(ZlibCrc(0, big, 0, big.size()), pieces);
}

}  // namespace
}  // namespace kv
