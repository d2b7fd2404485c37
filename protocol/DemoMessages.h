#pragma once

// The framing of a demo file: messages of a 32-bit little-endian sequence
// number, a 32-bit length and that many bytes; a length of -1 ends the file.

#include <cstdint>
#include <optional>
#include <string_view>

namespace kv::protocol {

// The longest message the game reads; a longer one stops its playback.
inline constexpr std::int32_t kMaxMessageLength = 16384;
inline constexpr std::size_t kMessageHeaderBytes = 8;

class DemoMessages {
 public:
  explicit DemoMessages(std::string_view file) : file_(file) {}

  // The next message's bytes; no value at the end marker, at a length below 0
  // or over the maximum, and at a message that the file cuts short: the game
  // stops playing there too.
  std::optional<std::string_view> Next();

  // True when Next can be called knowing only the first `available` bytes of
  // the file: the next message lies whole within them, or the framing ends
  // there. A file read in order is walked while it is read.
  bool Ready(std::size_t available) const;

  // Where the next message header starts.
  std::size_t Position() const { return position_; }

 private:
  std::string_view file_;
  std::size_t position_ = 0;
  bool ended_ = false;
};

// The length field of the message header at the start of `bytes`; no value
// when fewer than the header's bytes are there.
std::optional<std::int32_t> MessageLengthAt(std::string_view bytes);

}  // namespace kv::protocol
