#pragma once

// An archive member extracted whole into memory.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>

namespace kv {

struct MemberImage {
  struct Free {
    void operator()(std::uint8_t* block) const { std::free(block); }
  };

  std::unique_ptr<std::uint8_t[], Free> bytes;
  std::size_t size = 0;  // bytes the extraction wrote

  // Uninitialised room for `capacity` bytes, size 0; no bytes when the memory
  // cannot be had.
  static MemberImage Allocate(std::size_t capacity);

  std::span<const std::uint8_t> View() const { return {bytes.get(), size}; }
};

}  // namespace kv
