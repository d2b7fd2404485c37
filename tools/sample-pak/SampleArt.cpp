/*
 * Paints level shots and fighter icons with QPainter and returns them as plain pixel buffers.
 * LevelShot passes one painter through the Draw helpers from back to front, so later shapes cover
 * earlier ones and the call order decides what is seen. The helpers share the back wall's
 * rectangle and the Depth and Lerp functions, which place floor, walls and battlements in one
 * perspective. Style selects shapes and colours, hue shifts the tints, and seed varies stars,
 * pillars and helmets. Both public functions end the painter before ToPicture copies the pixels.
 */
#include "tools/sample-pak/SampleArt.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

namespace kv::sample {
namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr double kHorizon = 250;
constexpr double kCentre = 320;

// The back wall's rectangle; the side walls and the floor run from the
// picture's edges to it.
const QRectF kBack(200, 150, 240, 150);

// Converts to 32-bit ARGB first, so that each pixel can be read as one std::uint32_t, then appends
// the rows from top to bottom, which puts pixel (x, y) at index y * width + x.
Picture ToPicture(const QImage& drawn) {
  const QImage image = drawn.convertToFormat(QImage::Format_ARGB32);
  Picture picture{image.width(), image.height(), {}};
  picture.pixels.reserve(static_cast<std::size_t>(image.width()) * image.height());
  for (int y = 0; y < image.height(); ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
    picture.pixels.insert(picture.pixels.end(), row, row + image.width());
  }
  return picture;
}

// The remainder lets callers add offsets: hue 210 plus 200 gives 410, which becomes 50. It does
// not bring a negative hue into range, so the hue passed in must not be negative.
QColor Tint(int hue, int saturation, int value) { return QColor::fromHsv(hue % 360, saturation, value); }

// Points along the edge from the picture's corner to the back wall's corner,
// at depth t (0 near, 1 far), with a perspective spacing.
double Depth(double t) { return 1 - 1 / (1 + 3 * t) * (1 - t); }

// Gives a for t = 0 and b for t = 1. Passing t through Depth first bunches the steps towards the
// far end: 0.25 becomes about 0.57, and 0.5 becomes 0.8.
QPointF Lerp(QPointF a, QPointF b, double t) { return a + (b - a) * t; }

void DrawSky(QPainter& p, int style, int hue, int seed) {
  QLinearGradient sky(0, 0, 0, kHorizon);
  if (style == 1) {
    sky.setColorAt(0, QColor(4, 4, 14));
    sky.setColorAt(1, QColor(20, 12, 40));
  } else {
    sky.setColorAt(0, Tint(hue + 200, 150, 70));
    sky.setColorAt(0.7, Tint(hue + 20, 160, 190));
    sky.setColorAt(1, Tint(hue + 30, 120, 235));
  }
  p.fillRect(QRectF(0, 0, kWidth, kHorizon + 60), sky);
  if (style != 1) return;
  // Stars, a nebula and a ringed planet.
  unsigned state = static_cast<unsigned>(seed) * 2654435761u + 1;
  for (int i = 0; i < 260; ++i) {
    // Unsigned arithmetic wraps, so a given seed yields the same stars on each run. The lowest
    // bits of such a generator repeat after short cycles, so the shifts drop them before the
    // remainder is taken.
    state = state * 1664525u + 1013904223u;
    const double x = (state >> 8) % kWidth;
    state = state * 1664525u + 1013904223u;
    const double y = (state >> 8) % 330;
    const int light = 120 + static_cast<int>((state >> 4) % 135);
    p.fillRect(QRectF(x, y, 1.5, 1.5), QColor(light, light, 255));
  }
  QRadialGradient nebula(470, 90, 170);
  nebula.setColorAt(0, QColor(150, 40, 120, 120));
  nebula.setColorAt(0.5, QColor(60, 20, 110, 60));
  nebula.setColorAt(1, QColor(0, 0, 0, 0));
  p.fillRect(QRectF(0, 0, kWidth, 330), nebula);
  QRadialGradient planet(130, 95, 60, 110, 75);
  planet.setColorAt(0, QColor(230, 170, 110));
  planet.setColorAt(1, QColor(90, 40, 30));
  p.setPen(Qt::NoPen);
  p.setBrush(planet);
  p.drawEllipse(QPointF(130, 95), 46, 46);
  p.setPen(QPen(QColor(220, 190, 150, 160), 3));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QPointF(130, 98), 80, 14);
}

// The corners are kept in the order near left, far left, far right, near right. The shading, the
// tile lines and the platform's lit edges pick them by index, so a new outline must keep that
// order.
void DrawFloor(QPainter& p, int style, int hue) {
  QPolygonF floor;
  if (style == 1) {
    // A platform floating in space.
    floor << QPointF(60, kHeight) << QPointF(250, 290) << QPointF(390, 290) << QPointF(580, kHeight);
  } else {
    floor << QPointF(0, kHeight) << kBack.bottomLeft() << kBack.bottomRight() << QPointF(kWidth, kHeight);
  }
  QLinearGradient shade(0, floor[1].y(), 0, kHeight);
  shade.setColorAt(0, Tint(hue, 60, style == 3 ? 60 : 90));
  shade.setColorAt(1, Tint(hue, 70, style == 3 ? 110 : 150));
  p.setPen(Qt::NoPen);
  p.setBrush(shade);
  p.drawPolygon(floor);
  // Tiles: lines to the vanishing side and rows closing up with distance.
  p.setPen(QPen(Tint(hue, 80, 50), 1.2));
  for (int i = 0; i <= 12; ++i) {
    const double t = i / 12.0;
    p.drawLine(Lerp(floor[0], floor[3], t), Lerp(floor[1], floor[2], t));
  }
  // Rows 0 and 10 would fall on the floor's own edges and are left out. For row 5 Depth gives 0.8,
  // so on a floor that meets the back wall the line lies at y = 480 - 180 * 0.8 = 336.
  for (int i = 1; i < 10; ++i) {
    const double t = Depth(i / 10.0);
    p.drawLine(Lerp(floor[0], floor[1], t), Lerp(floor[3], floor[2], t));
  }
  if (style == 1) {
    p.setPen(QPen(QColor(90, 200, 255), 3));
    p.drawLine(floor[0], floor[1]);
    p.drawLine(floor[2], floor[3]);
    // Jump pad.
    QRadialGradient pad(320, 400, 60);
    pad.setColorAt(0, QColor(255, 255, 200, 230));
    pad.setColorAt(0.5, QColor(255, 160, 40, 160));
    pad.setColorAt(1, QColor(255, 80, 0, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(pad);
    p.drawEllipse(QPointF(320, 400), 70, 22);
  }
  if (style == 3) {
    // A channel of molten metal down the middle.
    QPolygonF channel;
    channel << QPointF(270, kHeight) << QPointF(305, kBack.bottom()) << QPointF(335, kBack.bottom())
            << QPointF(370, kHeight);
    QLinearGradient lava(0, kBack.bottom(), 0, kHeight);
    lava.setColorAt(0, QColor(255, 120, 20));
    lava.setColorAt(1, QColor(255, 220, 90));
    p.setBrush(lava);
    p.drawPolygon(channel);
  }
}

void DrawWalls(QPainter& p, int style, int hue) {
  if (style == 1) return;
  const QColor wall = Tint(hue + 10, style == 2 ? 30 : 70, style == 3 ? 70 : 140);
  // Both side walls list near top, far top, far bottom, near bottom, so the edges 0-1 and 3-2 run
  // into the depth and one loop can draw either wall. In style 0 the near top drops to 110, which
  // leaves more sky in view.
  const QPolygonF left{QPointF(0, style == 0 ? 110 : 0), kBack.topLeft(), kBack.bottomLeft(),
                       QPointF(0, kHeight)};
  const QPolygonF right{QPointF(kWidth, style == 0 ? 110 : 0), kBack.topRight(), kBack.bottomRight(),
                        QPointF(kWidth, kHeight)};
  for (const QPolygonF* side : {&left, &right}) {
    QLinearGradient shade((*side)[0].x(), 0, (*side)[1].x(), 0);
    shade.setColorAt(0, wall.darker(150));
    shade.setColorAt(1, wall.darker(105));
    p.setPen(Qt::NoPen);
    p.setBrush(shade);
    p.drawPolygon(*side);
    // Stone courses or panel seams, closing up with distance.
    p.setPen(QPen(wall.darker(210), 1));
    for (int i = 1; i < 8; ++i) {
      const double t = Depth(i / 8.0);
      p.drawLine(Lerp((*side)[0], (*side)[1], t), Lerp((*side)[3], (*side)[2], t));
    }
    for (int i = 1; i < 9; ++i) {
      const double t = i / 9.0;
      p.drawLine(Lerp((*side)[0], (*side)[3], t), Lerp((*side)[1], (*side)[2], t));
    }
  }
  if (style == 3) {
    // Ceiling with girders.
    QPolygonF ceiling{QPointF(0, 0), QPointF(kWidth, 0), kBack.topRight(), kBack.topLeft()};
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(28, 24, 22));
    p.drawPolygon(ceiling);
    p.setPen(QPen(QColor(70, 56, 44), 5));
    for (int i = 1; i < 6; ++i) {
      const double t = Depth(i / 6.0);
      p.drawLine(Lerp(ceiling[0], ceiling[3], t), Lerp(ceiling[1], ceiling[2], t));
    }
  }
  // Back wall with an arch that opens onto light.
  p.setPen(QPen(wall.darker(220), 1));
  p.setBrush(wall);
  p.drawRect(kBack);
  QPainterPath arch;
  arch.moveTo(290, kBack.bottom());
  arch.lineTo(290, 210);
  // Starts at the ellipse's left end, (290, 210), where the straight side stopped, and the
  // negative sweep runs clockwise over the top to (350, 210). A positive sweep would dip through
  // the bottom instead.
  arch.arcTo(QRectF(290, 185, 60, 50), 180, -180);
  arch.lineTo(350, kBack.bottom());
  arch.closeSubpath();
  QLinearGradient glow(0, 185, 0, kBack.bottom());
  glow.setColorAt(0, Tint(hue + 40, 90, 255));
  glow.setColorAt(1, Tint(hue + 20, 160, 200));
  p.setBrush(glow);
  p.drawPath(arch);
  if (style == 0 || style == 2) {
    // Battlements along the top of the side walls.
    p.setPen(Qt::NoPen);
    p.setBrush(wall.darker(130));
    for (int i = 0; i < 6; ++i) {
      const double t = Depth(i / 6.0);
      const QPointF base = Lerp(left[0], left[1], t);
      // Blocks shrink from 32 pixels at the near end towards 6 at the back wall. On the right wall
      // the size is also taken off x, so that both rows extend towards the picture's middle.
      const double size = 26 * (1 - t) + 6;
      p.drawRect(QRectF(base.x(), base.y() - size, size, size));
      const QPointF base_r = Lerp(right[0], right[1], t);
      p.drawRect(QRectF(base_r.x() - size, base_r.y() - size, size, size));
    }
  }
}

void DrawPillars(QPainter& p, int style, int hue, int seed) {
  const int pairs = 2 + seed % 2;
  // Works from the farthest pair to the nearest, so that nearer pillars cover farther ones. With
  // two pairs, the near one has t = Depth(0.5 / 2.5) = 0.5, hence scale 0.61, its foot at y = 480
  // - 180 * 0.5 = 390 and its centres 165 pixels either side of the middle.
  for (int i = pairs - 1; i >= 0; --i) {
    const double t = Depth((i + 0.5) / (pairs + 0.5));
    const double scale = 1 - t * 0.78;
    const double floor_y = kHeight + (kBack.bottom() - kHeight) * t;
    const double height = 330 * scale;
    const double width = 38 * scale;
    for (int side : {-1, 1}) {
      const double x = kCentre + side * (250 - 170 * t) - width / 2;
      QLinearGradient shade(x, 0, x + width, 0);
      const QColor stone = style == 1 ? QColor(110, 120, 140) : Tint(hue + 15, 40, 170);
      shade.setColorAt(0, stone.darker(170));
      shade.setColorAt(0.4, stone.lighter(115));
      shade.setColorAt(1, stone.darker(200));
      p.setPen(QPen(stone.darker(260), 1));
      p.setBrush(shade);
      p.drawRect(QRectF(x, floor_y - height, width, height));
      p.drawRect(QRectF(x - 4 * scale, floor_y - height, width + 8 * scale, 10 * scale));
      p.drawRect(QRectF(x - 4 * scale, floor_y - 10 * scale, width + 8 * scale, 10 * scale));
      // A wall light on each pillar.
      QRadialGradient light(x + width / 2, floor_y - height * 0.6, 40 * scale);
      const QColor lamp = style == 2 ? QColor(255, 200, 120) : Tint(hue + 180, 140, 255);
      light.setColorAt(0, lamp);
      light.setColorAt(1, QColor(0, 0, 0, 0));
      p.setPen(Qt::NoPen);
      p.setBrush(light);
      p.drawEllipse(QPointF(x + width / 2, floor_y - height * 0.6), 40 * scale, 40 * scale);
    }
  }
}

// A weapon hovering on its spawn point, with a soft shadow.
void DrawItem(QPainter& p, int hue) {
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 0, 90));
  p.drawEllipse(QPointF(320, 352), 34, 8);
  QRadialGradient aura(320, 318, 46);
  aura.setColorAt(0, Tint(hue + 120, 120, 255));
  aura.setColorAt(1, QColor(0, 0, 0, 0));
  p.setBrush(aura);
  p.drawEllipse(QPointF(320, 318), 46, 46);
  // The shift and tilt must be undone before returning, because LevelShot goes on to paint the
  // vignette over the full picture with the same painter.
  p.save();
  p.translate(320, 318);
  p.rotate(-12);
  p.setPen(QPen(QColor(30, 30, 36), 1));
  p.setBrush(QColor(120, 124, 132));
  p.drawRoundedRect(QRectF(-30, -6, 60, 12), 3, 3);
  p.setBrush(QColor(90, 220, 110));
  for (int i = 0; i < 4; ++i) p.drawRect(QRectF(-14 + i * 8, -7, 4, 14));
  p.restore();
}

}  // namespace

Picture LevelShot(int style, int hue, int seed) {
  QImage image(kWidth, kHeight, QImage::Format_ARGB32);
  // A new QImage holds undefined pixels, and the space platform leaves areas beside it unpainted
  // below the sky, which this fill makes black.
  image.fill(Qt::black);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  DrawSky(p, style, hue, seed);
  DrawFloor(p, style, hue);
  DrawWalls(p, style, hue);
  DrawPillars(p, style, hue, seed);
  DrawItem(p, hue);
  // A light vignette.
  QRadialGradient vignette(kCentre, 240, 420);
  // Nothing is darkened within 0.6 of the radius, 252 pixels from the centre; the corners, 400
  // pixels away, get an alpha of about 132.
  vignette.setColorAt(0.6, QColor(0, 0, 0, 0));
  vignette.setColorAt(1, QColor(0, 0, 0, 150));
  p.fillRect(image.rect(), vignette);
  p.end();
  return ToPicture(image);
}

// The skins "red" and "blue" fix the hue, while other names derive it from seed, which must not be
// negative. Seed 120 with "default" gives hue 5640 % 360 = 240, the widest helmet and a visor;
// with "red" the helmet's shape stays the same and the hue becomes 0.
Picture PlayerIcon(int seed, const std::string& skin) {
  const int hue = skin == "red" ? 0 : skin == "blue" ? 220 : (seed * 47) % 360;
  QImage image(64, 64, QImage::Format_ARGB32);
  image.fill(Qt::black);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QRadialGradient back(32, 26, 44);
  back.setColorAt(0, Tint(hue, 170, 140));
  back.setColorAt(1, Tint(hue, 200, 40));
  p.fillRect(image.rect(), back);
  // Shoulders, then the helmet, then the visor or eyes.
  const QColor armour = Tint(hue + 20 * (seed % 3), 60 + 20 * (seed % 4), 150);
  p.setPen(QPen(QColor(16, 16, 20), 1.5));
  p.setBrush(armour.darker(130));
  p.drawRoundedRect(QRectF(6, 48, 52, 24), 10, 10);
  QLinearGradient metal(14, 0, 50, 0);
  metal.setColorAt(0, armour.darker(160));
  metal.setColorAt(0.4, armour.lighter(140));
  metal.setColorAt(1, armour.darker(170));
  p.setBrush(metal);
  const double narrow = 2 * (seed % 3);
  QPainterPath helmet;
  helmet.moveTo(16 + narrow, 48);
  helmet.cubicTo(10 + narrow, 20, 20, 8, 32, 8);
  helmet.cubicTo(44, 8, 54 - narrow, 20, 48 - narrow, 48);
  helmet.closeSubpath();
  p.drawPath(helmet);
  const QColor eyes = seed % 2 ? QColor(255, 70, 40) : QColor(90, 230, 255);
  p.setPen(Qt::NoPen);
  // The helmet's narrowing also comes from seed % 3, so it is 0 in this branch and the visor spans
  // x from 19 to 45.
  if (seed % 3 == 0) {
    p.setBrush(eyes);
    p.drawRoundedRect(QRectF(19 + narrow, 24, 26 - 2 * narrow, 7), 3, 3);
  } else {
    p.setBrush(QColor(20, 20, 24));
    p.drawEllipse(QPointF(25, 28), 5, 4);
    p.drawEllipse(QPointF(39, 28), 5, 4);
    p.setBrush(eyes);
    p.drawEllipse(QPointF(25, 28), 2.5, 2);
    p.drawEllipse(QPointF(39, 28), 2.5, 2);
  }
  p.setBrush(QColor(20, 20, 24));
  p.drawRect(QRectF(26, 38, 12, 3));  // mouth grille
  p.setPen(QPen(Tint(hue, 220, 230), 2));
  p.drawLine(QPointF(32, 9), QPointF(32, 20));
  p.end();
  return ToPicture(image);
}

}  // namespace kv::sample
