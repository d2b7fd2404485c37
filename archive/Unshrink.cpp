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
//
// Decoding. Every string a code stands for has already been output once: the
// new code (previous, first byte of current) is the previous string where it
// was output, followed by the first byte of the current one. While the output
// goes straight into the destination, a code is therefore decoded as a block
// copy of that earlier output (its position and length are kept per code), or,
// when short, spelled out through its prefix chain.
// That holds as long as no code in use refers to a freed prefix, which only a
// partial clear before the table is full can bring about; from then on, and
// whenever the output cannot go into the destination, strings are spelled out
// through the prefix chain and collected in a 767-byte staging area.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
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
constexpr std::int32_t kHandOverSize = 32768;  // output handed over in place in pieces of about this size
constexpr std::int64_t kShortString = 8;  // decoded through the prefix chain rather than copied

constexpr std::uint16_t kNeverUsed = 0xFFFF;  // prefix of a code not yet assigned

class Unshrinker {
 public:
  explicit Unshrinker(ExtractionStream& stream)
      : stream_(stream),
        bits_left_(std::int64_t{stream.compressed_size} * 8),
        staging_(stream.window),
        out_(stream.room.data()),
        room_(static_cast<std::int64_t>(stream.room.size())),
        in_place_(!stream.room.empty()) {
    prefix_.fill(kNeverUsed);
  }

  int Run() {
    BitCursor bits(stream_);
    int previous = -1;  // no string decoded yet
    while (true) {
      if (stream_.abort_requested) return kUnzipAborted;
      int code;
      if (!ReadCode(bits, code)) break;
      // Bits taken from a block served again: the header claimed more data than there is.
      if (stream_.input_exhausted) return kUnzipInputError;
      if (code == kEscapeCode) {
        const int result = Control(bits);
        if (result < 0) break;  // the bit budget ended inside the sequence
        if (result != kUnzipOk) return result;
        // A clear that freed the previous code: the next code's prefix is
        // free, so its string changes when that code is reused, which output
        // written in place cannot follow.
        if (in_place_ && previous >= kFirstCode && !in_use_[previous]) LeaveRoom();
        continue;
      }
      if (in_place_) {
        if (!DecodeInPlace(code, previous)) return kUnzipBadData;
        if (in_place_) {
          previous = code;
          continue;
        }
        // The string did not fit the room: it is spelled out below, as from now on every string.
      }
      if (!DecodeString(code, previous)) return kUnzipBadData;
      if (previous >= 0) AddCode(previous, stack_[stack_top_ - 1], 0, 0);
      if (!Emit()) return kDestinationFull;
      previous = code;
    }
    if (in_place_) return HandOverInPlace() ? kUnzipOk : kDestinationFull;
    return Flush() ? kUnzipOk : kDestinationFull;
  }

 private:
  // Reads the next code; false when fewer bits remain than its width.
  bool ReadCode(BitCursor& bits, int& code) {
    if (bits_left_ < width_) return false;
    bits_left_ -= width_;
    code = static_cast<int>(bits.GetBits(width_));
    return true;
  }

  // The code following 256: 1 widens the codes, 2 clears partially.
  // Gives -1 when the bits ran out before it.
  int Control(BitCursor& bits) {
    int command;
    if (!ReadCode(bits, command)) return -1;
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

  // Copies code's string from its earlier output to the end of the output. A
  // code that is free may only be the one about to be assigned: its string is
  // the previous one followed by that string's own first byte. False for a
  // code that cannot be decoded; when the string does not fit the room, hands
  // over what is there and leaves in-place decoding, decoding nothing.
  bool DecodeInPlace(int code, int previous) {
    const std::int64_t start = position_;
    std::int64_t length;
    if (code < kEscapeCode) {
      length = 1;
      if (start == room_) return LeaveRoom();
      out_[start] = static_cast<std::uint8_t>(code);
    } else if (in_use_[code]) {
      length = length_[code];
      if (length > room_ - start) return LeaveRoom();
      if (length <= kShortString) {
        SpellOut(code, start + length);
      } else {
        std::memcpy(out_ + start, out_ + start_[code], static_cast<std::size_t>(length));
      }
    } else {
      if (previous < 0 || code != next_free_) return false;
      length = previous_length_ + 1;
      if (length > room_ - start) return LeaveRoom();
      std::memcpy(out_ + start, out_ + previous_start_, static_cast<std::size_t>(previous_length_));
      out_[start + previous_length_] = out_[previous_start_];
    }
    position_ = start + length;
    if (previous >= 0) AddCode(previous, out_[start], previous_start_, previous_length_ + 1);
    previous_start_ = start;
    previous_length_ = length;
    if (position_ - handed_over_ >= kHandOverSize) HandOverInPlace();
    return true;
  }

  // Writes a code's string backwards from `end` through its prefix chain. For
  // a short string this beats copying its earlier output: the chain lies in
  // small tables that stay in the cache, the output may lie anywhere in megabytes.
  void SpellOut(int code, std::int64_t end) {
    std::uint8_t* p = out_ + end;
    while (code >= kFirstCode) {
      *--p = suffix_[code];
      code = prefix_[code];
    }
    *--p = static_cast<std::uint8_t>(code);
  }

  bool LeaveRoom() {
    HandOverInPlace();
    in_place_ = false;
    return true;
  }

  // The room takes all it was promised, so the hand-over cannot fail before the room is full.
  bool HandOverInPlace() {
    const auto size = static_cast<std::int32_t>(position_ - handed_over_);
    handed_over_ = position_;
    return size == 0 || stream_.HandOver(out_ + position_ - size, size);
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

  // start and length: where the new code's string lies in the output, when in place.
  void AddCode(int prefix, std::uint8_t last_byte, std::int64_t start, std::int64_t length) {
    if (next_free_ >= kCodeCount) return;  // table full: nothing is added
    prefix_[next_free_] = static_cast<std::uint16_t>(prefix);
    suffix_[next_free_] = last_byte;
    start_[next_free_] = start;
    length_[next_free_] = static_cast<std::int32_t>(length);
    in_use_[next_free_] = 1;
    highest_assigned_ = next_free_;
    FindNextFree(next_free_ + 1);
  }

  void FindNextFree(int from) {
    if (from < kCodeCount && in_use_[from] == 0) {  // the usual case: the codes fill in order
      next_free_ = from;
      return;
    }
    const void* free_code = std::memchr(in_use_.data() + from, 0, static_cast<std::size_t>(kCodeCount - from));
    next_free_ = free_code == nullptr ? kCodeCount
                                      : static_cast<int>(static_cast<const std::uint8_t*>(free_code) - in_use_.data());
  }

  void PartialClear() {
    const int last = highest_assigned_;
    // Without branches: a free code, or one whose prefix is a byte, marks a byte's
    // place, which the second loop never looks at.
    for (int code = kFirstCode; code <= last; ++code) has_child_[in_use_[code] != 0 ? prefix_[code] : 0] = 1;
    for (int code = kFirstCode; code <= last; ++code) {
      in_use_[code] &= has_child_[code];
      has_child_[code] = 0;
    }
    highest_assigned_ = kEscapeCode;
    FindNextFree(kFirstCode);
    // A code in use whose prefix was freed changes its string when the prefix
    // is reused. Only codes above the line can be such codes: each code up to
    // it kept its own prefix.
    if (in_place_) {
      for (int code = last + 1; code < kCodeCount; ++code) {
        if (in_use_[code] && prefix_[code] >= kFirstCode && !in_use_[prefix_[code]]) {
          LeaveRoom();
          break;
        }
      }
    }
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
  std::uint8_t* const out_;  // the destination's room
  const std::int64_t room_;
  bool in_place_;
  std::int64_t position_ = 0;  // output written into the room
  std::int64_t handed_over_ = 0;
  std::int64_t previous_start_ = 0;  // where the previous string lies in the room
  std::int64_t previous_length_ = 0;
  int width_ = kInitialWidth;
  int next_free_ = kFirstCode;
  int highest_assigned_ = kEscapeCode;  // none since the last clear
  std::array<std::uint16_t, kCodeCount> prefix_;
  std::array<std::uint8_t, kCodeCount> suffix_{};
  std::array<std::int64_t, kCodeCount> start_{};
  std::array<std::int32_t, kCodeCount> length_{};
  std::array<std::uint8_t, kCodeCount> in_use_{};  // 0 or 1, so a clear is a plain AND
  std::array<std::uint8_t, kCodeCount> has_child_{};
  std::array<std::uint8_t, kMaxStringLength + 1> stack_{};
  int stack_top_ = 0;
};

}  // namespace

int Unshrink(ExtractionStream& stream) {
  const auto decoder = std::make_unique<Unshrinker>(stream);
  return decoder->Run();
}

}  // namespace kv::unzip_detail
