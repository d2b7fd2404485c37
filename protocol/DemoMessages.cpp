/*
 * Steps through a demo's messages header by header: Next returns a view of the body and moves
 * position_ past it, while Ready tells whether the bytes that have arrived settle its outcome.
 */
#include "protocol/DemoMessages.h"

namespace kv::protocol {

std::optional<std::int32_t> MessageLengthAt(std::string_view bytes) {
  if (bytes.size() < kMessageHeaderBytes) return std::nullopt;
  std::uint32_t length = 0;
  // Goes from byte 7, the highest, down to byte 4: 00 40 00 00 gives 16384.
  for (int i = 3; i >= 0; --i) length = length << 8 | static_cast<unsigned char>(bytes[4 + static_cast<std::size_t>(i)]);
  return static_cast<std::int32_t>(length);
}

std::optional<std::string_view> DemoMessages::Next() {
  if (ended_) return std::nullopt;
  const std::optional<std::int32_t> length = MessageLengthAt(file_.substr(position_));
  const std::size_t body = position_ + kMessageHeaderBytes;
  // A header that is present puts body within the file, so testing length first keeps the
  // subtraction from wrapping.
  if (!length || *length < 0 || *length > kMaxMessageLength ||
      static_cast<std::size_t>(*length) > file_.size() - body) {
    ended_ = true;
    return std::nullopt;
  }
  position_ = body + static_cast<std::size_t>(*length);
  return file_.substr(body, static_cast<std::size_t>(*length));
}

bool DemoMessages::Ready(std::size_t available) const {
  if (ended_ || available >= file_.size()) return true;
  if (available < position_ + kMessageHeaderBytes) return false;
  const std::optional<std::int32_t> length = MessageLengthAt(file_.substr(position_));
  // A length that Next refuses needs no more bytes.
  if (!length || *length < 0 || *length > kMaxMessageLength) return true;
  return static_cast<std::size_t>(*length) <= available - position_ - kMessageHeaderBytes;
}

}  // namespace kv::protocol
