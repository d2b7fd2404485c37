// Methods 2 to 5, reduced: two stages undone one after the other.
//
// The outer stage codes bytes with "follower sets": for each byte value a
// list of up to 63 bytes that tend to come next. After a byte whose set is
// not empty a 0 bit announces an index into that set, a 1 bit a plain byte.
// The bytes so decoded form the inner stage: plain bytes, with the marker
// 144 introducing either a literal 144 (144 0) or a copy of earlier output
// (144 V [extra length] distance-low-byte), packed according to the factor.
//
// The decoder always reports success: the CRC check decides, and it keeps
// going when the destination is full so that the CRC covers all output.

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>

#include "archive/LegacyMethods.h"
#include "archive/SlidingWindow.h"
#include "archive/Unzip.h"

namespace kv::unzip_detail {
namespace {

constexpr std::uint8_t kMarker = 144;
constexpr int kMaxFollowers = 64;

// Bits of an index into a follower set of n bytes (n from 1 to 63).
int IndexBits(int n) {
  int bits = 1;
  while ((1 << bits) < n) ++bits;
  return bits;
}

template <class Output>
class Unreducer {
 public:
  Unreducer(ExtractionStream& stream, int factor)
      : stream_(stream), output_(stream), factor_(factor), length_mask_(0xFF >> factor) {}

  void Run() {
    ReadFollowerSets();
    BitCursor bits(stream_);
    std::uint8_t last = 0;
    while (output_.produced() < stream_.uncompressed_size && !stream_.input_exhausted) {
      last = NextInnerByte(bits, last);
      Expand(last);
    }
    output_.Finish();
  }

 private:
  enum class State { kPlain, kAfterMarker, kExtraLength, kDistance };

  void ReadFollowerSets() {
    for (int byte = 255; byte >= 0; --byte) {
      const int count = static_cast<int>(stream_.GetBits(6));
      follower_count_[byte] = static_cast<std::uint8_t>(count);
      index_bits_[byte] = static_cast<std::uint8_t>(count == 0 ? 0 : IndexBits(count));
      for (int i = 0; i < count; ++i) {
        followers_[byte * kMaxFollowers + i] = static_cast<std::uint8_t>(stream_.GetBits(8));
      }
    }
  }

  std::uint8_t NextInnerByte(BitCursor& bits, std::uint8_t last) {
    const int count = follower_count_[last];
    if (count == 0 || bits.GetBits(1) == 1) return static_cast<std::uint8_t>(bits.GetBits(8));
    const int index = static_cast<int>(bits.GetBits(index_bits_[last]));
    // An index beyond the set reads the set's zero-filled spare places.
    return followers_[last * kMaxFollowers + index];
  }

  void Expand(std::uint8_t c) {
    switch (state_) {
      case State::kPlain:
        if (c == kMarker) {
          state_ = State::kAfterMarker;
        } else {
          Put(c);
        }
        break;
      case State::kAfterMarker:
        if (c == 0) {
          Put(kMarker);
          state_ = State::kPlain;
        } else {
          code_ = c;
          length_ = c & length_mask_;
          state_ = length_ == length_mask_ ? State::kExtraLength : State::kDistance;
        }
        break;
      case State::kExtraLength:
        length_ += c;
        state_ = State::kDistance;
        break;
      case State::kDistance:
        Copy(((code_ >> (8 - factor_)) << 8) + c + 1, length_ + 3);
        state_ = State::kPlain;
        break;
    }
  }

  void Copy(std::int32_t distance, std::int32_t length) {
    output_.Copy(distance, std::min(length, stream_.uncompressed_size - output_.produced()));
  }

  // Output ends at the uncompressed size. What the destination cannot take is
  // dropped; the CRC still sees it.
  void Put(std::uint8_t c) {
    if (output_.produced() < stream_.uncompressed_size) output_.Put(c);
  }

  ExtractionStream& stream_;
  Output output_;
  const int factor_;
  const int length_mask_;
  std::array<std::uint8_t, 256 * kMaxFollowers> followers_{};
  std::array<std::uint8_t, 256> follower_count_{};
  std::array<std::uint8_t, 256> index_bits_{};
  State state_ = State::kPlain;
  int code_ = 0;
  std::int32_t length_ = 0;
};

}  // namespace

int Unreduce(ExtractionStream& stream, int factor) {
  if (factor < 1 || factor > 4) return kUnzipUnsupported;
  if (InPlaceOutput::Fits(stream, stream.uncompressed_size)) {
    std::make_unique<Unreducer<InPlaceOutput>>(stream, factor)->Run();
  } else {
    std::make_unique<Unreducer<SlidingWindow>>(stream, factor)->Run();
  }
  return kUnzipOk;
}

}  // namespace kv::unzip_detail
