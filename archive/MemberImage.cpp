#include "archive/MemberImage.h"

#include <sys/mman.h>

namespace kv {
namespace {

// A large image is written once from end to end right after it is allocated.
// Taken as whole 2 MiB pages it costs one page fault per 2 MiB instead of one
// per 4 KiB, which is most of the time a process spends on a large member when
// page faults are dear (as under virtualisation).
constexpr std::size_t kLargePage = std::size_t{2} << 20;
constexpr std::size_t kLargeImage = std::size_t{1} << 20;

}  // namespace

MemberImage MemberImage::Allocate(std::size_t capacity) {
  MemberImage image;
  if (capacity < kLargeImage) {
    image.bytes.reset(static_cast<std::uint8_t*>(std::malloc(capacity == 0 ? 1 : capacity)));
    return image;
  }
  const std::size_t rounded = (capacity + kLargePage - 1) / kLargePage * kLargePage;
  image.bytes.reset(static_cast<std::uint8_t*>(std::aligned_alloc(kLargePage, rounded)));
  if (image.bytes) madvise(image.bytes.get(), rounded, MADV_HUGEPAGE);  // only a hint: may be refused
  return image;
}

}  // namespace kv
