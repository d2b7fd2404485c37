#pragma once

// Running one extraction in a test, and member contents of chosen sizes.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "archive/Unzip.h"

namespace kv::test {

struct Extracted {
  int result = 0;
  std::int32_t written = 0;
  std::string bytes;  // the first `written` bytes of the destination
};

inline Extracted Extract(const std::string& archive, std::int32_t header_offset, std::int32_t capacity,
                         std::uint16_t abort_key = 0, ProgressReceiver* progress = nullptr) {
  std::string destination(static_cast<std::size_t>(std::max(capacity, 0)), '\0');
  Extracted out;
  out.written = capacity;
  out.result = UnzipToMemory(archive, reinterpret_cast<std::uint8_t*>(destination.data()), out.written,
                             abort_key, progress, header_offset);
  out.bytes = destination.substr(0, static_cast<std::size_t>(std::max(out.written, 0)));
  return out;
}

// Compares without printing megabytes of member data.
#define KV_EXPECT_SAME_BYTES(expected, actual)                                            \
  do {                                                                                    \
    EXPECT_EQ((expected).size(), (actual).size());                                        \
    EXPECT_TRUE((expected) == (actual)) << "contents differ";                             \
  } while (false)

// Text-like bytes that deflate about three to one.
inline std::string TextOf(std::size_t size, unsigned seed = 1) {
  static const char* const kWords[] = {"rocket ", "rail ", "q3dm17 ", "frag ", "plasma ", "bfg ",
                                       "quad\n",  "armor ", "the ",   "longest ", "yard "};
  std::mt19937 random(seed);
  std::string text;
  while (text.size() < size) {
    text += kWords[random() % std::size(kWords)];
    if (random() % 7 == 0) text += std::to_string(random() % 1000);
  }
  text.resize(size);
  return text;
}

// Bytes that do not compress.
inline std::string NoiseOf(std::size_t size, unsigned seed = 2) {
  std::mt19937 random(seed);
  std::string noise(size, '\0');
  for (char& c : noise) c = static_cast<char>(random());
  return noise;
}

// Clears the extraction hooks around each test that installs fakes.
class UnzipHooksTest : public ::testing::Test {
 protected:
  void SetUp() override { SetUnzipHooks({}); }
  void TearDown() override { SetUnzipHooks({}); }
};

}  // namespace kv::test
