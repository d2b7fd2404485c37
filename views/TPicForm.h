#pragma once

#include <QDialog>
#include <QImage>
#include <QLabel>

namespace kv {

// The picture viewer: a level shot at its natural size in a borderless modal
// window on top, its client area the picture plus 12 pixels each way inside a
// raised and a lowered bevel, centred on the screen that holds its parent. A
// picture too large for that screen is scaled down to fit it. A click on the
// picture closes it; keys do not.
class TPicForm : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kBorder = 12;

  TPicForm(const QImage& picture, QWidget* parent = nullptr);

  // The size a picture of `stored` size is shown at in a viewer that must fit
  // `screen` (the available area of a screen): its own size, or smaller with
  // its aspect kept.
  static QSize ShownSize(QSize stored, const QRect& screen);
  // The available area of the screen that holds `widget` (the primary screen
  // when it has none).
  static QRect ScreenOf(const QWidget* widget);

  QLabel* Image1 = nullptr;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace kv
