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

}  // namespace kv
