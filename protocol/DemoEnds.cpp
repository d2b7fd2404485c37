#include "protocol/DemoEnds.h"

#include <string>
#include <vector>

#include "protocol/DemoMessages.h"
#include "protocol/ServerMessage.h"

namespace kv::protocol {
namespace {

std::int32_t Int32At(std::string_view bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
  return static_cast<std::int32_t>(value);
}

bool IsMessageLength(std::int32_t length) { return length >= 0 && length <= kMaxMessageLength; }

// Stops at the first snapshot or game state of a message; server commands
// before them are passed over.
class SnapshotVisitor : public MessageVisitor {
 public:
  bool ServerCommand(std::string_view) override { return true; }
  bool GameStateStart() override {
    game_state = true;
    return false;
  }
  bool ConfigString(int, std::string_view) override { return false; }
  bool Snapshot(std::int32_t time) override {
    server_time = time;
    return false;
  }

  std::optional<std::int32_t> server_time;
  bool game_state = false;
};

// What the header at an offset of the tail is.
enum class Header {
  kEnd,      // the file ends here, exactly or with an end marker
  kPartial,  // the file ends inside the header
  kCut,      // a header whose message the file cuts short
  kMessage,  // a whole message, followed by the next header
  kBad,      // a length the game refuses
};

Header HeaderAt(std::string_view tail, std::size_t at) {
  const std::size_t left = tail.size() - at;
  if (left == 0) return Header::kEnd;
  if (left < kMessageHeaderBytes) return Header::kPartial;
  const std::int32_t length = Int32At(tail, at + 4);
  if (length == -1 && left == kMessageHeaderBytes) return Header::kEnd;
  if (!IsMessageLength(length)) return Header::kBad;
  return static_cast<std::size_t>(length) > left - kMessageHeaderBytes ? Header::kCut : Header::kMessage;
}

std::size_t NextHeader(std::string_view tail, std::size_t at) {
  return at + kMessageHeaderBytes + static_cast<std::size_t>(Int32At(tail, at + 4));
}

// Whether the chain from the whole message at an offset reaches the end of
// the file, remembered per offset (0 not yet known, 1 yes, 2 no) so that no
// offset is followed twice. With `allow_cut`, a chain may also end in a
// message or header that the file cuts short.
class ChainSearch {
 public:
  ChainSearch(std::string_view tail, bool allow_cut) : tail_(tail), allow_cut_(allow_cut), known_(tail.size(), 0) {}

  bool ReachesEnd(std::size_t start) {
    if (known_[start] != 0) return known_[start] == 1;
    std::size_t at = start;
    std::size_t last = start;  // the last offset whose answer this walk finds
    bool reaches = false;
    for (;;) {
      last = at;
      const std::size_t next = NextHeader(tail_, at);
      const Header header = HeaderAt(tail_, next);
      if (header == Header::kEnd || header == Header::kPartial) {
        reaches = header == Header::kEnd || allow_cut_;
        break;
      }
      if (header == Header::kBad || Int32At(tail_, next) <= Int32At(tail_, at)) break;
      if (header == Header::kCut) {
        reaches = allow_cut_;
        break;
      }
      if (known_[next] != 0) {
        reaches = known_[next] == 1;
        break;
      }
      at = next;
    }
    // Every offset of the walk shares its answer.
    for (std::size_t on = start;; on = NextHeader(tail_, on)) {
      known_[on] = reaches ? 1 : 2;
      if (on == last) break;
    }
    return reaches;
  }

 private:
  std::string_view tail_;
  bool allow_cut_;
  std::vector<std::uint8_t> known_;
};

}  // namespace

HeadSnapshot FirstSnapshotInHead(std::string_view head, MessageCoding coding) {
  HeadSnapshot result;
  DemoMessages messages(head);
  std::string text;
  while (const std::optional<std::string_view> message = messages.Next()) {
    SnapshotVisitor visitor;
    if (WalkServerMessage(*message, visitor, text, coding) == WalkEnd::kBroken) return result;
    if (visitor.server_time) {
      result.server_time = visitor.server_time;
      return result;
    }
  }
  const std::string_view rest = head.substr(messages.Position());
  const std::optional<std::int32_t> length = MessageLengthAt(rest);
  result.needs_more = !length || (IsMessageLength(*length) && static_cast<std::size_t>(*length) > rest.size() - kMessageHeaderBytes);
  return result;
}

std::optional<std::size_t> FindMessageChain(std::string_view tail) {
  // A chain that ends with the file is looked for first: a header that the
  // file cuts short is easily mimicked by a few bytes of a message.
  for (const bool allow_cut : {false, true}) {
    ChainSearch search(tail, allow_cut);
    for (std::size_t at = 0; at < tail.size(); ++at) {
      if (HeaderAt(tail, at) == Header::kMessage && search.ReachesEnd(at)) return at;
    }
  }
  return std::nullopt;
}

std::optional<std::int32_t> LastSnapshotInTail(std::string_view tail, MessageCoding coding,
                                               std::size_t min_messages) {
  const std::optional<std::size_t> start = FindMessageChain(tail);
  if (!start) return std::nullopt;
  std::vector<std::size_t> messages;
  for (std::size_t at = *start; HeaderAt(tail, at) == Header::kMessage; at = NextHeader(tail, at)) {
    messages.push_back(at);
  }
  if (messages.size() < min_messages) return std::nullopt;
  std::string text;
  for (auto at = messages.rbegin(); at != messages.rend(); ++at) {
    const std::string_view body =
        tail.substr(*at + kMessageHeaderBytes, static_cast<std::size_t>(Int32At(tail, *at + 4)));
    SnapshotVisitor visitor;
    WalkServerMessage(body, visitor, text, coding);
    if (visitor.server_time) return visitor.server_time;
    if (visitor.game_state) return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace kv::protocol
