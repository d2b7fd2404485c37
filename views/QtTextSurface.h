#pragma once

// The Qt drawing surface of colour-coded names: measures and draws 8-bit
// text with a painter in the painter's current font.

#include <QPainter>
#include <array>

#include "analysis/ColourText.h"

namespace kv {

class QtTextSurface : public TextSurface {
 public:
  explicit QtTextSurface(QPainter& painter);

  int TextWidth(std::string_view text) override;
  void DrawText(int x, int y, std::string_view text, Rgb colour) override;

 private:
  QPainter& painter_;
  QFontMetrics metrics_;
  std::array<int, 256> char_widths_;  // -1 until measured
};

// A surface that draws every character of another one a pixel right and down
// in black: run under the coloured text, it gives each character the game's
// dark drop shadow, which keeps white, yellow and cyan names readable on a
// light ground.
class ShadowSurface : public TextSurface {
 public:
  explicit ShadowSurface(TextSurface& surface) : surface_(surface) {}

  int TextWidth(std::string_view text) override { return surface_.TextWidth(text); }
  void DrawText(int x, int y, std::string_view text, Rgb) override {
    surface_.DrawText(x + 1, y + 1, text, Rgb{0, 0, 0});
  }

 private:
  TextSurface& surface_;
};

}  // namespace kv
