#include "archive/ArchiveMember.h"

#include <cstdint>
#include <new>

#include "archive/Unzip.h"
#include "archive/ZipRead.h"

namespace kv {

std::optional<MemberImage> ExtractArchiveMember(const std::string& archive_path,
                                                const std::string& member_name) {
  std::int32_t size = 0;
  std::int32_t header_offset = 0;
  {
    ZipSearch search;
    const int found = FindZipMember(archive_path, member_name, search);
    size = search.Size;
    header_offset = search.HeaderOffset;
    CloseZipSearch(search);  // the extraction reads the archive on its own
    if (found != 0 || size < 0 || size > kMaxMemberSize) return std::nullopt;
  }

  // The directory's size and one byte more, left uninitialised: only what the
  // extraction wrote is ever read. Output that reaches the extra byte is longer
  // than the member: damaged data, whose CRC the extraction could not check.
  const std::int32_t capacity = size + 1;
  try {
    MemberImage image{std::make_unique_for_overwrite<std::uint8_t[]>(static_cast<std::size_t>(capacity)), 0};
    std::int32_t written = capacity;
    if (UnzipToMemory(archive_path, image.bytes.get(), written, kEscapeKey, nullptr, header_offset) != kUnzipOk ||
        written > size) {
      return std::nullopt;
    }
    image.size = static_cast<std::size_t>(written);
    return image;
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

}  // namespace kv
