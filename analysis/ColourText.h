#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "analysis/DemoInfo.h"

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

// Which texts the game that recorded a demo takes for colour codes. Every
// engine starts a code with "^"; they differ in what may follow it.
enum class ColourCodes {
  // id's engines, from the first releases to 1.32 (".dm3" up to protocol 68):
  // "^" and any one character but "^".
  kQuake3,
  // ioquake3 and the games built on it (protocol 71): "^" and one letter or
  // digit; "^" before anything else is drawn.
  kIoquake3,
  // OSP on id's engines: as kQuake3, and "^x" or "^X" with six hexadecimal
  // digits is one code, of that red, green and blue.
  kOsp,
};

// The rule of the demo's engine (its protocol) and mod (the server info's
// "gamename").
ColourCodes ColourCodesOf(const DemoInfo& info);
// The same rule, of the first "gamename" value of the server info ("-1" when
// it has none) and the protocol.
ColourCodes ColourCodesOf(std::string_view game_name, int protocol);

struct ColourCode {
  std::size_t length;  // the bytes the code takes
  Rgb colour;
};

// The colour code that starts at text[at], if one does.
std::optional<ColourCode> ColourCodeAt(std::string_view text, std::size_t at, ColourCodes rule);

// The text without its colour codes, as the game compares and prints names.
std::string StripColourCodes(std::string_view text, ColourCodes rule);

// The colour a caret code character stands for ("1" red ... "7" and any other
// character white).
Rgb CaretCodeColour(char code);

// Draws a display text with the game's colour codes (see ColourCodeAt): a code
// sets the colour of the characters after it and is not drawn; codes that
// follow each other each take effect. A final code is dropped; a text without
// codes is drawn whole in white. Characters (several bytes each for a
// multibyte character of the user's locale) are placed from rect.left + margin
// at rect.top, each right after the one before (the widths of the drawn
// characters added up); drawing stops at the rectangle's right edge, past
// which nothing would show.
void DrawColourCodedText(TextSurface& surface, const TextRect& rect, std::string_view text, int margin,
                         ColourCodes rule = ColourCodes::kQuake3);

}  // namespace kv
