#pragma once

#include <QFont>

namespace kv {

// The dialogs' sans-serif face at a pixel height, bold or regular. The faces
// the layouts' widths were made for come first; wide faces such as DejaVu
// Sans would push bold captions into their values.
inline QFont SansFont(int pixels, bool bold) {
  QFont font;
  font.setFamilies({"Tahoma", "Arial", "Liberation Sans", "Nimbus Sans", "Sans Serif"});
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

}  // namespace kv
