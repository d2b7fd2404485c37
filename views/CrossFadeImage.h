#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>
#include <chrono>

namespace kv {

// A picture that cross-fades: it holds a start picture (PicFrom), an end
// picture (PicTo) and a fill colour. StartFade blends from the start picture
// (the fill colour when it is empty) to the end picture in BlendRate steps and
// returns when done. Setting the start picture shows it until the next fade;
// between fades the control shows where the last fade ended.
class CrossFadeImage : public QWidget {
  Q_OBJECT
 public:
  // Each step's share of a fade: 250 steps take 375 ms, quick enough that
  // the window never feels stuck and long enough to be seen.
  static constexpr std::chrono::microseconds kStepTime{1500};

  explicit CrossFadeImage(QWidget* parent = nullptr);

  void SetPicFrom(const QImage& picture);
  const QImage& PicTo() const { return to_; }
  void SetPicTo(const QImage& picture);

  void SetColorTo(const QColor& colour);
  void SetBlendRate(int steps);
  // On: pictures are stretched to the control's size. Off: the control takes
  // the end picture's size.
  void SetStretchToFit(bool on);
  // On: pending window events run after each step.
  void SetProcessMsgs(bool on) { process_messages_ = on; }

  // Runs the fade and returns when the end picture shows. A hidden control
  // shows the end picture at once. Steps whose time has passed while an
  // earlier one drew are not drawn, so a slow screen never stretches a fade.
  void StartFade();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  struct Scaled {
    qint64 key = 0;
    QImage image;
  };
  const QImage& ScaledFor(const QImage& picture, Scaled& cache) const;

  QImage from_;
  QImage to_;
  QColor fill_ = Qt::black;
  int steps_ = 250;
  bool stretch_ = false;
  bool process_messages_ = false;
  double progress_ = 1.0;  // 0 shows the start picture, 1 the end picture
  mutable Scaled scaled_from_;
  mutable Scaled scaled_to_;
};

}  // namespace kv
