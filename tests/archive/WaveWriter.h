#pragma once

// RIFF WAVE files for the sound tests: 16-bit mono PCM of a chosen length.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "archive/MemberImage.h"
#include "tools/WaveFile.h"

namespace kv::test {

inline std::string MakeWave(int milliseconds, int rate = 22050) {
  std::vector<std::int16_t> samples(static_cast<std::size_t>(rate) * milliseconds / 1000);
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<std::int16_t>(8000 * std::sin(static_cast<double>(i) * 0.05));
  return PcmWave(samples, rate);
}

inline MemberImage ImageOf(const std::string& bytes) {
  MemberImage image = MemberImage::Allocate(bytes.size());
  image.size = bytes.size();
  std::memcpy(image.bytes.get(), bytes.data(), bytes.size());
  return image;
}

}  // namespace kv::test
