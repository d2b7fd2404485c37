#pragma once

#include <QDialog>
#include <QImage>
#include <QLabel>

namespace kv {

// The picture viewer: a level shot at its natural size in a borderless modal
// window on top, its client area the picture plus 12 pixels each way inside a
// raised and a lowered bevel. A click on the picture closes it; keys do not.
class TPicForm : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kBorder = 12;

  TPicForm(const QImage& picture, QWidget* parent = nullptr);

  QLabel* Image1 = nullptr;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace kv
