/*
 * Checks how colour codes in a text are drawn, stripped and chosen by game. The drawing tests run
 * DrawColourCodedText on a surface that records its calls instead of painting, then compare
 * position, text and colour of each call. Widths are made up, ten pixels a character, so expected
 * positions can be worked out by hand. Stripping and drawing are held to the same expected texts,
 * and a last group maps a demo's protocol and server info to its rule.
 */
#include "analysis/ColourText.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace kv {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kGreen{0, 128, 0};

struct DrawCall {
  int x;
  int y;
  std::string text;
  Rgb colour;

  bool operator==(const DrawCall&) const = default;
  // Lets a failed expectation print the call in readable form; the casts make the colour channels
  // print as numbers, not as characters.
  friend std::ostream& operator<<(std::ostream& out, const DrawCall& call) {
    return out << "(" << call.x << "," << call.y << " \"" << call.text << "\" "
               << int(call.colour.red) << "/" << int(call.colour.green) << "/"
               << int(call.colour.blue) << ")";
  }
};

// Records every draw and counts the characters measured; a string measures
// ten pixels per character, plus one when it holds a "W".
class RecordingSurface : public TextSurface {
 public:
  int TextWidth(std::string_view text) override {
    measured += text.size();
    return static_cast<int>(text.size()) * 10 + (text.find('W') != text.npos ? 1 : 0);
  }
  // Adds up over all calls, so measuring the same character twice shows in the total.
  std::size_t measured = 0;
  void DrawText(int x, int y, std::string_view text, Rgb colour) override {
    // The view may not outlive the call, so the text is copied.
    calls.push_back({x, y, std::string(text), colour});
  }
  std::vector<DrawCall> calls;
};

// With the margin of 2 that Draw passes, the first character lands at x 102; the right edge at
// 1000 is far beyond the short texts used here.
const TextRect kRow{100, 20, 1000, 36};

std::vector<DrawCall> Draw(std::string_view text, const TextRect& rect = kRow,
                           ColourCodes rule = ColourCodes::kQuake3) {
  RecordingSurface surface;
  DrawColourCodedText(surface, rect, text, 2, rule);
  return surface.calls;
}

// The drawn characters and their colours, as one text per colour run.
std::string DrawnText(std::string_view text, ColourCodes rule) {
  std::string drawn;
  for (const DrawCall& call : Draw(text, kRow, rule)) drawn += call.text;
  return drawn;
}

TEST(DrawColourCodedText, CodesSetTheColourAndTakeNoWidth) {
  EXPECT_THAT(Draw("^1ab^7cd"),
              ElementsAre(DrawCall{102, 20, "a", kRed}, DrawCall{112, 20, "b", kRed},
                          DrawCall{122, 20, "c", kWhite}, DrawCall{132, 20, "d", kWhite}));
  // Text before the first code is white, and digits without a caret in front are ordinary
  // characters.
  EXPECT_THAT(Draw("xy ^1(12)"),
              ElementsAre(DrawCall{102, 20, "x", kWhite}, DrawCall{112, 20, "y", kWhite},
                          DrawCall{122, 20, " ", kWhite}, DrawCall{132, 20, "(", kRed},
                          DrawCall{142, 20, "1", kRed}, DrawCall{152, 20, "2", kRed},
                          DrawCall{162, 20, ")", kRed}));
}

TEST(DrawColourCodedText, EachCharacterFollowsTheWidthOfTheOnesBefore) {
  // The "W" measures 11 pixels, so the "a" starts at 102 + 11 = 113; a fixed step of ten would put
  // it at 112.
  EXPECT_THAT(Draw("^2Wa"),
              ElementsAre(DrawCall{102, 20, "W", kGreen}, DrawCall{113, 20, "a", kGreen}));
}

// Names come from any demo: each character is measured once, not the whole
// drawn text again for every character.
TEST(DrawColourCodedText, MeasuresEachCharacterOnce) {
  for (const std::size_t length : {10u, 1000u, 20000u}) {
    // Grows by whole groups of four characters, two of them drawn: a length of 10 gives 12
    // characters and 6 to measure. Measuring the drawn text again for each character would add up
    // to 1 + 2 + ... + 6 = 21 instead.
    std::string name;
    while (name.size() < length) name += "^3ab";
    RecordingSurface surface;
    // The huge right edge keeps the longest name from being cut off, which would lower the count.
    DrawColourCodedText(surface, TextRect{0, 0, 1 << 30, 16}, name, 2);
    EXPECT_EQ(surface.measured, name.size() / 2) << length;
  }
}

TEST(DrawColourCodedText, TextWithoutCodesIsDrawnWholeInWhite) {
  // A code at the very end goes first, so this text has no caret left and takes a single call. By
  // the same path a lone "^1" draws one empty text, not nothing.
  EXPECT_THAT(Draw("xy^7"), ElementsAre(DrawCall{102, 20, "xy", kWhite}));
  EXPECT_THAT(Draw("plain"), ElementsAre(DrawCall{102, 20, "plain", kWhite}));
  EXPECT_THAT(Draw("x"), ElementsAre(DrawCall{102, 20, "x", kWhite}));
  EXPECT_THAT(Draw(""), ElementsAre(DrawCall{102, 20, "", kWhite}));
  EXPECT_THAT(Draw("^1"), ElementsAre(DrawCall{102, 20, "", kWhite}));
}

TEST(DrawColourCodedText, CaretsWithoutRoomForACodeAreDrawn) {
  // The caret that stays sends the text down the character by character path, though all of it is
  // white.
  EXPECT_THAT(Draw("ab^"), ElementsAre(DrawCall{102, 20, "a", kWhite},
                                       DrawCall{112, 20, "b", kWhite},
                                       DrawCall{122, 20, "^", kWhite}));
  // "a^^1": the final code goes, leaving a caret as the last character.
  EXPECT_THAT(Draw("a^^1"),
              ElementsAre(DrawCall{102, 20, "a", kWhite}, DrawCall{112, 20, "^", kWhite}));
}

TEST(DrawColourCodedText, EveryCodeTakesEffectAsInTheGame) {
  // Codes that follow each other each take effect: nothing of them is drawn.
  EXPECT_THAT(Draw("^1^2x"), ElementsAre(DrawCall{102, 20, "x", kGreen}));
  // The second code replaces the first before anything is drawn, so the "-" is white, and it
  // stands at 122 because neither code takes room.
  EXPECT_THAT(Draw("nb^1^7-d"), ElementsAre(DrawCall{102, 20, "n", kWhite}, DrawCall{112, 20, "b", kWhite},
                                            DrawCall{122, 20, "-", kWhite}, DrawCall{132, 20, "d", kWhite}));
  // OSP's code of six hexadecimal digits draws in that colour.
  EXPECT_THAT(Draw("^xFF8000ab", kRow, ColourCodes::kOsp),
              ElementsAre(DrawCall{102, 20, "a", Rgb{255, 128, 0}}, DrawCall{112, 20, "b", Rgb{255, 128, 0}}));
}

// What each engine takes for a code, seen in what it leaves of real names.
TEST(ColourCodes, WhatEachGameTakesForACode) {
  // The same bytes can give different texts by rule: OSP takes "^x" and six hexadecimal digits as
  // one code, while Quake 3 takes just "^x" and shows "fff000". When a digit is missing or is not
  // hexadecimal, as in "^xfff00g", OSP also falls back to the two character code.
  const struct {
    const char* text;
    ColourCodes rule;
    const char* shown;
  } cases[] = {
      {"fatal^41^7ty", ColourCodes::kQuake3, "fatal1ty"},
      {"nb^1^7-dethstalker", ColourCodes::kQuake3, "nb-dethstalker"},
      // "^^" is no code: the caret is drawn and the next one starts a code.
      {"^^4ReVeNaNt", ColourCodes::kQuake3, "^ReVeNaNt"},
      {"a^!b^.c", ColourCodes::kQuake3, "abc"},
      {"a^!b^.c", ColourCodes::kIoquake3, "a^!b^.c"},
      {"^xfff000^7ic-^4TOXIC", ColourCodes::kOsp, "ic-TOXIC"},
      {"^XFFFFFF^9iTG", ColourCodes::kOsp, "iTG"},
      {"^xfff000^7ic-^4TOXIC", ColourCodes::kQuake3, "fff000ic-TOXIC"},
      {"^xfff00g", ColourCodes::kOsp, "fff00g"},
      {"^xfff0", ColourCodes::kOsp, "fff0"},
      {"end^", ColourCodes::kQuake3, "end^"},
  };
  for (const auto& c : cases) {
    // Stripping and drawing must agree on what is a code, or a name would read differently in the
    // two places.
    EXPECT_EQ(StripColourCodes(c.text, c.rule), c.shown) << c.text;
    EXPECT_EQ(DrawnText(c.text, c.rule), c.shown) << c.text;
  }
}

TEST(ColourCodes, TheDemosGameDecides) {
  // In the last row "osp" belongs to com_gamename and the gamename is "cpma". A plain search for
  // "gamename\osp" would match inside the longer key, so the key has to be compared whole.
  const struct {
    int protocol;
    const char* server_info;
    ColourCodes rule;
  } cases[] = {
      {0, "\\", ColourCodes::kQuake3},
      {68, "\\gamename\\baseq3\\", ColourCodes::kQuake3},
      {71, "\\gamename\\baseoa\\", ColourCodes::kIoquake3},
      {68, "\\gamename\\osp\\", ColourCodes::kOsp},
      {0, "\\gamename\\osp\\", ColourCodes::kOsp},
      {68, "\\com_gamename\\osp\\gamename\\cpma\\", ColourCodes::kQuake3},
  };
  for (const auto& c : cases) {
    DemoInfo info;
    info.protocol = c.protocol;
    info.server_info = c.server_info;
    EXPECT_EQ(ColourCodesOf(info), c.rule) << c.protocol << " " << c.server_info;
  }
}

// Codes outside 0 to 7, here "8" and "a", are still taken out of the text but give white.
TEST(DrawColourCodedText, CodeTable) {
  const struct {
    char code;
    Rgb colour;
  } cases[] = {{'0', {0, 0, 0}},     {'1', {255, 0, 0}},     {'2', {0, 128, 0}},
               {'3', {255, 255, 0}}, {'4', {0, 0, 255}},     {'5', {0, 255, 255}},
               {'6', {128, 0, 128}}, {'7', {255, 255, 255}}, {'8', {255, 255, 255}},
               {'a', {255, 255, 255}}};
  for (const auto& c : cases) {
    const std::vector<DrawCall> calls = Draw(std::string("^") + c.code + "xy");
    // Stops the test before calls[0] is read from an empty list. Two calls are expected even for
    // white, since a text with a code in front is drawn character by character.
    ASSERT_EQ(calls.size(), 2u) << c.code;
    EXPECT_EQ(calls[0].colour, c.colour) << c.code;
  }
}

TEST(DrawColourCodedText, StopsAtTheRightEdge) {
  // A character is drawn when it starts before the right edge, even if it ends past it: "c" covers
  // 22 to 32 with the edge at 25, while "d" would start at 32.
  const TextRect narrow{0, 0, 25, 16};
  EXPECT_THAT(Draw("^1abcdef", narrow),
              ElementsAre(DrawCall{2, 0, "a", kRed}, DrawCall{12, 0, "b", kRed},
                          DrawCall{22, 0, "c", kRed}));
  // With no width at all, the margin already puts the first character at 2, past the edge at 0, so
  // there is no call.
  EXPECT_THAT(Draw("^1abc", TextRect{0, 0, 0, 16}), IsEmpty());
}

}  // namespace
}  // namespace kv
