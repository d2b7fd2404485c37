#include "archive/Crc32.h"

#include <zlib.h>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace kv::archive_detail {

namespace {

#if defined(__x86_64__)

__attribute__((target("pclmul,sse4.1"))) inline __m128i Load(const std::uint8_t* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// One 128-bit lane moved forward by the distance that `k` stands for, and the next data added.
__attribute__((target("pclmul,sse4.1"))) inline __m128i Fold(__m128i lane, __m128i k, __m128i next) {
  return _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(lane, k, 0x11), _mm_clmulepi64_si128(lane, k, 0x00)),
                       next);
}

// Carry-less multiplication folds 64 bytes per step (four 128-bit lanes), then
// the lanes are folded into one and reduced to 32 bits (Barrett reduction).
// The constants are powers of x modulo the bit-reflected ZIP polynomial.
// The data is the 64 bytes at `head` followed by `size` bytes at `data`, a
// multiple of 16; `crc` is the raw register.
__attribute__((target("pclmul,sse4.1"))) std::uint32_t FoldedCrc32(std::uint32_t crc, const std::uint8_t* head,
                                                                   const std::uint8_t* data, std::size_t size) {
  alignas(16) static const std::uint64_t k1k2[] = {0x0154442bd4, 0x01c6e41596};
  alignas(16) static const std::uint64_t k3k4[] = {0x01751997d0, 0x00ccaa009e};
  alignas(16) static const std::uint64_t k5k0[] = {0x0163cd6124, 0x0000000000};
  alignas(16) static const std::uint64_t poly[] = {0x01db710641, 0x01f7011641};
  __m128i x1 = _mm_xor_si128(Load(head), _mm_cvtsi32_si128(static_cast<int>(crc)));
  __m128i x2 = Load(head + 16);
  __m128i x3 = Load(head + 32);
  __m128i x4 = Load(head + 48);

  __m128i k = _mm_load_si128(reinterpret_cast<const __m128i*>(k1k2));
  for (; size >= 64; data += 64, size -= 64) {
    x1 = Fold(x1, k, Load(data));
    x2 = Fold(x2, k, Load(data + 16));
    x3 = Fold(x3, k, Load(data + 32));
    x4 = Fold(x4, k, Load(data + 48));
  }

  k = _mm_load_si128(reinterpret_cast<const __m128i*>(k3k4));
  x1 = Fold(x1, k, x2);
  x1 = Fold(x1, k, x3);
  x1 = Fold(x1, k, x4);
  for (; size >= 16; data += 16, size -= 16) x1 = Fold(x1, k, Load(data));

  // 128 bits to 64.
  const __m128i low32 = _mm_setr_epi32(~0, 0, ~0, 0);
  __m128i t = _mm_clmulepi64_si128(x1, k, 0x10);
  x1 = _mm_xor_si128(_mm_srli_si128(x1, 8), t);
  k = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(k5k0));
  t = _mm_srli_si128(x1, 4);
  x1 = _mm_xor_si128(_mm_clmulepi64_si128(_mm_and_si128(x1, low32), k, 0x00), t);

  // Barrett reduction to 32 bits.
  k = _mm_load_si128(reinterpret_cast<const __m128i*>(poly));
  t = _mm_clmulepi64_si128(_mm_and_si128(x1, low32), k, 0x10);
  t = _mm_clmulepi64_si128(_mm_and_si128(t, low32), k, 0x00);
  x1 = _mm_xor_si128(x1, t);
  return static_cast<std::uint32_t>(_mm_extract_epi32(x1, 1));
}

bool CanFold() {
  static const bool supported = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
  return supported;
}

// The wide folding is compiled for processors with 512-bit carry-less
// multiplication and only called where CanFoldWide() says they are there.
// GCC notes that 512-bit values change the calling convention; they only
// pass between these functions, all built for those processors.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"
#endif
#define KV_WIDE_TARGET __attribute__((target("avx512f,vpclmulqdq,pclmul,sse4.1")))

KV_WIDE_TARGET inline __m512i WideLoad(const std::uint8_t* p) { return _mm512_loadu_si512(p); }

// A pair of folding constants, low then high, in each 128-bit lane.
KV_WIDE_TARGET inline __m512i EveryLane(long long low, long long high) {
  return _mm512_set_epi64(high, low, high, low, high, low, high, low);
}

// clmul(high halves) ^ clmul(low halves) ^ next, in each 128-bit lane.
KV_WIDE_TARGET inline __m512i WideFold(__m512i lanes, __m512i k, __m512i next) {
  return _mm512_ternarylogic_epi64(_mm512_clmulepi64_epi128(lanes, k, 0x11), _mm512_clmulepi64_epi128(lanes, k, 0x00),
                                   next, 0x96);
}

// The same folding sixteen lanes at a time: four 512-bit registers take 256
// bytes per step, then fold into one register, whose four lanes go on
// through the 128-bit folding above. `size` is at least 256 and a multiple
// of 16.
KV_WIDE_TARGET std::uint32_t WideFoldedCrc32(std::uint32_t crc, const std::uint8_t* data, std::size_t size) {
  __m512i x0 = _mm512_xor_si512(WideLoad(data), _mm512_zextsi128_si512(_mm_cvtsi32_si128(static_cast<int>(crc))));
  __m512i x1 = WideLoad(data + 64);
  __m512i x2 = WideLoad(data + 128);
  __m512i x3 = WideLoad(data + 192);
  data += 256;
  size -= 256;

  __m512i k = EveryLane(0x011542778a, 0x01322d1430);  // by 2048 bits
  for (; size >= 256; data += 256, size -= 256) {
    x0 = WideFold(x0, k, WideLoad(data));
    x1 = WideFold(x1, k, WideLoad(data + 64));
    x2 = WideFold(x2, k, WideLoad(data + 128));
    x3 = WideFold(x3, k, WideLoad(data + 192));
  }
  k = EveryLane(0x0154442bd4, 0x01c6e41596);  // by 512 bits
  x0 = WideFold(x0, k, x1);
  x0 = WideFold(x0, k, x2);
  x0 = WideFold(x0, k, x3);
  for (; size >= 64; data += 64, size -= 64) x0 = WideFold(x0, k, WideLoad(data));

  // The register's four lanes are the 64 bytes the narrow folding starts
  // from (the CRC is already in them), followed by what is left.
  alignas(64) std::uint8_t lanes[64];
  _mm512_store_si512(lanes, x0);
  return FoldedCrc32(0, lanes, data, size);
}

#undef KV_WIDE_TARGET
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

bool CanFoldWide() {
  static const bool supported = CanFold() && __builtin_cpu_supports("avx512f") &&
                                __builtin_cpu_supports("vpclmulqdq");
  return supported;
}

#endif

}  // namespace

std::uint32_t UpdateCrc32(std::uint32_t crc, const std::uint8_t* data, std::size_t size) {
#if defined(__x86_64__)
  if (size >= 64 && CanFold()) {
    const std::size_t folded = size & ~std::size_t{15};
    crc = ~(folded >= 256 && CanFoldWide() ? WideFoldedCrc32(~crc, data, folded)
                                           : FoldedCrc32(~crc, data, data + 64, folded - 64));
    data += folded;
    size -= folded;
  }
#endif
  return static_cast<std::uint32_t>(crc32_z(crc, data, size));
}

}  // namespace kv::archive_detail
