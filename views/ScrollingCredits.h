#pragma once

#include <QFrame>
#include <QImage>
#include <QStringList>
#include <QTimer>

namespace kv {

// The scroll position after one tick: one pixel further, or back to 0 once the
// position has reached (line_count - 1) * line_height, so the credits cycle.
int NextCreditsPosition(int position, int line_count, int line_height);

// Credits that scroll upwards over a black panel beside a picture. The text is
// centred line by line in the area right of the picture; the picture stands
// 3 pixels from the inner area's left edge, centred vertically, its
// bottom-left pixel's colour transparent. The inner area is the panel less
// 4 pixels on every side (a 1-pixel lowered bevel and a 3-pixel margin).
class ScrollingCredits : public QFrame {
  Q_OBJECT
 public:
  explicit ScrollingCredits(QWidget* parent = nullptr);

  void SetLines(const QStringList& lines);
  void SetPicture(const QImage& picture);
  void SetInterval(int milliseconds) { timer_.setInterval(milliseconds); }
  // Starts scrolling from the top, or stops.
  void SetActive(bool on);

  int Position() const { return position_; }
  int LineHeight() const;
  // One step of the timer: advance and redraw.
  void Tick();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QRect InnerArea() const;
  QRect TextArea() const;

  QStringList lines_;
  QImage picture_;
  QTimer timer_;
  int position_ = 0;
};

}  // namespace kv
