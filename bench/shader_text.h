#pragma once

// Text shaped like the game's shader scripts, with numbers: it compresses
// about as well as the real scripts do. The same seed gives the same text.

#include <cstddef>
#include <iterator>
#include <random>
#include <string>

namespace kv::bench {

inline std::string ShaderLikeText(std::size_t size) {
  static const char* const kWords[] = {"textures/gothic_trim/", "{\n", "\tmap ", "$lightmap\n", "\tblendFunc ",
                                       "GL_DST_COLOR GL_ZERO\n", "\trgbGen identity\n", "}\n", "\ttcMod scroll ",
                                       "surfaceparm nomarks\n", "q3map_surfacelight ", "\tdepthWrite\n"};
  std::mt19937 random(7);
  std::string text;
  while (text.size() < size) {
    text += kWords[random() % std::size(kWords)];
    if (random() % 3 == 0) text += std::to_string(random() % 10000) + ' ';
  }
  text.resize(size);
  return text;
}

}  // namespace kv::bench
