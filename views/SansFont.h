#pragma once

#include <QFont>

namespace kv {

// The dialogs' sans-serif face at a pixel height, bold or regular.
inline QFont SansFont(int pixels, bool bold) {
  QFont font(QStringLiteral("Sans Serif"));
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

}  // namespace kv
