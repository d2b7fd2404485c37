#pragma once

// Reading the central directory of a ZIP (.pk3) archive and looking a member up
// by name. Nothing is decompressed here; see Unzip.h.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace kv {

// The caller-owned record of one archive lookup. Closed when Buffer is null.
struct ZipSearch {
  std::unique_ptr<std::uint8_t[]> Buffer;  // the directory window; null while closed
  std::int32_t Capacity = 0;  // directory bytes held; 128000 marks a windowed search
  std::int32_t Position = 0;  // offset in the window of the next entry to decode

  // The current central-directory entry.
  std::uint32_t DateTime = 0;       // MS-DOS time (low 16 bits) and date (high 16 bits)
  std::int32_t Size = 0;            // uncompressed size
  std::int32_t CompressedSize = 0;
  std::int32_t HeaderOffset = 0;    // offset of the member's local header
  std::uint32_t Crc = 0;
  char Name[260] = {};              // at most 259 characters, '/' turned into '\'
  std::uint16_t Method = 0;
  std::uint16_t Attributes = 0;     // MS-DOS attribute byte when made on MS-DOS, else 0
  std::uint16_t Flags = 0;

  std::FILE* File = nullptr;  // held open by a windowed search only

  ZipSearch() = default;
  ZipSearch(const ZipSearch&) = delete;
  ZipSearch& operator=(const ZipSearch&) = delete;
  ~ZipSearch();  // closes what is still open
};

// Results: 0 open with the first entry loaded; 1 no decodable entry;
// -1 unreadable, empty or without end-of-central-directory record;
// -2 that record starts less than 46 bytes into the file. Closed on every result but 0.
int OpenZipSearch(const std::string& archive_path, ZipSearch& search);

// 0 entry loaded; 1 no further entry. Does not close the search.
int NextZipEntry(ZipSearch& search);

// 0 found (entry fields describe the member); 1 absent; -1, -2 as OpenZipSearch.
// Names compare with ASCII a-z folded only; give member names with '\' separators.
int FindZipMember(const std::string& archive_path, const std::string& member_name,
                  ZipSearch& search);

// Harmless on a closed search.
void CloseZipSearch(ZipSearch& search);

}  // namespace kv
