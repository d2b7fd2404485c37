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

// The member name a lookup wants, ready to be compared with stored names in
// place: names are equal when they have the same length and, byte by byte, the
// stored byte with '/' read as '\\' and a-z folded to A-Z equals the wanted
// byte with a-z folded. A stored name is cut at a zero byte and at 259 bytes,
// as the walk cuts Name.
class WantedName {
 public:
  explicit WantedName(const std::string& name) : folded_(name) {
    for (char& c : folded_) c = static_cast<char>(FoldLetter(static_cast<std::uint8_t>(c)));
    // Name holds no zero byte and at most 259 characters: such a name matches no entry.
    matchable_ = folded_.size() <= kMaxNameLength && folded_.find('\0') == std::string::npos;
  }

  // `entry` is a whole central-directory entry.
  bool Matches(const std::uint8_t* entry) const {
    const std::size_t stored_length = ReadU16(entry + 28);
    const std::size_t length = folded_.size();
    if (!matchable_ || stored_length < length) return false;
    const std::uint8_t* name = entry + kEntryFixedSize;
    // A longer stored name is cut to this length only by a zero byte here or by the 259-byte cut.
    if (stored_length > length && name[length] != 0 && length != kMaxNameLength) return false;
    // Eight bytes at a time from the end (names in one folder differ most often
    // in their last characters); the first word may overlap the second.
    const auto* wanted = reinterpret_cast<const std::uint8_t*>(folded_.data());
    std::size_t end = length;
    for (; end >= 8; end -= 8) {
      if (FoldStoredWord(LoadWord(name + end - 8)) != LoadWord(wanted + end - 8)) return false;
    }
    if (end > 0 && length >= 8) return FoldStoredWord(LoadWord(name)) == LoadWord(wanted);
    for (std::size_t i = 0; i < end; ++i) {
      if (FoldStoredByte(name[i]) != wanted[i]) return false;
    }
    return true;
  }

 private:
  static constexpr std::uint64_t kOnes = 0x0101010101010101;
  static constexpr std::uint64_t kHighBits = 0x8080808080808080;

  static std::uint8_t FoldLetter(std::uint8_t c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }
  static std::uint8_t FoldStoredByte(std::uint8_t c) { return c == '/' ? '\\' : FoldLetter(c); }

  static std::uint64_t LoadWord(const std::uint8_t* p) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
  }

  // FoldStoredByte on each byte of a word: the high bit of a byte of a mask
  // marks a-z (and '/'), found without carries between bytes.
  static std::uint64_t FoldStoredWord(std::uint64_t word) {
    const std::uint64_t low7 = word & ~kHighBits;
    const std::uint64_t at_least_a = low7 + (0x80 - 'a') * kOnes;
    const std::uint64_t above_z = low7 + (0x80 - 'z' - 1) * kOnes;
    const std::uint64_t lower = at_least_a & ~above_z & ~word & kHighBits;
    const std::uint64_t not_slash = word ^ ('/' * kOnes);
    const std::uint64_t slash = ~(((not_slash & ~kHighBits) + ~kHighBits) | not_slash) & kHighBits;
    return word - (lower >> 2) + (slash >> 7) * ('\\' - '/');
  }

  std::string folded_;
  bool matchable_ = false;
};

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
  auto buffer = std::make_unique_for_overwrite<std::uint8_t[]>(static_cast<std::size_t>(capacity));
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

namespace {

// The whole entry at Position, refilling a windowed search first when needed;
// null when what follows is not a complete entry or the refill failed.
inline const std::uint8_t* EntryAtPosition(ZipSearch& search) {
  if (search.File && !EntryInWindow(search) && !RefillWindow(search)) return nullptr;
  const std::int32_t remaining = search.Capacity - search.Position;
  const std::uint8_t* entry = search.Buffer.get() + search.Position;
  // The end record's signature, or anything else that is not an entry, ends the walk.
  if (remaining < 4 || !HasSignature(entry, 0x01, 0x02)) return nullptr;
  if (remaining < kEntryFixedSize || EntrySize(entry) > remaining) return nullptr;
  return entry;
}

}  // namespace

int NextZipEntry(ZipSearch& search) {
  if (!search.Buffer) return 1;
  const std::uint8_t* entry = EntryAtPosition(search);
  if (entry == nullptr) return 1;
  DecodeEntry(entry, search);
  search.Position += EntrySize(entry);
  return 0;
}

// The first entry is decoded by the open; the others are compared in place and
// only the one that matches is decoded.
int FindZipMember(const std::string& archive_path, const std::string& member_name,
                  ZipSearch& search) {
  const int opened = OpenZipSearch(archive_path, search);
  if (opened != 0) return opened;
  const WantedName wanted(member_name);
  const std::uint8_t* first = search.Buffer.get();
  if (wanted.Matches(first)) {
    CloseZipSearch(search);
    return 0;
  }
  while (const std::uint8_t* entry = EntryAtPosition(search)) {
    search.Position += EntrySize(entry);
    if (wanted.Matches(entry)) {
      DecodeEntry(entry, search);
      return 0;
    }
  }
  CloseZipSearch(search);
  return 1;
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
