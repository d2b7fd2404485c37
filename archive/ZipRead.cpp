#include "archive/ZipRead.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "archive/ArchiveFile.h"
#include "archive/LittleEndian.h"

namespace kv {

using archive_detail::FilePtr;
using archive_detail::HasSignature;
using archive_detail::ReadU16;
using archive_detail::ReadU32;

namespace {

constexpr std::int32_t kEocdMinSize = 22;
constexpr std::int32_t kEocdSearchBlock = 4096;
constexpr std::int32_t kEntryFixedSize = 46;
constexpr std::int32_t kWindowCapacity = 128000;
constexpr std::size_t kMaxNameLength = sizeof(ZipSearch::Name) - 1;

bool ReadAt(std::FILE* file, std::int32_t offset, std::uint8_t* into, std::int32_t count) {
  return fseeko(file, offset, SEEK_SET) == 0 &&
         std::fread(into, 1, static_cast<std::size_t>(count), file) == static_cast<std::size_t>(count);
}

struct EndRecord {
  std::int32_t position;           // file offset of the record's signature
  std::uint32_t directory_offset;  // where the central directory starts
};

// Scans the file backwards in blocks of at most 4096 bytes that overlap by the
// record's minimum size, so a record followed by a long archive comment is found.
// The record nearest the end of the file wins.
std::optional<EndRecord> FindEndRecord(std::FILE* file, std::int32_t length) {
  const std::int32_t block_size = std::min(length, kEocdSearchBlock);
  std::vector<std::uint8_t> block(static_cast<std::size_t>(block_size));
  std::int32_t start = length - block_size;
  for (;;) {
    if (!ReadAt(file, start, block.data(), block_size)) return std::nullopt;
    for (std::int32_t i = block_size - kEocdMinSize; i >= 0; --i) {
      if (HasSignature(&block[i], 0x05, 0x06)) {
        return EndRecord{start + i, ReadU32(&block[i + 16])};
      }
    }
    if (start == 0) return std::nullopt;
    start = std::max(0, start - (block_size - kEocdMinSize));
  }
}

// Size of the entry at the start of `entry`, given that its fixed part is present.
std::int32_t EntrySize(const std::uint8_t* entry) {
  return kEntryFixedSize + ReadU16(entry + 28) + ReadU16(entry + 30) + ReadU16(entry + 32);
}

bool EntryInWindow(const ZipSearch& search) {
  const std::int32_t remaining = search.Capacity - search.Position;
  return remaining >= kEntryFixedSize && EntrySize(search.Buffer.get() + search.Position) <= remaining;
}

// Moves the undecoded bytes to the front of the window and fills the space
// behind them from the archive, which is positioned where the last read ended.
// Space the file cannot fill any more is zeroed, so no stale entry is decoded twice.
bool RefillWindow(ZipSearch& search) {
  std::uint8_t* window = search.Buffer.get();
  const std::int32_t kept = search.Capacity - search.Position;
  std::memmove(window, window + search.Position, static_cast<std::size_t>(kept));
  const std::size_t wanted = static_cast<std::size_t>(search.Position);
  const std::size_t got = std::fread(window + kept, 1, wanted, search.File);
  if (got < wanted) {
    if (std::ferror(search.File)) return false;
    std::memset(window + kept + got, 0, wanted - got);
  }
  search.Position = 0;
  return true;
}

void DecodeEntry(const std::uint8_t* entry, ZipSearch& search) {
  search.Flags = ReadU16(entry + 8);
  search.Method = ReadU16(entry + 10);
  search.DateTime = ReadU32(entry + 12);
  search.Crc = ReadU32(entry + 16);
  search.CompressedSize = static_cast<std::int32_t>(ReadU32(entry + 20));
  search.Size = static_cast<std::int32_t>(ReadU32(entry + 24));
  search.Attributes = entry[5] == 0 ? entry[38] : 0;  // host system 0 is MS-DOS
  search.HeaderOffset = static_cast<std::int32_t>(ReadU32(entry + 42));

  const std::size_t stored_length = ReadU16(entry + 28);
  const char* name = reinterpret_cast<const char*>(entry + kEntryFixedSize);
  const std::size_t length = strnlen(name, std::min(stored_length, kMaxNameLength));
  std::memcpy(search.Name, name, length);
  search.Name[length] = '\0';
  std::replace(search.Name, search.Name + length, '/', '\\');
}

char FoldAsciiLetter(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool NamesEqual(const char* entry_name, const std::string& wanted) {
  if (std::strlen(entry_name) != wanted.size()) return false;
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    if (FoldAsciiLetter(entry_name[i]) != FoldAsciiLetter(wanted[i])) return false;
  }
  return true;
}

int Open(const std::string& archive_path, ZipSearch& search) {
  FilePtr file = archive_detail::OpenArchiveFile(archive_path);
  if (!file || fseeko(file.get(), 0, SEEK_END) != 0) return -1;
  const off_t file_length = ftello(file.get());
  // Offsets are 32-bit signed values: an archive of 2 GiB or more cannot be read.
  if (file_length <= 0 || file_length > INT32_MAX) return -1;
  const auto length = static_cast<std::int32_t>(file_length);

  const std::optional<EndRecord> end = FindEndRecord(file.get(), length);
  if (!end) return -1;
  if (end->position < kEntryFixedSize) return -2;
  // A directory said to start behind the end record has no entries to decode.
  if (end->directory_offset > static_cast<std::uint32_t>(end->position)) return 1;
  const auto directory_offset = static_cast<std::int32_t>(end->directory_offset);

  // The directory plus the end record's signature, which marks where the walk stops.
  const std::int32_t extent = end->position - directory_offset + 4;
  const bool windowed = extent >= kWindowCapacity;
  const std::int32_t capacity = windowed ? kWindowCapacity : extent;
  auto buffer = std::make_unique<std::uint8_t[]>(static_cast<std::size_t>(capacity));
  if (!ReadAt(file.get(), directory_offset, buffer.get(), capacity)) return -1;

  search.Buffer = std::move(buffer);
  search.Capacity = capacity;
  search.Position = 0;
  if (windowed) search.File = file.release();
  file.reset();  // a whole directory needs the archive no longer

  const int result = NextZipEntry(search);
  if (result != 0) CloseZipSearch(search);
  return result;
}

}  // namespace

ZipSearch::~ZipSearch() { CloseZipSearch(*this); }

int OpenZipSearch(const std::string& archive_path, ZipSearch& search) {
  CloseZipSearch(search);
  return Open(archive_path, search);
}

int NextZipEntry(ZipSearch& search) {
  if (!search.Buffer) return 1;
  if (search.File && !EntryInWindow(search) && !RefillWindow(search)) return 1;

  const std::int32_t remaining = search.Capacity - search.Position;
  const std::uint8_t* entry = search.Buffer.get() + search.Position;
  // The end record's signature, or anything else that is not an entry, ends the walk.
  if (remaining < 4 || !HasSignature(entry, 0x01, 0x02)) return 1;
  if (remaining < kEntryFixedSize) return 1;
  const std::int32_t size = EntrySize(entry);
  if (size > remaining) return 1;

  DecodeEntry(entry, search);
  search.Position += size;
  return 0;
}

int FindZipMember(const std::string& archive_path, const std::string& member_name,
                  ZipSearch& search) {
  int result = OpenZipSearch(archive_path, search);
  if (result != 0) return result;
  if (NamesEqual(search.Name, member_name)) {
    CloseZipSearch(search);
    return 0;
  }
  while ((result = NextZipEntry(search)) == 0) {
    if (NamesEqual(search.Name, member_name)) return 0;
  }
  CloseZipSearch(search);
  return result;
}

void CloseZipSearch(ZipSearch& search) {
  if (search.File) {
    std::fclose(search.File);  // a failure to close changes nothing for the caller
    search.File = nullptr;
  }
  search.Buffer.reset();
  search.Capacity = 0;
  search.Position = 0;
}

}  // namespace kv
