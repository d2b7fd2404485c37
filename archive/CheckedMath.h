#pragma once

// 32-bit signed arithmetic on archive offsets and sizes. Values come from
// outside files, so a result that does not fit raises std::overflow_error
// instead of wrapping around.

#include <cstdint>
#include <stdexcept>

namespace kv::archive_detail {

inline std::int32_t CheckedAdd(std::int32_t a, std::int32_t b) {
  std::int32_t sum;
  if (__builtin_add_overflow(a, b, &sum)) throw std::overflow_error("archive offset or size out of range");
  return sum;
}

inline std::int32_t CheckedSub(std::int32_t a, std::int32_t b) {
  std::int32_t difference;
  if (__builtin_sub_overflow(a, b, &difference)) {
    throw std::overflow_error("archive offset or size out of range");
  }
  return difference;
}

// A file length or position as a 32-bit signed value.
inline std::int32_t CheckedNarrow(std::int64_t value) {
  if (value < INT32_MIN || value > INT32_MAX) throw std::overflow_error("archive offset or size out of range");
  return static_cast<std::int32_t>(value);
}

}  // namespace kv::archive_detail
