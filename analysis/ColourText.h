#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kv {

struct Rgb {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;

  bool operator==(const Rgb&) const = default;
};

struct TextRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

// Where colour-coded text is drawn: the caller has chosen the font and painted
// the background.
class TextSurface {
 public:
  virtual ~TextSurface() = default;
  // Width in pixels of `text` drawn as one string in the current font.
  virtual int TextWidth(std::string_view text) = 0;
  // Draws `text` with its top-left corner at (x, y) in `colour`.
  virtual void DrawText(int x, int y, std::string_view text, Rgb colour) = 0;
};

// The colour a caret code character stands for ("1" red ... "7" and any other
// character white).
Rgb CaretCodeColour(char code);

// Draws a display text with the game's caret colour codes: "^" and a code
// character set the colour of the characters after them and are not drawn.
// A final code is dropped; a text without codes is drawn whole in white.
// Characters (several bytes each for a multibyte character of the user's
// locale) are placed from rect.left + margin at rect.top, each right after
// the one before (the widths of the drawn characters added up); drawing stops
// at the rectangle's right edge, past which nothing would show.
void DrawColourCodedText(TextSurface& surface, const TextRect& rect, std::string_view text,
                         int margin);

}  // namespace kv
