#pragma once

// Demo files of the later protocols for the benchmarks, made from the real
// demos of the analysis tests.

#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "protocol/DemoMessages.h"

namespace kv::bench {

inline std::string RealProtocolDemo() {
  std::ifstream in(std::string(KV_SOURCE_DIR) + "/tests/analysis/data/ffa_finished.dm_68", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The real demo's first message, then its other messages over and over until
// the file holds at least `size` bytes, then the end marker.
inline std::string LongProtocolDemo(std::size_t size) {
  const std::string real = RealProtocolDemo();
  protocol::DemoMessages messages(real);
  messages.Next();
  const std::size_t first_end = messages.Position();
  while (messages.Next()) {
  }
  const std::string_view rest = std::string_view(real).substr(first_end, messages.Position() - first_end);
  std::string demo = real.substr(0, first_end);
  demo.reserve(size + rest.size() + 8);
  while (demo.size() < size) demo.append(rest);
  demo.append(8, '\xFF');
  return demo;
}

}  // namespace kv::bench
