#pragma once

// The program's own pictures of the dialogs, from the application's resources.

#include <QImage>
#include <QPixmap>
#include <array>

namespace kv {

inline constexpr int kRowIconCount = 7;
inline constexpr int kDecorationFrameWidth = 150;

// The 64 × 64 picture shown when a map has no level shot.
QImage DefaultLevelShot();
// The 64 × 64 picture shown when a player's model has no icon that can be shown.
QImage DefaultPlayerIcon();
// The seven 16 × 16 row icons of the player list (bot skills 1 to 5, team 3
// or skill 6, skill 7), pure black transparent; null where a picture is missing.
std::array<QPixmap, kRowIconCount> RowIcons();
// The strip of 150 × 160 frames of the "Server Detail" page's animation.
QPixmap DecorationStrip();

}  // namespace kv
