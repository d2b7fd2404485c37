#pragma once

// The map name of a later protocol's demo, read from as few of its first bytes
// as will do: the first message's game state opens with the server info.

#include <optional>
#include <string>
#include <string_view>

#include "protocol/MessageBits.h"

namespace kv::protocol {

// The value of "mapname" in the server info of the demo's first message, with
// ASCII capitals lowered; "-1" when the first message holds no server info
// with that key or cannot be read. `head` is the start of the file; no value
// when it ends before the server info does while the first message goes on
// past it (the caller then reads the whole first message and asks again).
// `coding` is how the demo's protocol carries its messages' bits.
std::optional<std::string> MapNameInHead(std::string_view head, MessageCoding coding = MessageCoding::kHuffman);

// The value of `key` in a backslash-separated info text (keys compared
// without regard to ASCII letter case, as the game does); no value when the
// key is not there.
std::optional<std::string_view> InfoKeyValue(std::string_view info, std::string_view key);

}  // namespace kv::protocol
