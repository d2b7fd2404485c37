#pragma once

// RIFF WAVE files for the sound tests: 16-bit mono PCM of a chosen length.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "archive/MemberImage.h"

namespace kv::test {

inline std::string MakeWave(int milliseconds, int rate = 22050) {
  const std::uint32_t samples = static_cast<std::uint32_t>(rate) * milliseconds / 1000;
  const std::uint32_t data_size = samples * 2;
  std::string out;
  const auto put32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) out += static_cast<char>(v >> (8 * i)); };
  const auto put16 = [&](std::uint16_t v) { out += static_cast<char>(v); out += static_cast<char>(v >> 8); };
  out += "RIFF";
  put32(36 + data_size);
  out += "WAVEfmt ";
  put32(16);
  put16(1);  // PCM
  put16(1);  // mono
  put32(static_cast<std::uint32_t>(rate));
  put32(static_cast<std::uint32_t>(rate) * 2);
  put16(2);
  put16(16);
  out += "data";
  put32(data_size);
  for (std::uint32_t i = 0; i < samples; ++i)
    put16(static_cast<std::uint16_t>(static_cast<std::int16_t>(8000 * std::sin(i * 0.05))));
  return out;
}

inline MemberImage ImageOf(const std::string& bytes) {
  MemberImage image = MemberImage::Allocate(bytes.size());
  image.size = bytes.size();
  std::memcpy(image.bytes.get(), bytes.data(), bytes.size());
  return image;
}

}  // namespace kv::test
