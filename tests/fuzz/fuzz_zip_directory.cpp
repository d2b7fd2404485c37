// The directory reader on arbitrary archive bytes: opening, walking and finding
// give a result code and keep the search consistent.
//
// Input: one option byte, then the archive. With bit 0 of the option set, the
// next four bytes give a repeat count and a chunk length (16 bits each, low byte
// first) and the chunk that follows them is written that many times before the
// rest, so directories large enough for the 128000-byte window come from small inputs.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "archive/ZipRead.h"

namespace {

constexpr std::size_t kMaxArchive = 300000;

const std::string& ArchivePath() {
  static const std::string path = "/tmp/fuzz_zip_directory_" + std::to_string(getpid()) + ".zip";
  return path;
}

std::string ArchiveOf(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return {};
  const std::uint8_t option = data[0];
  std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
  if ((option & 1) == 0 || rest.size() < 4) return rest;
  const std::size_t count = static_cast<std::uint8_t>(rest[0]) | (static_cast<std::uint8_t>(rest[1]) << 8);
  std::size_t chunk = static_cast<std::uint8_t>(rest[2]) | (static_cast<std::uint8_t>(rest[3]) << 8);
  rest.erase(0, 4);
  chunk = std::min(chunk, rest.size());
  std::string archive;
  for (std::size_t i = 0; i < count && archive.size() + chunk <= kMaxArchive; ++i) archive.append(rest, 0, chunk);
  return archive + rest.substr(chunk);
}

void CheckOpen(const kv::ZipSearch& search) {
  if (!search.Buffer || search.Capacity < 0 || search.Capacity > 128000 || search.Position < 0 ||
      search.Position > search.Capacity || std::strlen(search.Name) > 259 || std::strchr(search.Name, '/')) {
    std::abort();
  }
}

void CheckClosed(const kv::ZipSearch& search) {
  if (search.Buffer || search.File) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  {
    const std::string archive = ArchiveOf(data, size);
    std::ofstream(ArchivePath(), std::ios::binary | std::ios::trunc).write(archive.data(), archive.size());
  }
  kv::ZipSearch search;
  const int opened = kv::OpenZipSearch(ArchivePath(), search);
  if (opened == 0) {
    CheckOpen(search);
    std::string last = search.Name;
    while (kv::NextZipEntry(search) == 0) {
      CheckOpen(search);
      last = search.Name;
    }
    kv::CloseZipSearch(search);
    CheckClosed(search);
    if (kv::FindZipMember(ArchivePath(), last, search) != 0) std::abort();  // every walked name is found
  } else if (opened != 1 && opened != -1 && opened != -2) {
    std::abort();
  } else {
    CheckClosed(search);
  }
  const int found = kv::FindZipMember(ArchivePath(), "levelshots\\Q3DM17.jpg", search);
  if (found < -2 || found > 1) std::abort();
  kv::CloseZipSearch(search);
  kv::CloseZipSearch(search);
  return 0;
}
