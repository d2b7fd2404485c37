/*
 * Scrolls lines of text upwards, one pixel per timer tick. Tick advances position_, a pixel offset
 * into the whole text, and requests a repaint of the text area. paintEvent turns that offset into
 * a first line and the part of it already scrolled away. The picture beside the text stays still,
 * but its width decides where the text area begins.
 */
#include "views/ScrollingCredits.h"

#include <QPainter>

namespace kv {
namespace {

constexpr int kInnerInset = 4;
constexpr int kPictureMargin = 3;

}  // namespace

int NextCreditsPosition(int position, int line_count, int line_height) {
  // Ten lines of 20 pixels run from 0 to 180, where the last line stands at the top, and then
  // start again. With one line or none the limit is 0 or less, so the position stays 0.
  if (position >= (line_count - 1) * line_height) return 0;
  return position + 1;
}

ScrollingCredits::ScrollingCredits(QWidget* parent) : QFrame(parent) {
  setFrameStyle(QFrame::Panel | QFrame::Sunken);
  setLineWidth(1);
  QPalette colours = palette();
  colours.setColor(QPalette::Window, Qt::black);
  setPalette(colours);
  setAutoFillBackground(true);
  connect(&timer_, &QTimer::timeout, this, &ScrollingCredits::Tick);
}

void ScrollingCredits::SetLines(const QStringList& lines) {
  lines_ = lines;
  update();
}

// The colour of the bottom-left pixel becomes transparent.
void ScrollingCredits::SetPicture(const QImage& picture) {
  // The loop below needs one 32-bit word per pixel and an alpha channel, and this format has both.
  picture_ = picture.convertToFormat(QImage::Format_ARGB32);
  if (!picture_.isNull()) {
    // Read once before the loop, which clears this pixel too. Only exact matches, alpha included,
    // become transparent.
    const QRgb key = picture_.pixel(0, picture_.height() - 1);
    for (int y = 0; y < picture_.height(); ++y) {
      auto* row = reinterpret_cast<QRgb*>(picture_.scanLine(y));
      for (int x = 0; x < picture_.width(); ++x)
        if (row[x] == key) row[x] = qRgba(0, 0, 0, 0);
    }
  }
  update();
}

void ScrollingCredits::SetActive(bool on) {
  timer_.stop();
  // Rewinds when stopping as well, so a stopped panel shows the first line at the top.
  position_ = 0;
  if (on) timer_.start();
  update();
}

// At least 1, because paintEvent divides by it and steps by it.
int ScrollingCredits::LineHeight() const { return std::max(1, fontMetrics().lineSpacing()); }

void ScrollingCredits::Tick() {
  position_ = NextCreditsPosition(position_, static_cast<int>(lines_.size()), LineHeight());
  update(TextArea());
}

QRect ScrollingCredits::InnerArea() const {
  return rect().adjusted(kInnerInset, kInnerInset, -kInnerInset, -kInnerInset);
}

QRect ScrollingCredits::TextArea() const {
  QRect area = InnerArea();
  area.setLeft(area.left() + kPictureMargin + picture_.width());
  return area;
}

void ScrollingCredits::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  QPainter painter(this);
  const QRect inner = InnerArea();
  if (!picture_.isNull())
    painter.drawImage(inner.left() + kPictureMargin,
                      inner.top() + (inner.height() - picture_.height()) / 2, picture_);

  // From the line at the scroll position down to the area's bottom; past the
  // last line come blanks. Trailing blanks count when a line is centred.
  const QRect area = TextArea();
  painter.setClipRect(area);
  painter.fillRect(area, Qt::black);
  painter.setPen(palette().color(QPalette::WindowText));
  const QFontMetrics metrics = fontMetrics();
  const int height = LineHeight();
  int index = position_ / height;
  for (int top = area.top() - position_ % height; top <= area.bottom(); top += height, ++index) {
    if (index >= lines_.size()) break;
    const QString& line = lines_[index];
    const int left = area.left() + (area.width() - metrics.horizontalAdvance(line)) / 2;
    painter.drawText(left, top + metrics.ascent(), line);
  }
}

}  // namespace kv
