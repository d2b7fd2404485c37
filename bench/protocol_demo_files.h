#pragma once

// Demo files of the later protocols for the benchmarks, made from the real
// demos of the analysis tests.

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "protocol/DemoMessages.h"
#include "protocol/ServerMessage.h"
#include "tests/analysis/ProtocolDemoWriter.h"

namespace kv::bench {

inline std::string RealProtocolDemo() {
  std::ifstream in(std::string(KV_SOURCE_DIR) + "/tests/analysis/data/ffa_finished.dm_68", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The first message of `real`, then its other messages over and over until
// the file holds at least `size` bytes, then the end marker. The messages are
// numbered in rising order, as the game numbers the messages it records.
inline std::string Repeated(const std::string& real, std::size_t size) {
  protocol::DemoMessages messages(real);
  messages.Next();
  const std::size_t first_end = messages.Position();
  std::string demo = real.substr(0, first_end);
  demo.reserve(size + real.size() + 8);
  std::uint32_t sequence = 1;
  while (demo.size() < size) {
    protocol::DemoMessages rest(std::string_view(real).substr(first_end));
    for (std::size_t at = rest.Position(); demo.size() < size && rest.Next(); at = rest.Position()) {
      ++sequence;
      for (int i = 0; i < 4; ++i) demo.push_back(static_cast<char>(sequence >> (8 * i) & 0xFF));
      demo.append(real, first_end + at + 4, rest.Position() - at - 4);
    }
  }
  demo.append(8, '\xFF');
  return demo;
}

// The real demo's messages over and over.
inline std::string LongProtocolDemo(std::size_t size) { return Repeated(RealProtocolDemo(), size); }

// The real demo's messages as protocol 48 sends them, plain, over and over:
// each message's server commands, configstrings and snapshot time as they
// stand, the rest of a snapshot taken as twice its coded bytes (plain
// messages take about twice the bytes of coded ones).
inline std::string LongPlainProtocolDemo(std::size_t size) {
  class Rewriter : public protocol::MessageVisitor {
   public:
    Rewriter() : out(protocol::MessageCoding::kPlainBytes) { out.Long(0); }
    bool ServerCommand(std::string_view text) override {
      out.Byte(test::kSvcServerCommand).Long(++sequence).String(text);
      return true;
    }
    bool GameStateStart() override {
      out.Byte(test::kSvcGameState).Long(sequence);
      in_game_state = true;
      return true;
    }
    bool ConfigString(int index, std::string_view text) override {
      out.Byte(test::kSvcConfigString).Short(index).String(text);
      return true;
    }
    bool Snapshot(std::int32_t server_time) override {
      out.Byte(test::kSvcSnapshot).Long(server_time);
      snapshot = true;
      return true;
    }
    test::MessageWriter out;
    std::int32_t sequence = 0;
    bool in_game_state = false;
    bool snapshot = false;
  };
  const std::string real = RealProtocolDemo();
  test::ProtocolDemoWriter plain;
  protocol::DemoMessages messages(real);
  std::string text;
  while (const auto message = messages.Next()) {
    Rewriter rewriter;
    protocol::WalkServerMessage(*message, rewriter, text);
    if (rewriter.in_game_state) rewriter.out.Byte(test::kSvcEnd).Long(0).Long(0);
    if (rewriter.snapshot) {
      for (std::size_t i = 0; i < 2 * message->size(); ++i) rewriter.out.Byte(static_cast<unsigned char>((*message)[i / 2]));
    } else {
      rewriter.out.Byte(test::kSvcEnd);
    }
    plain.Frame(rewriter.out.Bytes());
  }
  return Repeated(plain.Bytes(), size);
}

}  // namespace kv::bench
