/*
 * Turns the time since the last restart into a fade level, and the level into a caption colour
 * written to the label's palette. The setters and showEvent go through Restart, which resets the
 * clock and draws at once; the timer then calls Tick while the label is visible.
 */
#include "views/FadingLabel.h"

#include <algorithm>

namespace kv {
namespace {

// Redraws come no faster than a screen refreshes.
constexpr int kFrameMilliseconds = 16;

// Multiplies before dividing to keep the precision of whole numbers: from 255 to 0 at level 21 of
// 63 gives 170. The top must not be 0.
int Mix(int from, int to, int level, int top) { return from + (to - from) * level / top; }

}  // namespace

int FadeLevel(long long steps, int between_colors, bool showing, bool all_the_time) {
  const int top = between_colors - 1;
  if (top < 1) return std::max(top, 0);
  if (showing) steps += top;
  if (!all_the_time && steps >= top) return top;
  // One pulse is 2 * top steps, up and back down. With 64 colours top is 63, so step 100 lies on
  // the way down at level 126 - 100 = 26.
  const long long phase = steps % (2LL * top);
  return static_cast<int>(phase <= top ? phase : 2LL * top - phase);
}

FadingLabel::FadingLabel(QWidget* parent) : QLabel(parent) {
  // Read before the first Tick, which overwrites this same palette entry with the mixed colour.
  font_colour_ = palette().color(QPalette::WindowText);
  connect(&timer_, &QTimer::timeout, this, &FadingLabel::Tick);
}

void FadingLabel::SetFade(bool on) {
  fade_ = on;
  Restart();
}
void FadingLabel::SetFadeSpeed(int milliseconds) {
  // Tick divides by the speed, so it must stay above 0.
  fade_speed_ = std::max(1, milliseconds);
  Restart();
}
void FadingLabel::SetBetweenColors(int count) {
  between_colors_ = std::max(1, count);
  Restart();
}
void FadingLabel::SetFadeAlltheTime(bool on) {
  all_the_time_ = on;
  Restart();
}
void FadingLabel::SetShowing(bool on) {
  showing_ = on;
  Restart();
}
void FadingLabel::SetFontColour(const QColor& colour) {
  font_colour_ = colour;
  Restart();
}

void FadingLabel::showEvent(QShowEvent* event) {
  QLabel::showEvent(event);
  Restart();
}

void FadingLabel::hideEvent(QHideEvent* event) {
  QLabel::hideEvent(event);
  timer_.stop();
}

void FadingLabel::Restart() {
  timer_.stop();
  // No real level is -1, so the next Tick sets the colour even when the level is the same but the
  // font colour has changed.
  level_ = -1;
  clock_.start();
  Tick();
  if (fade_ && isVisible()) timer_.start(std::max(fade_speed_, kFrameMilliseconds));
}

void FadingLabel::Tick() {
  const int top = std::max(1, between_colors_ - 1);
  const int level = fade_ ? FadeLevel(clock_.elapsed() / fade_speed_, between_colors_, showing_,
                                      all_the_time_)
                          : top;
  if (level == level_) return;
  level_ = level;
  if (fade_ && !all_the_time_ && level == top) timer_.stop();
  const QColor back = palette().color(QPalette::Window);
  QPalette colours = palette();
  colours.setColor(QPalette::WindowText,
                   QColor(Mix(back.red(), font_colour_.red(), level, top),
                          Mix(back.green(), font_colour_.green(), level, top),
                          Mix(back.blue(), font_colour_.blue(), level, top)));
  setPalette(colours);
}

}  // namespace kv
