// draw-pictures <folder>: draws the program's built-in pictures and writes them
// as PNG files into <folder> (normally resources/):
//   default-levelshot.png   64 x 64, shown when a map has no level shot
//   default-player.png      64 x 64, shown when a player's model has no icon
//   row-icon-0..6.png       16 x 16 player-list icons; pure black is transparent
//   decoration.png          a strip of 150 x 160 frames of a looping animation
//   about-character.png     102 x 211 figure on black for the about box
//   app-icon-<size>.png     the program's icon for the desktop, at the sizes of
//                           kIconSizes, with a transparent background
// The pictures are drawn from code so they can be drawn again at any time.

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QLinearGradient>
#include <QString>
#include <QtMath>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr int kDecorationFrames = 24;
constexpr int kFrameWidth = 150;
constexpr int kFrameHeight = 160;

QImage Blank(int width, int height, QColor fill = Qt::transparent) {
  QImage image(width, height, QImage::Format_ARGB32);
  image.fill(fill);
  return image;
}

// ---- default level shot -------------------------------------------------

// The backdrop of the default pictures: a dark sky with a faint editor grid,
// as an unlit map shows.
void DrawUnlitBackdrop(QPainter& p, const QRect& area) {
  QLinearGradient sky(0, 0, 0, area.height());
  sky.setColorAt(0, QColor(38, 44, 58));
  sky.setColorAt(1, QColor(14, 16, 22));
  p.fillRect(area, sky);
  p.setPen(QColor(54, 62, 80));
  for (int i = 8; i < area.width(); i += 8) {
    p.drawLine(QPointF(i + 0.5, 0), QPointF(i + 0.5, area.height()));
    p.drawLine(QPointF(0, i + 0.5), QPointF(area.width(), i + 0.5));
  }
}

QImage DefaultLevelShot() {
  QImage image = Blank(64, 64);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  DrawUnlitBackdrop(p, image.rect());
  // A framed landscape: sun and two peaks.
  const QRectF frame(12.5, 16.5, 39, 30);
  p.setPen(QPen(QColor(150, 160, 178), 2));
  p.setBrush(QColor(26, 30, 40));
  p.drawRoundedRect(frame, 3, 3);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(214, 170, 70));
  p.drawEllipse(QPointF(40, 25), 4, 4);
  QPainterPath peaks;
  peaks.moveTo(14, 45);
  peaks.lineTo(25, 29);
  peaks.lineTo(31, 37);
  peaks.lineTo(36, 32);
  peaks.lineTo(50, 45);
  peaks.closeSubpath();
  p.setBrush(QColor(110, 122, 142));
  p.drawPath(peaks);
  // Struck through: no picture.
  p.setPen(QPen(QColor(200, 40, 30), 4, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(14, 52), QPointF(50, 11));
  p.setPen(QPen(QColor(120, 20, 16), 1.5));
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRectF(0.75, 0.75, 62.5, 62.5));
  return image;
}

// ---- default player picture -------------------------------------------------

// A helmeted arena fighter's head and shoulders in grey armour, visor lit:
// any player, whose own model the archives lack.
QImage DefaultPlayer() {
  QImage image = Blank(64, 64);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  DrawUnlitBackdrop(p, image.rect());
  const QPen edge(QColor(18, 20, 22), 1);
  p.setPen(edge);
  // Shoulders and chest plate.
  QLinearGradient armour(8, 0, 56, 0);
  armour.setColorAt(0, QColor(60, 66, 78));
  armour.setColorAt(0.4, QColor(150, 158, 174));
  armour.setColorAt(1, QColor(52, 58, 70));
  p.setBrush(armour);
  QPainterPath shoulders;
  shoulders.moveTo(6, 64);
  shoulders.cubicTo(6, 50, 14, 44, 24, 43);
  shoulders.lineTo(40, 43);
  shoulders.cubicTo(50, 44, 58, 50, 58, 64);
  shoulders.closeSubpath();
  p.drawPath(shoulders);
  p.setPen(QPen(QColor(150, 24, 18), 2));
  p.drawLine(QPointF(12, 54), QPointF(22, 47));
  p.drawLine(QPointF(52, 54), QPointF(42, 47));
  p.setPen(edge);
  // Neck and helmet.
  p.setBrush(QColor(40, 44, 52));
  p.drawRect(QRectF(26.5, 36.5, 11, 8));
  QLinearGradient shell(18, 0, 46, 0);
  shell.setColorAt(0, QColor(70, 76, 88));
  shell.setColorAt(0.35, QColor(176, 184, 198));
  shell.setColorAt(1, QColor(58, 64, 76));
  p.setBrush(shell);
  QPainterPath helmet;
  helmet.moveTo(19, 34);
  helmet.cubicTo(15, 14, 23, 7, 32, 7);
  helmet.cubicTo(41, 7, 49, 14, 45, 34);
  helmet.lineTo(39, 40);
  helmet.lineTo(25, 40);
  helmet.closeSubpath();
  p.drawPath(helmet);
  QLinearGradient visor(0, 20, 0, 28);
  visor.setColorAt(0, QColor(255, 90, 60));
  visor.setColorAt(1, QColor(150, 16, 10));
  p.setBrush(visor);
  QPainterPath slit;
  slit.moveTo(20, 21);
  slit.lineTo(44, 21);
  slit.lineTo(42, 28);
  slit.lineTo(32, 30);
  slit.lineTo(22, 28);
  slit.closeSubpath();
  p.drawPath(slit);
  p.setPen(QPen(QColor(255, 200, 170), 1));
  p.drawLine(QPointF(23, 22.5), QPointF(31, 22.5));  // glint
  p.setPen(QPen(QColor(150, 24, 18), 2));
  p.drawLine(QPointF(32, 8), QPointF(32, 19));  // crest
  p.setPen(QPen(QColor(120, 20, 16), 1.5));
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRectF(0.75, 0.75, 62.5, 62.5));
  return image;
}

// ---- row icons ------------------------------------------------------------

// Pixel glyphs, '#' set.
using Glyph = std::vector<const char*>;

const Glyph kDigits[5] = {
    {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."},
    {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"},
    {"####.", "....#", "....#", ".###.", "....#", "....#", "####."},
    {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."},
    {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."},
};

const Glyph kSkull = {".#####.", "#######", "#..#..#", "#######", ".##.##.", ".#####.", ".#.#.#."};

void DrawGlyph(QImage& image, const Glyph& glyph, int left, int top, QColor ink, QColor shadow) {
  for (int pass = 0; pass < 2; ++pass) {
    const int shift = pass == 0 ? 1 : 0;
    const QColor colour = pass == 0 ? shadow : ink;
    for (int y = 0; y < static_cast<int>(glyph.size()); ++y)
      for (int x = 0; glyph[y][x]; ++x)
        if (glyph[y][x] == '#') image.setPixelColor(left + x + shift, top + y + shift, colour);
  }
}

// A rounded badge with a top-lit gradient in `base` and a darker rim.
void DrawBadge(QImage& image, QColor base) {
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient fill(0, 1, 0, 15);
  fill.setColorAt(0, base.lighter(150));
  fill.setColorAt(0.5, base);
  fill.setColorAt(1, base.darker(170));
  p.setBrush(fill);
  p.setPen(QPen(base.darker(260), 1));
  p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 3.5, 3.5);
}

// Pixels that are mostly transparent become pure black (the transparent colour);
// the soft edge is laid over the list's silver, and no pixel inside is pure black.
QImage ColourKeyed(const QImage& drawn) {
  QImage out(drawn.size(), QImage::Format_RGB32);
  const QColor silver(192, 192, 192);
  for (int y = 0; y < drawn.height(); ++y)
    for (int x = 0; x < drawn.width(); ++x) {
      const QColor c = drawn.pixelColor(x, y);
      if (c.alpha() < 96) {
        out.setPixelColor(x, y, Qt::black);
        continue;
      }
      const double a = c.alphaF();
      auto mix = [a](int front, int back) {
        return std::max(8, static_cast<int>(front * a + back * (1 - a) + 0.5));
      };
      out.setPixelColor(x, y, QColor(mix(c.red(), silver.red()), mix(c.green(), silver.green()),
                                     mix(c.blue(), silver.blue())));
    }
  return out;
}

QImage SkillIcon(int skill) {
  static const QColor colours[5] = {QColor(56, 180, 64), QColor(40, 140, 220),
                                    QColor(222, 186, 36), QColor(236, 120, 28),
                                    QColor(210, 34, 34)};
  QImage image = Blank(16, 16);
  DrawBadge(image, colours[skill - 1]);
  DrawGlyph(image, kDigits[skill - 1], 5, 4, QColor(255, 255, 255), colours[skill - 1].darker(300));
  return ColourKeyed(image);
}

QImage SpectatorIcon() {
  QImage image = Blank(16, 16);
  DrawBadge(image, QColor(120, 128, 140));
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath eye;
  eye.moveTo(2.5, 8);
  eye.quadTo(8, 2, 13.5, 8);
  eye.quadTo(8, 14, 2.5, 8);
  p.setPen(QPen(QColor(30, 34, 44), 1));
  p.setBrush(QColor(245, 245, 240));
  p.drawPath(eye);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(40, 110, 220));
  p.drawEllipse(QPointF(8, 8), 2.6, 2.6);
  p.setBrush(QColor(16, 16, 24));
  p.drawEllipse(QPointF(8, 8), 1.1, 1.1);
  p.end();
  return ColourKeyed(image);
}

QImage NightmareIcon() {
  QImage image = Blank(16, 16);
  DrawBadge(image, QColor(120, 36, 150));
  DrawGlyph(image, kSkull, 4, 4, QColor(240, 236, 220), QColor(40, 10, 50));
  return ColourKeyed(image);
}

// ---- decoration -----------------------------------------------------------

struct Vec {
  double x, y, z;
};

Vec Rotate(Vec v, double yaw, double tilt) {
  const Vec a{v.x * std::cos(yaw) + v.z * std::sin(yaw), v.y, -v.x * std::sin(yaw) + v.z * std::cos(yaw)};
  return {a.x, a.y * std::cos(tilt) - a.z * std::sin(tilt), a.y * std::sin(tilt) + a.z * std::cos(tilt)};
}

Vec Sub(Vec a, Vec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec Cross(Vec a, Vec b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec Unit(Vec v) {
  const double n = std::sqrt(Dot(v, v));
  return {v.x / n, v.y / n, v.z / n};
}

// One frame: a red crystal that spins a quarter turn per loop above a glowing
// pad, bobbing once, with sparks rising from the pad.
QImage DecorationFrame(int frame) {
  const double phase = static_cast<double>(frame) / kDecorationFrames;
  QImage image = Blank(kFrameWidth, kFrameHeight, Qt::black);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  const double cx = kFrameWidth / 2.0;
  const double bob = 5 * std::sin(2 * M_PI * phase);
  const double cy = 66 + bob;
  const double pulse = 0.5 + 0.5 * std::cos(2 * M_PI * phase);

  // Halo.
  QRadialGradient halo(cx, cy, 62);
  halo.setColorAt(0, QColor(200, 40, 20, static_cast<int>(110 + 60 * pulse)));
  halo.setColorAt(0.45, QColor(120, 16, 8, 70));
  halo.setColorAt(1, QColor(0, 0, 0, 0));
  p.fillRect(image.rect(), halo);

  // Pad: a lit ring with a beam up.
  const double pad_y = 138;
  QLinearGradient beam(0, pad_y, 0, 40);
  beam.setColorAt(0, QColor(255, 120, 40, 90));
  beam.setColorAt(1, QColor(255, 60, 20, 0));
  QPainterPath cone;
  cone.moveTo(cx - 34, pad_y);
  cone.lineTo(cx - 18, 40);
  cone.lineTo(cx + 18, 40);
  cone.lineTo(cx + 34, pad_y);
  cone.closeSubpath();
  p.fillPath(cone, beam);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(40, 42, 48));
  p.drawEllipse(QPointF(cx, pad_y + 4), 50, 12);
  p.setBrush(QColor(70, 72, 80));
  p.drawEllipse(QPointF(cx, pad_y), 46, 10);
  p.setPen(QPen(QColor(255, static_cast<int>(110 + 80 * pulse), 40), 2));
  p.setBrush(QColor(90, 20, 10));
  p.drawEllipse(QPointF(cx, pad_y), 34, 7);

  // Sparks: each rises the whole height once per loop.
  p.setPen(Qt::NoPen);
  for (int i = 0; i < 10; ++i) {
    const double t = std::fmod(phase + i / 10.0, 1.0);
    const double angle = i * 2.39996;
    const double x = cx + 28 * std::cos(angle) * (1 - 0.4 * t);
    const double y = pad_y - 4 - t * 110;
    const int alpha = static_cast<int>(230 * (1 - t));
    p.setBrush(QColor(255, 200, 90, alpha));
    p.drawEllipse(QPointF(x, y), 1.6, 1.6);
  }

  // Crystal: an elongated octahedron. A quarter turn maps it onto itself.
  const double yaw = phase * M_PI / 2;
  const double tilt = 0.28;
  const Vec points[6] = {{0, -42, 0}, {0, 42, 0}, {22, 0, 0}, {-22, 0, 0}, {0, 0, 22}, {0, 0, -22}};
  const int faces[8][3] = {{0, 2, 4}, {0, 4, 3}, {0, 3, 5}, {0, 5, 2},
                           {1, 4, 2}, {1, 3, 4}, {1, 5, 3}, {1, 2, 5}};
  Vec turned[6];
  for (int i = 0; i < 6; ++i) turned[i] = Rotate(points[i], yaw, tilt);
  const Vec light = Unit({-0.5, -0.7, -0.6});
  struct Face {
    double depth;
    int index;
  };
  std::vector<Face> order;
  for (int f = 0; f < 8; ++f) {
    const Vec& a = turned[faces[f][0]];
    const Vec& b = turned[faces[f][1]];
    const Vec& c = turned[faces[f][2]];
    order.push_back({(a.z + b.z + c.z) / 3, f});
  }
  std::sort(order.begin(), order.end(), [](const Face& l, const Face& r) { return l.depth > r.depth; });
  for (const Face& face : order) {
    const Vec& a = turned[faces[face.index][0]];
    const Vec& b = turned[faces[face.index][1]];
    const Vec& c = turned[faces[face.index][2]];
    Vec normal = Unit(Cross(Sub(b, a), Sub(c, a)));
    if (normal.z > 0) normal = {-normal.x, -normal.y, -normal.z};
    const double lit = std::clamp(0.25 + 0.75 * std::max(0.0, Dot(normal, light)), 0.0, 1.0);
    const QColor colour(static_cast<int>(90 + 165 * lit), static_cast<int>(12 + 90 * lit * lit),
                        static_cast<int>(10 + 40 * lit * lit), 235);
    QPolygonF polygon;
    polygon << QPointF(cx + a.x, cy + a.y) << QPointF(cx + b.x, cy + b.y) << QPointF(cx + c.x, cy + c.y);
    p.setBrush(colour);
    p.setPen(QPen(QColor(255, 170, 120, 160), 0.8));
    p.drawPolygon(polygon);
  }
  // A glint at the core.
  QRadialGradient glint(cx, cy, 14);
  glint.setColorAt(0, QColor(255, 240, 200, static_cast<int>(120 + 100 * pulse)));
  glint.setColorAt(1, QColor(255, 120, 40, 0));
  p.setPen(Qt::NoPen);
  p.setBrush(glint);
  p.drawEllipse(QPointF(cx, cy), 14, 14);
  return image;
}

QImage Decoration() {
  QImage strip = Blank(kFrameWidth * kDecorationFrames, kFrameHeight, Qt::black);
  QPainter p(&strip);
  for (int i = 0; i < kDecorationFrames; ++i) p.drawImage(i * kFrameWidth, 0, DecorationFrame(i));
  return strip;
}

// ---- about-box character --------------------------------------------------

QBrush Metal(double x0, double x1, QColor base) {
  QLinearGradient g(x0, 0, x1, 0);
  g.setColorAt(0, base.darker(210));
  g.setColorAt(0.35, base.lighter(135));
  g.setColorAt(1, base.darker(180));
  return g;
}

QPainterPath Polygon(std::initializer_list<QPointF> points) {
  QPainterPath path;
  bool first = true;
  for (const QPointF& point : points) {
    if (first) path.moveTo(point);
    else path.lineTo(point);
    first = false;
  }
  path.closeSubpath();
  return path;
}

// An armoured arena fighter, standing, a rail gun held across the body.
QImage Character() {
  QImage image = Blank(102, 211, Qt::black);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor armour(96, 104, 88);
  const QColor suit(52, 56, 62);
  const QColor trim(150, 24, 18);
  const QPen edge(QColor(18, 20, 22), 1);
  p.setPen(edge);

  // Legs and boots.
  p.setBrush(Metal(30, 50, suit));
  p.drawPath(Polygon({{34, 118}, {49, 118}, {47, 160}, {45, 192}, {33, 192}, {31, 160}}));
  p.setBrush(Metal(52, 72, suit));
  p.drawPath(Polygon({{53, 118}, {68, 118}, {71, 160}, {70, 192}, {58, 192}, {55, 160}}));
  p.setBrush(Metal(28, 52, armour));
  p.drawPath(Polygon({{31, 150}, {48, 150}, {47, 170}, {32, 170}}));  // knee guards
  p.setBrush(Metal(54, 74, armour));
  p.drawPath(Polygon({{55, 150}, {71, 150}, {71, 170}, {56, 170}}));
  p.setBrush(Metal(24, 50, QColor(70, 62, 50)));
  p.drawPath(Polygon({{31, 188}, {47, 188}, {48, 203}, {24, 203}, {25, 197}}));
  p.setBrush(Metal(56, 80, QColor(70, 62, 50)));
  p.drawPath(Polygon({{57, 188}, {71, 188}, {78, 197}, {79, 203}, {56, 203}}));

  // Torso.
  p.setBrush(Metal(26, 76, suit));
  p.drawPath(Polygon({{30, 52}, {72, 52}, {70, 96}, {66, 120}, {36, 120}, {32, 96}}));
  p.setBrush(Metal(28, 74, armour));
  p.drawPath(Polygon({{31, 55}, {71, 55}, {68, 86}, {51, 94}, {34, 86}}));  // chest plate
  p.setPen(QPen(QColor(40, 44, 38), 1));
  p.drawLine(QPointF(51, 58), QPointF(51, 92));
  p.setPen(edge);
  p.setBrush(QColor(60, 52, 40));
  p.drawRect(QRectF(33, 106, 36, 7));  // belt
  p.setBrush(trim);
  p.drawRect(QRectF(47, 106.5, 8, 6));
  p.setBrush(QColor(230, 60, 40));
  p.setPen(Qt::NoPen);
  p.drawEllipse(QPointF(43, 70), 2.2, 2.2);  // chest lights
  p.drawEllipse(QPointF(59, 70), 2.2, 2.2);
  p.setPen(edge);

  // Left arm hanging, right arm bent towards the gun.
  p.setBrush(Metal(16, 32, suit));
  p.drawPath(Polygon({{22, 62}, {32, 60}, {31, 96}, {27, 116}, {18, 114}, {20, 94}}));
  p.setBrush(Metal(16, 32, QColor(70, 62, 50)));
  p.drawEllipse(QPointF(23, 119), 5.5, 6.5);  // glove
  p.setBrush(Metal(70, 86, suit));
  p.drawPath(Polygon({{70, 60}, {80, 62}, {82, 90}, {66, 102}, {60, 95}, {73, 86}}));

  // Shoulder pads.
  p.setBrush(Metal(14, 36, armour));
  p.drawPath(Polygon({{16, 66}, {18, 53}, {30, 47}, {38, 52}, {34, 66}, {24, 70}}));
  p.setBrush(Metal(66, 88, armour));
  p.drawPath(Polygon({{86, 66}, {84, 53}, {72, 47}, {64, 52}, {68, 66}, {78, 70}}));
  p.setPen(QPen(trim, 2));
  p.drawLine(QPointF(19, 60), QPointF(33, 52));
  p.drawLine(QPointF(83, 60), QPointF(69, 52));
  p.setPen(edge);

  // Rail gun across the body: barrel up to the right, a glowing coil.
  p.save();
  p.translate(50, 100);
  p.rotate(-32);
  p.setBrush(Metal(-40, 40, QColor(80, 84, 92)));
  p.drawRoundedRect(QRectF(-34, -5, 74, 10), 3, 3);
  p.setBrush(QColor(40, 44, 50));
  p.drawRect(QRectF(38, -2.5, 14, 5));  // muzzle
  QLinearGradient coil(0, -4, 0, 4);
  coil.setColorAt(0, QColor(120, 230, 120));
  coil.setColorAt(1, QColor(30, 120, 40));
  p.setBrush(coil);
  p.setPen(Qt::NoPen);
  for (int i = 0; i < 5; ++i) p.drawRect(QRectF(-10 + i * 8, -4, 4, 8));
  p.setPen(edge);
  p.setBrush(QColor(60, 52, 40));
  p.drawPath(Polygon({{-34, -4}, {-46, -1}, {-46, 7}, {-34, 5}}));  // stock
  p.restore();
  p.setBrush(Metal(58, 74, QColor(70, 62, 50)));
  p.drawEllipse(QPointF(64, 99), 5.5, 5.5);  // right glove on the grip

  // Head: neck, helmet, visor.
  p.setBrush(suit.darker(120));
  p.drawRect(QRectF(44, 40, 14, 12));
  p.setBrush(Metal(36, 66, armour));
  QPainterPath helmet;
  helmet.moveTo(38, 44);
  helmet.cubicTo(34, 22, 42, 12, 51, 12);
  helmet.cubicTo(60, 12, 68, 22, 64, 44);
  helmet.lineTo(58, 48);
  helmet.lineTo(44, 48);
  helmet.closeSubpath();
  p.drawPath(helmet);
  QLinearGradient visor(0, 25, 0, 33);
  visor.setColorAt(0, QColor(255, 90, 60));
  visor.setColorAt(1, QColor(150, 16, 10));
  p.setBrush(visor);
  p.drawPath(Polygon({{39, 26}, {63, 26}, {61, 33}, {51, 35}, {41, 33}}));
  p.setPen(QPen(QColor(255, 200, 170), 1));
  p.drawLine(QPointF(42, 27.5), QPointF(50, 27.5));  // glint
  p.setPen(QPen(trim, 2));
  p.drawLine(QPointF(51, 13), QPointF(51, 24));  // crest
  p.end();
  // The transparent key is the bottom-left pixel: keep it and the whole
  // background pure black, and the figure free of pure black.
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      const int level = std::max({c.red(), c.green(), c.blue()});
      if (level > 0 && level < 10) image.setPixelColor(x, y, Qt::black);
    }
  return image;
}

// ---- program icon ---------------------------------------------------------

// The sizes of the desktop's icon themes.
constexpr int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// A film reel, dark metal with a red rim, its hub a play arrow: drawn on a
// 256-unit canvas scaled to `size`. Small sizes drop the fine detail.
QImage AppIcon(int size) {
  QImage image = Blank(size, size);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(size / 256.0, size / 256.0);
  const QPointF centre(128, 128);
  QRadialGradient body(QPointF(100, 96), 170);
  body.setColorAt(0, QColor(92, 98, 110));
  body.setColorAt(1, QColor(26, 28, 34));
  p.setPen(QPen(QColor(170, 28, 20), size < 32 ? 20 : 12));
  p.setBrush(body);
  p.drawEllipse(centre, 116, 116);
  // Five windows round the hub, as a reel has.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(10, 10, 12));
  const double window_radius = size < 32 ? 26 : 30;
  for (int i = 0; i < 5; ++i) {
    const double angle = qDegreesToRadians(-90.0 + 72.0 * i);
    p.drawEllipse(centre + QPointF(68 * std::cos(angle), 68 * std::sin(angle)), window_radius,
                  window_radius);
  }
  // The hub: a play arrow.
  QPainterPath arrow;
  arrow.moveTo(108, 98);
  arrow.lineTo(158, 128);
  arrow.lineTo(108, 158);
  arrow.closeSubpath();
  p.setBrush(QColor(232, 190, 80));
  p.drawPath(arrow);
  if (size >= 48) {  // the film's sprocket holes round the rim
    p.setBrush(QColor(18, 18, 22, 200));
    for (int i = 0; i < 24; ++i) {
      const double angle = qDegreesToRadians(15.0 * i);
      p.drawEllipse(centre + QPointF(100 * std::cos(angle), 100 * std::sin(angle)), 3.5, 3.5);
    }
  }
  return image;
}

bool Save(const QImage& image, const QString& folder, const QString& name) {
  const QString path = folder + "/" + name;
  const bool alpha = name.startsWith("app-icon-");  // icons keep their transparency
  if (image.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32).save(path, "PNG"))
    return true;
  std::fprintf(stderr, "draw-pictures: cannot write %s\n", qPrintable(path));
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: draw-pictures <folder>\n");
    return 2;
  }
  QGuiApplication app(argc, argv);
  const QString folder = QString::fromLocal8Bit(argv[1]);
  bool ok = Save(DefaultLevelShot(), folder, "default-levelshot.png");
  ok &= Save(DefaultPlayer(), folder, "default-player.png");
  for (int skill = 1; skill <= 5; ++skill)
    ok &= Save(SkillIcon(skill), folder, QString("row-icon-%1.png").arg(skill - 1));
  ok &= Save(SpectatorIcon(), folder, "row-icon-5.png");
  ok &= Save(NightmareIcon(), folder, "row-icon-6.png");
  ok &= Save(Decoration(), folder, "decoration.png");
  ok &= Save(Character(), folder, "about-character.png");
  for (const int size : kIconSizes) ok &= Save(AppIcon(size), folder, QString("app-icon-%1.png").arg(size));
  return ok ? 0 : 1;
}
