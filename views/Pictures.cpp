/*
 * Loads the dialogs' built-in pictures from the Qt resources; one that is missing comes back null.
 */
#include "views/Pictures.h"

#include <QBitmap>

namespace kv {

QImage DefaultLevelShot() { return QImage(QStringLiteral(":/pictures/default-levelshot.png")); }

QImage DefaultPlayerIcon() { return QImage(QStringLiteral(":/pictures/default-player.png")); }

std::array<QPixmap, kRowIconCount> RowIcons() {
  std::array<QPixmap, kRowIconCount> icons;
  for (int i = 0; i < kRowIconCount; ++i) {
    QPixmap icon(QStringLiteral(":/pictures/row-icon-%1.png").arg(i));
    // MaskInColor makes the black pixels the transparent ones. A null icon skips this and still
    // takes its slot.
    if (!icon.isNull()) icon.setMask(icon.createMaskFromColor(Qt::black, Qt::MaskInColor));
    icons[std::size_t(i)] = icon;
  }
  return icons;
}

QPixmap DecorationStrip() { return QPixmap(QStringLiteral(":/pictures/decoration.png")); }

}  // namespace kv
