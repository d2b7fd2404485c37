#pragma once

// RIFF WAVE files of 16-bit mono PCM, as the game's sounds are stored: the
// sample installation's sounds and the sound tests both write them.

#include <cstdint>
#include <string>
#include <vector>

namespace kv {

inline std::string PcmWave(const std::vector<std::int16_t>& samples, int rate) {
  std::string out;
  const auto put32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>(v >> (8 * i));
  };
  const auto put16 = [&](std::uint16_t v) {
    out += static_cast<char>(v);
    out += static_cast<char>(v >> 8);
  };
  const auto data_size = static_cast<std::uint32_t>(samples.size() * 2);
  out += "RIFF";
  put32(36 + data_size);
  out += "WAVEfmt ";
  put32(16);
  put16(1);  // PCM
  put16(1);  // mono
  put32(static_cast<std::uint32_t>(rate));
  put32(static_cast<std::uint32_t>(rate) * 2);  // bytes per second
  put16(2);                                     // bytes per sample
  put16(16);                                    // bits per sample
  out += "data";
  put32(data_size);
  for (const std::int16_t sample : samples) put16(static_cast<std::uint16_t>(sample));
  return out;
}

}  // namespace kv
