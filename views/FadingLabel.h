#pragma once

#include <QColor>
#include <QElapsedTimer>
#include <QLabel>
#include <QTimer>

namespace kv {

// How far a pulsing caption stands from the background after `steps` timer
// ticks: 0 is the background colour, between_colors - 1 the font colour. The
// caption climbs in between_colors - 1 steps and falls back in as many; it
// starts at the background, or at the font colour when `showing`. Without
// `all_the_time` it stops once it has reached the font colour.
int FadeLevel(long long steps, int between_colors, bool showing, bool all_the_time);

// A label whose caption colour pulses between its background and its font
// colour, one step per FadeSpeed milliseconds, while it is shown. The colour
// follows the clock rather than counting ticks, and is redrawn at most at the
// screen's pace, so a FadeSpeed of 2 ms costs no more than a slower one.
class FadingLabel : public QLabel {
  Q_OBJECT
 public:
  explicit FadingLabel(QWidget* parent = nullptr);

  void SetFade(bool on);
  void SetFadeSpeed(int milliseconds);
  void SetBetweenColors(int count);
  void SetFadeAlltheTime(bool on);
  void SetShowing(bool on);
  // The colour the caption reaches; the background is the label's window colour.
  void SetFontColour(const QColor& colour);

  // The caption's colour now.
  QColor CaptionColour() const { return palette().color(QPalette::WindowText); }

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void Restart();
  void Tick();

  bool fade_ = false;
  int fade_speed_ = 2;
  int between_colors_ = 64;
  bool all_the_time_ = false;
  bool showing_ = false;
  QColor font_colour_;
  QElapsedTimer clock_;
  QTimer timer_;
  int level_ = -1;
};

}  // namespace kv
