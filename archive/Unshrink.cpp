// Method 1, shrunk: LZW with codes of 9 to 13 bits whose width and partial
// clearing the compressor controls through the escape code 256.
//
// Code table: codes 0-255 stand for their byte; every code from 257 on is a
// (prefix code, last byte) pair, the prefix being a byte or another code. A
// new pair (previous code, first byte of the current string) is stored at the
// lowest free code after each code read; freed codes keep their contents
// until reused.
//
// A partial clear frees the codes that are no other code's prefix, but looks
// only at the codes up to the highest one assigned since the previous clear
// (or since the start): each of them marks its prefix as having a child,
// wherever that prefix lies, then either loses its own mark or, unmarked, is
// freed. Marks of codes above that line outlast the clear and keep such a code
// at a later one. This is how Info-ZIP, the long-standing reference, reads
// PKZIP's archives. A kept code may so come to refer to a freed and reused
// prefix; its string then follows the prefix's new contents.

#include <array>
#include <cstdint>
#include <memory>

#include "archive/LegacyMethods.h"
#include "archive/Unzip.h"

namespace kv::unzip_detail {
namespace {

constexpr int kEscapeCode = 256;
constexpr int kFirstCode = 257;
constexpr int kCodeCount = 8192;  // codes fit in 13 bits
constexpr int kInitialWidth = 9;
constexpr int kMaxWidth = 13;
constexpr int kStagingSize = 767;  // output collected at the start of the window
constexpr int kMaxStringLength = kCodeCount - kFirstCode + 1;

constexpr std::uint16_t kNeverUsed = 0xFFFF;  // prefix of a code not yet assigned

class Unshrinker {
 public:
  explicit Unshrinker(ExtractionStream& stream)
      : stream_(stream),
        bits_left_(std::int64_t{stream.compressed_size} * 8),
        staging_(stream.window) {
    prefix_.fill(kNeverUsed);
  }

  int Run() {
    int previous = -1;  // no string decoded yet
    while (true) {
      if (stream_.abort_requested) return kUnzipAborted;
      int code;
      if (!ReadCode(code)) break;
      // Bits taken from a block served again: the header claimed more data than there is.
      if (stream_.input_exhausted) return kUnzipInputError;
      if (code == kEscapeCode) {
        const int result = Control();
        if (result < 0) break;  // the bit budget ended inside the sequence
        if (result != kUnzipOk) return result;
        continue;
      }
      if (!DecodeString(code, previous)) return kUnzipBadData;
      if (previous >= 0) AddCode(previous, stack_[stack_top_ - 1]);
      if (!Emit()) return kDestinationFull;
      previous = code;
    }
    return Flush() ? kUnzipOk : kDestinationFull;
  }

 private:
  // Reads the next code; false when fewer bits remain than its width.
  bool ReadCode(int& code) {
    if (bits_left_ < width_) return false;
    bits_left_ -= width_;
    code = static_cast<int>(stream_.GetBits(width_));
    return true;
  }

  // The code following 256: 1 widens the codes, 2 clears partially.
  // Gives -1 when the bits ran out before it.
  int Control() {
    int command;
    if (!ReadCode(command)) return -1;
    if (stream_.input_exhausted) return kUnzipInputError;
    if (command == 1) {
      if (width_ == kMaxWidth) return kUnzipBadData;
      ++width_;
      return kUnzipOk;
    }
    if (command == 2) {
      PartialClear();
      return kUnzipOk;
    }
    return kUnzipBadData;
  }

  // Pushes the bytes of code's string, last byte first, onto the stack. A code
  // that is free may only be the one about to be assigned: its string is the
  // previous one followed by that string's own first byte.
  bool DecodeString(int code, int previous) {
    stack_top_ = 0;
    const bool repeats_first_byte = code >= kFirstCode && !in_use_[code];
    if (repeats_first_byte) {
      if (previous < 0 || code != next_free_) return false;
      stack_top_ = 1;  // room for the repeated byte
      code = previous;
    }
    while (code >= kFirstCode) {
      if (prefix_[code] == kNeverUsed || stack_top_ == kMaxStringLength) return false;
      stack_[stack_top_++] = suffix_[code];
      code = prefix_[code];
    }
    stack_[stack_top_++] = static_cast<std::uint8_t>(code);
    if (repeats_first_byte) stack_[0] = stack_[stack_top_ - 1];
    return true;
  }

  void AddCode(int prefix, std::uint8_t last_byte) {
    if (next_free_ >= kCodeCount) return;  // table full: nothing is added
    prefix_[next_free_] = static_cast<std::uint16_t>(prefix);
    suffix_[next_free_] = last_byte;
    in_use_[next_free_] = true;
    highest_assigned_ = next_free_;
    FindNextFree(next_free_ + 1);
  }

  void FindNextFree(int from) {
    next_free_ = from;
    while (next_free_ < kCodeCount && in_use_[next_free_]) ++next_free_;
  }

  void PartialClear() {
    for (int code = kFirstCode; code <= highest_assigned_; ++code) {
      if (in_use_[code] && prefix_[code] >= kFirstCode) has_child_[prefix_[code]] = true;
    }
    for (int code = kFirstCode; code <= highest_assigned_; ++code) {
      if (has_child_[code]) {
        has_child_[code] = false;
      } else {
        in_use_[code] = false;
      }
    }
    highest_assigned_ = kEscapeCode;
    FindNextFree(kFirstCode);
  }

  // Moves the decoded string from the stack into the staging area.
  bool Emit() {
    while (stack_top_ > 0) {
      if (staged_ == kStagingSize && !Flush()) return false;
      staging_[staged_++] = stack_[--stack_top_];
    }
    return true;
  }

  bool Flush() {
    const std::int32_t size = staged_;
    staged_ = 0;
    return size == 0 || stream_.HandOver(staging_, size);
  }

  ExtractionStream& stream_;
  std::int64_t bits_left_;
  std::uint8_t* const staging_;
  std::int32_t staged_ = 0;
  int width_ = kInitialWidth;
  int next_free_ = kFirstCode;
  int highest_assigned_ = kEscapeCode;  // none since the last clear
  std::array<std::uint16_t, kCodeCount> prefix_;
  std::array<std::uint8_t, kCodeCount> suffix_{};
  std::array<bool, kCodeCount> in_use_{};
  std::array<bool, kCodeCount> has_child_{};
  std::array<std::uint8_t, kMaxStringLength + 1> stack_{};
  int stack_top_ = 0;
};

}  // namespace

int Unshrink(ExtractionStream& stream) {
  const auto decoder = std::make_unique<Unshrinker>(stream);
  return decoder->Run();
}

}  // namespace kv::unzip_detail
