#pragma once

#include <string>
#include <string_view>

namespace kv::test {

// Writes demo byte streams: marker strings among filler runs that the scan
// passes over (their first byte opens no examined string). The scan tests and
// the sample installation's demos are written with it.
class DemoBuilder {
 public:
  // `count` short NUL-terminated runs of high bytes.
  DemoBuilder& Filler(int count = 3) {
    for (int i = 0; i < count; ++i) {
      bytes_.append(static_cast<std::size_t>(i % 5 + 1), static_cast<char>(0x80 + i % 64));
      bytes_.push_back('\0');
    }
    return *this;
  }
  // One string and its terminating NUL.
  DemoBuilder& String(std::string_view text) {
    bytes_.append(text);
    bytes_.push_back('\0');
    return *this;
  }
  // Bytes as they are, without a NUL.
  DemoBuilder& Raw(std::string_view bytes) {
    bytes_.append(bytes);
    return *this;
  }
  DemoBuilder& Intermission() { return String("cs 14 \"1\"\n"); }
  DemoBuilder& SystemInfo(std::string_view info) { return String("\x03\x01").String(info); }
  DemoBuilder& Music(std::string_view path) { return String("\x03\x02").String(path); }
  DemoBuilder& Message(std::string_view long_name) { return String("\x03\x03").String(long_name); }
  // A player's configstring in a game state: the configstring command, its
  // index (544 + client) low byte first, then "n\\" and the text. Players
  // without a client number take the next one after the last given.
  DemoBuilder& Player(std::string_view text) { return Player(text, next_client_); }
  DemoBuilder& Player(std::string_view text, int client) {
    next_client_ = client + 1;
    const int index = 544 + client;
    return String(std::string{'\x03', static_cast<char>(index & 0xFF), static_cast<char>(index >> 8), 'n', '\\'} +=
                  text);
  }
  // A server command that sets client `client`'s configstring.
  DemoBuilder& PlayerCommand(int client, std::string_view text) {
    return String("cs " + std::to_string(544 + client) + " \"" + std::string(text) + "\"\n");
  }
  DemoBuilder& Scores(std::string_view fields) { return String(std::string("scores ") += fields); }

  const std::string& Bytes() const { return bytes_; }

 private:
  std::string bytes_;
  int next_client_ = 0;
};

}  // namespace kv::test
