/*
 * Blends two pictures by painting the end picture over the start picture with progress_ as its
 * opacity. StartFade raises progress_ to 1 in a blocking loop paced by a clock, and paintEvent
 * does all the drawing, taking stretched pictures from a cache.
 */
#include "views/CrossFadeImage.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QPointer>
#include <QThread>

namespace kv {

CrossFadeImage::CrossFadeImage(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void CrossFadeImage::SetPicFrom(const QImage& picture) {
  from_ = picture;
  progress_ = 0.0;
  update();
}

void CrossFadeImage::SetPicTo(const QImage& picture) {
  to_ = picture;
  if (!stretch_ && !to_.isNull()) resize(to_.size());
  update();
}

void CrossFadeImage::SetColorTo(const QColor& colour) {
  fill_ = colour;
  update();
}

// At least one step, because StartFade divides by steps_ and relies on its last step to bring
// progress_ to 1.
void CrossFadeImage::SetBlendRate(int steps) { steps_ = std::max(1, steps); }

void CrossFadeImage::SetStretchToFit(bool on) {
  stretch_ = on;
  if (!stretch_ && !to_.isNull()) resize(to_.size());
  update();
}

void CrossFadeImage::StartFade() {
  if (!isVisible()) {
    progress_ = 1.0;
    update();
    return;
  }
  const QPointer<CrossFadeImage> alive(this);
  QElapsedTimer clock;
  clock.start();
  const qint64 step_ns = std::chrono::nanoseconds(kStepTime).count();
  for (int step = 1; step <= steps_; ++step) {
    const qint64 due = step * step_ns;
    progress_ = double(step) / steps_;
    // Step 2 is due at 3 ms and is skipped when the clock is past that; the last step is drawn
    // however late, so the fade ends on the end picture. repaint draws at once, where update would
    // wait for the event loop.
    if (step == steps_ || clock.nsecsElapsed() <= due) repaint();
    if (process_messages_) {
      QCoreApplication::processEvents();
      // A handler run by processEvents may have deleted this control, so no member may be touched
      // before this check.
      if (!alive) return;
    }
    const qint64 left = due - clock.nsecsElapsed();
    if (left > 0) QThread::usleep(static_cast<unsigned long>(left / 1000));
  }
}

// Stretched pictures are scaled once per picture and size, not at every step.
const QImage& CrossFadeImage::ScaledFor(const QImage& picture, Scaled& cache) const {
  if (!stretch_ || picture.size() == size()) return picture;
  // The key joins the picture's identity with the control's size, so a change of either makes a
  // new scaled copy.
  const qint64 key = picture.cacheKey() ^ (qint64(width()) << 48) ^ (qint64(height()) << 32);
  if (cache.key != key || cache.image.isNull()) {
    cache.image = picture.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    cache.key = key;
  }
  return cache.image;
}

void CrossFadeImage::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), fill_);
  if (progress_ < 1.0 && !from_.isNull()) painter.drawImage(0, 0, ScaledFor(from_, scaled_from_));
  if (progress_ > 0.0 && !to_.isNull()) {
    painter.setOpacity(progress_);
    painter.drawImage(0, 0, ScaledFor(to_, scaled_to_));
  }
}

}  // namespace kv
