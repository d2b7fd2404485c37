#pragma once

// An archive member extracted whole into memory.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace kv {

struct MemberImage {
  std::unique_ptr<std::uint8_t[]> bytes;
  std::size_t size = 0;  // bytes the extraction wrote

  std::span<const std::uint8_t> View() const { return {bytes.get(), size}; }
};

}  // namespace kv
