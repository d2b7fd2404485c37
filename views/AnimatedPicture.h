#pragma once

#include <QPixmap>
#include <QTimer>
#include <QWidget>

namespace kv {

// A looping animation from a horizontal strip of equally wide frames, each
// drawn stretched to the control's box. It runs only while it is shown.
class AnimatedPicture : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kFrameMilliseconds = 70;

  explicit AnimatedPicture(QWidget* parent = nullptr);

  // The strip holds width / frame_width frames; an empty strip draws nothing.
  void SetFrames(const QPixmap& strip, int frame_width);
  int FrameCount() const { return frame_count_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void NextFrame();

  QPixmap strip_;
  int frame_width_ = 0;
  int frame_count_ = 0;
  int frame_ = 0;
  QTimer timer_;
};

}  // namespace kv
