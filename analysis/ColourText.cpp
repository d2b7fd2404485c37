#include "analysis/ColourText.h"

#include <cwchar>

namespace kv {
namespace {

constexpr Rgb kWhite{255, 255, 255};

// The bytes of the character at `at` in the user's locale encoding: more than
// one for a multibyte character of a UTF-8 locale, which is drawn whole.
std::size_t CharacterBytes(std::string_view text, std::size_t at) {
  std::mbstate_t state{};
  const std::size_t length = std::mbrlen(text.data() + at, text.size() - at, &state);
  return length == 0 || length > text.size() - at ? 1 : length;
}

}  // namespace

Rgb CaretCodeColour(char code) {
  switch (code) {
    case '0': return {0, 0, 0};
    case '1': return {255, 0, 0};
    case '2': return {0, 128, 0};
    case '3': return {255, 255, 0};
    case '4': return {0, 0, 255};
    case '5': return {0, 255, 255};
    case '6': return {128, 0, 128};
    default: return kWhite;
  }
}

void DrawColourCodedText(TextSurface& surface, const TextRect& rect, std::string_view text,
                         int margin) {
  const int x0 = rect.left + margin;
  if (text.size() >= 2 && text[text.size() - 2] == '^') text.remove_suffix(2);
  if (text.find('^') == std::string_view::npos) {
    surface.DrawText(x0, rect.top, text, kWhite);
    return;
  }

  // Each drawn character is measured once and its width added, so a long name
  // costs time in proportion to its length.
  Rgb colour = kWhite;
  int x = x0;
  std::size_t j = 0;
  while (j < text.size()) {
    // A code needs its code character and at least one character after it;
    // the character after a code is drawn even when it is another caret.
    if (text[j] == '^' && text.size() > j + 2) {
      colour = CaretCodeColour(text[j + 1]);
      j += 2;
    }
    if (x >= rect.right) return;
    const std::string_view character = text.substr(j, CharacterBytes(text, j));
    surface.DrawText(x, rect.top, character, colour);
    x += surface.TextWidth(character);
    j += character.size();
  }
}

}  // namespace kv
