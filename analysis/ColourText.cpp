/*
 * Recognises caret colour codes in text, then strips them or draws the text in their colours.
 * ColourCodesOf picks the rule from the game name and protocol, and ColourCodeAt applies that rule
 * at one position. StripColourCodes and DrawColourCodedText both step through the text with it,
 * jumping a code's whole length when one is found. Nothing is kept between calls.
 */
#include "analysis/ColourText.h"

#include <cwchar>

#include "analysis/InfoText.h"

namespace kv {
namespace {

constexpr Rgb kWhite{255, 255, 255};
constexpr char kEscape = '^';
constexpr std::size_t kHexCodeLength = 8;  // "^x" and six digits
constexpr int kIoquake3Protocol = 71;

bool IsAlphanumeric(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// OSP's "^x" + "RRGGBB".
std::optional<Rgb> HexColour(std::string_view text, std::size_t at) {
  // Needs at below text.size(), or the unsigned subtraction wraps; the length test comes first
  // because it also guards the reads after it.
  if (text.size() - at < kHexCodeLength || (text[at + 1] != 'x' && text[at + 1] != 'X')) return std::nullopt;
  std::uint8_t parts[3];
  for (std::size_t part = 0; part < 3; ++part) {
    const int high = HexDigit(text[at + 2 + 2 * part]);
    const int low = HexDigit(text[at + 3 + 2 * part]);
    if (high < 0 || low < 0) return std::nullopt;
    // "^xFF8000" gives 255, 128, 0: the middle pair "80" is 8 * 16 + 0.
    parts[part] = static_cast<std::uint8_t>(high * 16 + low);
  }
  return Rgb{parts[0], parts[1], parts[2]};
}

// The bytes of the character at `at` in the user's locale encoding: more than
// one for a multibyte character of a UTF-8 locale, which is drawn whole.
std::size_t CharacterBytes(std::string_view text, std::size_t at) {
  std::mbstate_t state{};
  const std::size_t length = std::mbrlen(text.data() + at, text.size() - at, &state);
  // mbrlen gives 0 for a NUL and huge values for an invalid or incomplete sequence; counting one
  // byte then keeps the caller's loop moving.
  return length == 0 || length > text.size() - at ? 1 : length;
}

}  // namespace

ColourCodes ColourCodesOf(const DemoInfo& info) {
  return ColourCodesOf(InfoValue(info.server_info, "\\gamename"), info.protocol);
}

ColourCodes ColourCodesOf(std::string_view game_name, int protocol) {
  // Tested before the protocol, so a game name containing "osp" wins even with protocol 71.
  if (game_name.find("osp") != std::string_view::npos) return ColourCodes::kOsp;
  if (protocol == kIoquake3Protocol) return ColourCodes::kIoquake3;
  return ColourCodes::kQuake3;
}

std::optional<ColourCode> ColourCodeAt(std::string_view text, std::size_t at, ColourCodes rule) {
  if (at + 1 >= text.size() || text[at] != kEscape) return std::nullopt;
  const char code = text[at + 1];
  if (rule == ColourCodes::kOsp) {
    // With bad or too few digits the two-byte rule below still applies: "^xyz" holds the code
    // "^x", white.
    if (const std::optional<Rgb> colour = HexColour(text, at)) return ColourCode{kHexCodeLength, *colour};
  }
  // In "^^1" the first caret is no code but the "^1" after it is, so one caret stays in the text.
  const bool is_code = rule == ColourCodes::kIoquake3 ? IsAlphanumeric(code) : code != kEscape && code != '\0';
  if (!is_code) return std::nullopt;
  return ColourCode{2, CaretCodeColour(code)};
}

std::string StripColourCodes(std::string_view text, ColourCodes rule) {
  std::string stripped;
  for (std::size_t i = 0; i < text.size();) {
    if (const std::optional<ColourCode> code = ColourCodeAt(text, i, rule)) {
      i += code->length;
    } else {
      stripped += text[i++];
    }
  }
  return stripped;
}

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

void DrawColourCodedText(TextSurface& surface, const TextRect& rect, std::string_view text, int margin,
                         ColourCodes rule) {
  const int x0 = rect.left + margin;
  // A final code colours nothing; without it, a text that holds no caret is
  // drawn in one piece.
  for (std::size_t i = 0; i < text.size();) {
    const std::optional<ColourCode> code = ColourCodeAt(text, i, rule);
    if (code && i + code->length == text.size()) {
      text = text.substr(0, i);
      break;
    }
    i += code ? code->length : 1;
  }
  if (text.find(kEscape) == std::string_view::npos) {
    surface.DrawText(x0, rect.top, text, kWhite);
    return;
  }

  // Each drawn character is measured once and its width added, so a long name
  // costs time in proportion to its length.
  Rgb colour = kWhite;
  int x = x0;
  for (std::size_t j = 0; j < text.size();) {
    if (const std::optional<ColourCode> code = ColourCodeAt(text, j, rule)) {
      colour = code->colour;
      j += code->length;
      continue;
    }
    // Tests where the character starts, so one that begins inside the rectangle may reach past its
    // right edge.
    if (x >= rect.right) return;
    const std::string_view character = text.substr(j, CharacterBytes(text, j));
    surface.DrawText(x, rect.top, character, colour);
    x += surface.TextWidth(character);
    j += character.size();
  }
}

}  // namespace kv
