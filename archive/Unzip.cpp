#include "archive/Unzip.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <span>
#include <vector>

#include "archive/ArchiveFile.h"
#include "archive/Crc32.h"
#include "archive/ExtractionStream.h"
#include "archive/Inflate.h"
#include "archive/LegacyMethods.h"
#include "archive/LittleEndian.h"

namespace kv {

using archive_detail::FilePtr;
using archive_detail::HasSignature;
using archive_detail::ReadU16;
using archive_detail::ReadU32;
using unzip_detail::ExtractionStream;
using unzip_detail::kDestinationFull;
using unzip_detail::kWindowSize;

namespace {

constexpr std::int32_t kLocalHeaderSize = 30;
constexpr std::uint16_t kFlagEncrypted = 1;
constexpr std::uint16_t kFlagDescriptor = 8;
// Both sizes of a member whose sizes are left to its data descriptor.
constexpr std::int32_t kSizeUnknown = 0x7FFFFF9B;
// Above this many bytes read, the percentage is computed in floating point.
constexpr std::int32_t kIntegerPercentLimit = 1000000;
// The stdio buffer behind the 2048-byte block reads.
constexpr std::size_t kFileBufferSize = 64 * 1024;

UnzipHooks g_hooks;
bool g_busy = false;

// Set for the whole of one extraction; cleared on every way out.
class BusyMark {
 public:
  BusyMark() { g_busy = true; }
  ~BusyMark() { g_busy = false; }
  BusyMark(const BusyMark&) = delete;
  BusyMark& operator=(const BusyMark&) = delete;
};

bool IsKnownMethod(std::uint16_t method) { return method <= 6 || method == 8; }

// One call of UnzipToMemory: the open archive, the window, the destination and
// the progress state. Everything it holds is released when it goes out of scope.
class Extraction {
 public:
  Extraction(std::uint8_t* destination, std::int32_t capacity, std::uint16_t abort_key,
             ProgressReceiver* progress, UnzipHooks hooks)
      : destination_(destination),
        capacity_(std::max(capacity, 0)),
        abort_key_(abort_key),
        progress_(progress),
        hooks_(std::move(hooks)) {}

  int Run(const std::string& archive_path, std::int32_t header_offset);
  std::int32_t written() const { return written_; }

 private:
  int Decompress(std::uint16_t method);
  int CopyStored();
  std::uint32_t ReadDescriptorCrc(std::uint16_t method);
  std::int32_t ReadBlock(std::uint8_t* block, std::int32_t size);
  bool TakePiece(const std::uint8_t* data, std::int32_t size);
  std::span<std::uint8_t> FreeRoom() const;
  void ProcessEvents();
  void UpdateProgress();

  std::uint8_t* const destination_;
  const std::int32_t capacity_;
  std::int32_t written_ = 0;
  const std::uint16_t abort_key_;
  ProgressReceiver* const progress_;
  const UnzipHooks hooks_;

  // The archive's stdio buffer; stdio allocates only one file-system block
  // (4 KiB) when handed none. Declared first, so it outlives the stream.
  std::unique_ptr<char[]> file_buffer_ = std::make_unique_for_overwrite<char[]>(kFileBufferSize);
  FilePtr file_;
  std::vector<std::uint8_t> window_ = std::vector<std::uint8_t>(kWindowSize);  // zero-filled
  ExtractionStream stream_{
      window_.data(),
      [this](std::uint8_t* block, std::int32_t size) { return ReadBlock(block, size); },
      [this](const std::uint8_t* data, std::int32_t size) { return TakePiece(data, size); }};

  std::int64_t input_read_ = 0;
  std::int64_t input_limit_ = 0;  // no block is read once more than this was read
  std::uint16_t last_percentage_ = 0;
  std::uint32_t crc_ = 0;  // CRC-32 of the output so far
};

int Extraction::Run(const std::string& archive_path, std::int32_t header_offset) {
  file_ = archive_detail::OpenArchiveFile(archive_path);
  if (!file_) return kUnzipInputError;
  std::setvbuf(file_.get(), file_buffer_.get(), _IOFBF, kFileBufferSize);

  std::uint8_t header[kLocalHeaderSize];
  if (fseeko(file_.get(), header_offset, SEEK_SET) != 0 ||
      std::fread(header, 1, kLocalHeaderSize, file_.get()) != kLocalHeaderSize ||
      !HasSignature(header, 0x03, 0x04)) {
    return kUnzipBadData;
  }
  const std::uint16_t flags = ReadU16(header + 6);
  const std::uint16_t method = ReadU16(header + 8);
  std::uint32_t expected_crc = ReadU32(header + 14);
  std::int32_t compressed_size = static_cast<std::int32_t>(ReadU32(header + 18));
  std::int32_t uncompressed_size = static_cast<std::int32_t>(ReadU32(header + 22));
  // Worked out in 64 bits: a header just below 2 GiB may have its data above.
  const std::int64_t data_start =
      std::int64_t{header_offset} + kLocalHeaderSize + ReadU16(header + 26) + ReadU16(header + 28);
  const bool sizes_in_descriptor = (flags & kFlagDescriptor) != 0 && method != 0 && compressed_size == 0;
  if (sizes_in_descriptor) {
    compressed_size = kSizeUnknown;
    uncompressed_size = kSizeUnknown;
  }

  if (!IsKnownMethod(method)) return kUnzipUnsupported;
  if ((flags & kFlagEncrypted) != 0) return kUnzipEncrypted;
  // Shrunk data ends by its compressed size, so it cannot do without it.
  if (method == 1 && sizes_in_descriptor) return kUnzipUnsupported;

  stream_.compressed_size = compressed_size;
  stream_.uncompressed_size = uncompressed_size;
  stream_.flags = flags;
  input_limit_ = std::int64_t{compressed_size} + 2;
  if (fseeko(file_.get(), data_start, SEEK_SET) != 0) return kUnzipBadData;
  stream_.input_exhausted = false;
  stream_.RestartInput();

  ProcessEvents();
  if (progress_ != nullptr) progress_->Progress(0);

  const int result = Decompress(method);
  if (result == kUnzipOk && (flags & kFlagDescriptor) != 0) expected_crc = ReadDescriptorCrc(method);
  file_.reset();

  // A full destination got what fit; the member's CRC cannot be checked then.
  if (result == kDestinationFull) return kUnzipOk;
  if (result != kUnzipOk) return result;
  if (crc_ != expected_crc) return kUnzipCrcError;
  if (progress_ != nullptr && progress_->Progress(100) == ProgressReceiver::kAbortAnswer) {
    return kUnzipAborted;
  }
  return kUnzipOk;
}

int Extraction::Decompress(std::uint16_t method) {
  stream_.room = FreeRoom();  // the older methods may write there in place
  switch (method) {
    case 0:
      return CopyStored();
    case 1:
      return unzip_detail::Unshrink(stream_);
    case 2:
    case 3:
    case 4:
    case 5:
      return unzip_detail::Unreduce(stream_, method - 1);
    case 6:
      return unzip_detail::Explode(stream_);
    case 8:
      return unzip_detail::Inflate(stream_);
    default:
      return kUnzipUnsupported;
  }
}

// Copies exactly the compressed size straight from the archive, a window at a time.
int Extraction::CopyStored() {
  std::int32_t remaining = stream_.compressed_size;
  while (remaining > 0) {
    if (stream_.abort_requested) return kUnzipAborted;
    const std::int32_t piece = std::min(remaining, kWindowSize);
    if (std::fread(window_.data(), 1, static_cast<std::size_t>(piece), file_.get()) !=
        static_cast<std::size_t>(piece)) {
      return kUnzipInputError;
    }
    input_read_ += piece;
    remaining -= piece;
    if (!stream_.HandOver(window_.data(), piece)) return kDestinationFull;
    ProcessEvents();
    UpdateProgress();
  }
  return stream_.abort_requested ? kUnzipAborted : kUnzipOk;
}

// The descriptor follows the data: a signature, skipped unread, then the CRC-32.
// It may lie past the input limit, which holds for the data only.
std::uint32_t Extraction::ReadDescriptorCrc(std::uint16_t method) {
  input_limit_ = std::numeric_limits<std::int64_t>::max();
  if (method == 0) {
    stream_.RestartInput();  // continue from the archive position behind the copied data
  } else {
    stream_.DropBits();
  }
  stream_.GetBits(16);
  stream_.GetBits(16);
  const std::uint32_t low = stream_.GetBits(16);
  const std::uint32_t high = stream_.GetBits(16);
  return low | (high << 16);
}

std::int32_t Extraction::ReadBlock(std::uint8_t* block, std::int32_t size) {
  if (input_read_ > input_limit_) return 0;
  ProcessEvents();
  UpdateProgress();
  const std::size_t got = std::fread(block, 1, static_cast<std::size_t>(size), file_.get());
  input_read_ += static_cast<std::int64_t>(got);
  return static_cast<std::int32_t>(got);
}

// Every piece counts for the CRC; the destination takes what still fits. A
// piece written in place into the free room needs no copy.
bool Extraction::TakePiece(const std::uint8_t* data, std::int32_t size) {
  crc_ = archive_detail::UpdateCrc32(crc_, data, static_cast<std::size_t>(size));
  const std::int32_t taken = std::min(size, capacity_ - written_);
  if (taken > 0 && data != destination_ + written_) {
    std::memcpy(destination_ + written_, data, static_cast<std::size_t>(taken));
  }
  written_ += taken;
  return taken == size;
}

std::span<std::uint8_t> Extraction::FreeRoom() const {
  if (destination_ == nullptr) return {};
  return {destination_ + written_, static_cast<std::size_t>(capacity_ - written_)};
}

void Extraction::ProcessEvents() {
  if (hooks_.process_events) hooks_.process_events();
}

// Acts only when the percentage changes: tells the receiver, or polls the abort key.
void Extraction::UpdateProgress() {
  const std::int32_t total = stream_.compressed_size;
  if (total == 0) return;
  const double exact = input_read_ > kIntegerPercentLimit
                           ? static_cast<double>(input_read_) * 100.0 / total
                           : static_cast<double>(input_read_ * 100 / total);
  const auto percentage = static_cast<std::uint16_t>(std::clamp(exact, 0.0, 100.0));
  if (percentage == last_percentage_) return;
  last_percentage_ = percentage;
  if (progress_ != nullptr) {
    if (progress_->Progress(percentage) == ProgressReceiver::kAbortAnswer) stream_.abort_requested = true;
  } else if (abort_key_ != 0 && hooks_.key_down && hooks_.key_down(abort_key_)) {
    stream_.abort_requested = true;
  }
}

}  // namespace

void SetUnzipHooks(UnzipHooks hooks) { g_hooks = std::move(hooks); }

int UnzipToMemory(const std::string& archive_path, std::uint8_t* destination, std::int32_t& capacity,
                  std::uint16_t abort_key, ProgressReceiver* progress, std::int32_t header_offset) {
  if (g_busy) {
    capacity = 0;
    return kUnzipBusy;
  }
  BusyMark busy;
  Extraction extraction(destination, capacity, abort_key, progress, g_hooks);
  try {
    const int result = extraction.Run(archive_path, header_offset);
    capacity = extraction.written();
    return result;
  } catch (...) {
    capacity = extraction.written();
    throw;
  }
}

}  // namespace kv
