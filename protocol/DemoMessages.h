#pragma once

// The framing of a demo file: messages of a 32-bit little-endian sequence
// number, a 32-bit length and that many bytes; a length of -1 ends the file.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace kv::protocol {

// The longest message the game reads; a longer one stops its playback.
inline constexpr std::int32_t kMaxMessageLength = 16384;
inline constexpr std::size_t kMessageHeaderBytes = 8;

// The length field of the message header at the start of `bytes`; no value
// when fewer than the header's bytes are there.
inline std::optional<std::int32_t> MessageLengthAt(std::string_view bytes) {
  if (bytes.size() < kMessageHeaderBytes) return std::nullopt;
  std::uint32_t length = 0;
  for (int i = 3; i >= 0; --i) length = length << 8 | static_cast<unsigned char>(bytes[4 + static_cast<std::size_t>(i)]);
  return static_cast<std::int32_t>(length);
}

class DemoMessages {
 public:
  // `bytes` is the whole file, or with `more_follows` a piece of it that more
  // bytes follow, as a file is walked while it is read.
  explicit DemoMessages(std::string_view bytes, bool more_follows = false)
      : file_(bytes), more_follows_(more_follows) {}

  // The next message's bytes; no value at the end marker, at a length below 0
  // or over the maximum, and at a message that the file cuts short: the game
  // stops playing there too. A message that a piece cuts short gives no value
  // either, without ending the framing: it is read again, whole, from the
  // next piece, which starts at Position().
  std::optional<std::string_view> Next() {
    if (ended_) return std::nullopt;
    const std::optional<std::int32_t> length = MessageLengthAt(file_.substr(position_));
    if (length && (*length < 0 || *length > kMaxMessageLength)) {
      ended_ = true;
      return std::nullopt;
    }
    const std::size_t body = position_ + kMessageHeaderBytes;
    if (!length || static_cast<std::size_t>(*length) > file_.size() - body) {
      ended_ = !more_follows_;
      return std::nullopt;
    }
    position_ = body + static_cast<std::size_t>(*length);
    return file_.substr(body, static_cast<std::size_t>(*length));
  }

  // True once the game's playback would end.
  bool Ended() const { return ended_; }
  // Where the next message header starts.
  std::size_t Position() const { return position_; }

 private:
  std::string_view file_;
  bool more_follows_;
  std::size_t position_ = 0;
  bool ended_ = false;
};

// Gives a demo's message again, after the walk went past it.
class MessageSource {
 public:
  virtual ~MessageSource() = default;
  // The message of `length` bytes that ends `end` bytes into the file; empty
  // when it cannot be read.
  virtual std::string_view MessageEndingAt(std::uint64_t end, std::size_t length) = 0;
};

// The messages of a file held whole in memory.
class MessagesInMemory final : public MessageSource {
 public:
  explicit MessagesInMemory(std::string_view file) : file_(file) {}
  std::string_view MessageEndingAt(std::uint64_t end, std::size_t length) override {
    if (end > file_.size() || length > end) return {};
    return file_.substr(static_cast<std::size_t>(end) - length, length);
  }

 private:
  std::string_view file_;
};

}  // namespace kv::protocol
