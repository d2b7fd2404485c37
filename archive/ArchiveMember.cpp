#include "archive/ArchiveMember.h"

#include <cstdint>

#include "archive/Unzip.h"
#include "archive/ZipRead.h"

namespace kv {

std::optional<MemberImage> ExtractArchiveMember(const std::string& archive_path,
                                                const std::string& member_name) {
  std::int32_t size = 0;
  std::int32_t header_offset = 0;
  {
    ZipSearch search;  // closed by its destructor should the lookup throw
    const int found = FindZipMember(archive_path, member_name, search);
    size = search.Size;
    header_offset = search.HeaderOffset;
    CloseZipSearch(search);  // the extraction reads the archive on its own
    if (found != 0 || size < 0) return std::nullopt;
  }

  // Exactly the member's size, left uninitialised: only what the extraction
  // wrote is ever read.
  MemberImage image{std::make_unique_for_overwrite<std::uint8_t[]>(static_cast<std::size_t>(size)), 0};
  std::int32_t written = size;
  if (UnzipToMemory(archive_path, image.bytes.get(), written, kEscapeKey, nullptr, header_offset) != kUnzipOk)
    return std::nullopt;
  image.size = static_cast<std::size_t>(written);
  return image;
}

}  // namespace kv
