#pragma once

// Turns a decoded picture of the archive library into a QImage for display.

#include <QImage>

#include "archive/Picture.h"

namespace kv {

// A copy in QImage::Format_ARGB32; a null image for an empty picture.
QImage ToQImage(const Picture& picture);

}  // namespace kv
