#include "views/QtTextSurface.h"

#include "views/LocalText.h"

namespace kv {

QtTextSurface::QtTextSurface(QPainter& painter)
    : painter_(painter), metrics_(painter.fontMetrics()) {
  char_widths_.fill(-1);
}

// Single characters, which the colour-coded drawing measures one by one,
// are measured once per surface.
int QtTextSurface::TextWidth(std::string_view text) {
  if (text.size() == 1) {
    int& width = char_widths_[static_cast<unsigned char>(text[0])];
    if (width < 0) width = metrics_.horizontalAdvance(Local(std::string(text)));
    return width;
  }
  return metrics_.horizontalAdvance(Local(std::string(text)));
}

void QtTextSurface::DrawText(int x, int y, std::string_view text, Rgb colour) {
  painter_.setPen(QColor(colour.red, colour.green, colour.blue));
  painter_.drawText(x, y + metrics_.ascent(), Local(std::string(text)));
}

}  // namespace kv
