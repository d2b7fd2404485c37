/*
 * Advances a frame index on a timer and paints that frame's slice of the strip. SetFrames and
 * showEvent start the timer only when there are at least two frames, and hideEvent stops it.
 */
#include "views/AnimatedPicture.h"

#include <QPainter>

namespace kv {

AnimatedPicture::AnimatedPicture(QWidget* parent) : QWidget(parent) {
  connect(&timer_, &QTimer::timeout, this, &AnimatedPicture::NextFrame);
}

void AnimatedPicture::SetFrames(const QPixmap& strip, int frame_width) {
  strip_ = strip;
  frame_width_ = frame_width;
  frame_count_ = frame_width > 0 && !strip.isNull() ? strip.width() / frame_width : 0;
  frame_ = 0;
  if (isVisible() && frame_count_ > 1) timer_.start(kFrameMilliseconds);
  update();
}

void AnimatedPicture::NextFrame() {
  // The index wraps to 0 after the last frame; the lower bound of 1 keeps the modulo from dividing
  // by zero while no strip is set.
  frame_ = (frame_ + 1) % std::max(1, frame_count_);
  update();
}

void AnimatedPicture::paintEvent(QPaintEvent*) {
  if (frame_count_ == 0) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawPixmap(rect(), strip_, QRect(frame_ * frame_width_, 0, frame_width_, strip_.height()));
}

void AnimatedPicture::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (frame_count_ > 1) timer_.start(kFrameMilliseconds);
}

void AnimatedPicture::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  timer_.stop();
}

}  // namespace kv
