/*
 * Finds a demo's map name from the first bytes of its file. MapNameInHead walks as much of the
 * first message as it was given, with a visitor that keeps the server info text, and InfoKeyValue
 * then picks the map out of that text. No value asks for more bytes, while "-1" is a final answer.
 */
#include "protocol/FirstMessage.h"

#include <algorithm>

#include "protocol/DemoMessages.h"
#include "protocol/DemoProtocol.h"
#include "protocol/ServerMessage.h"

namespace kv::protocol {
namespace {

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

// Stops at the server info, or at the first sign that the message has none.
class ServerInfoVisitor : public MessageVisitor {
 public:
  bool ServerCommand(std::string_view) override { return true; }
  bool GameStateStart() override { return true; }
  bool ConfigString(int index, std::string_view text) override {
    if (index == kServerInfoIndex) server_info = std::string(text);
    // The first configstring settles the matter: one with another index leaves server_info unset.
    return false;
  }
  bool Snapshot(std::int32_t) override { return false; }

  std::optional<std::string> server_info;
};

}  // namespace

std::optional<std::string_view> InfoKeyValue(std::string_view info, std::string_view key) {
  // In "\mapname\ctf1" the key starts at 1, key_end is 8 and value_end 13, so the value is the
  // four characters from 9.
  std::size_t at = info.starts_with('\\') ? 1 : 0;
  while (at <= info.size()) {
    const std::size_t key_end = info.find('\\', at);
    if (key_end == std::string_view::npos) return std::nullopt;
    // The last value has no backslash after it and runs to the end of the text; at then passes
    // info.size() and the loop ends.
    const std::size_t value_end = std::min(info.find('\\', key_end + 1), info.size());
    if (SameIgnoringCase(info.substr(at, key_end - at), key)) {
      return info.substr(key_end + 1, value_end - key_end - 1);
    }
    at = value_end + 1;
  }
  return std::nullopt;
}

std::optional<std::string> MapNameInHead(std::string_view head, MessageCoding coding) {
  const std::optional<std::int32_t> length = MessageLengthAt(head);
  if (!length || *length < 0 || *length > kMaxMessageLength) return "-1";
  const std::string_view available = head.substr(kMessageHeaderBytes);
  const bool cut = available.size() < static_cast<std::size_t>(*length);
  ServerInfoVisitor visitor;
  std::string text;
  const WalkEnd end = WalkServerMessage(available.substr(0, static_cast<std::size_t>(*length)), visitor, text, coding);
  if (visitor.server_info) {
    const std::optional<std::string_view> map = InfoKeyValue(*visitor.server_info, "mapname");
    if (!map) return "-1";
    std::string lowered(*map);
    std::transform(lowered.begin(), lowered.end(), lowered.begin(), Lower);
    return lowered;
  }
  // More bytes can only help when the head cut the message short; a walk that breaks in a whole
  // message is final.
  if (end == WalkEnd::kBroken && cut) return std::nullopt;
  return "-1";
}

}  // namespace kv::protocol
