#include "views/TPicForm.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <qdrawutil.h>

namespace kv {

TPicForm::TPicForm(const QImage& picture, QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName("PicForm");
  setWindowTitle("PicForm");
  setAttribute(Qt::WA_DeleteOnClose);
  setModal(true);
  Image1 = new QLabel(this);
  Image1->setObjectName("Image1");
  Image1->setPixmap(QPixmap::fromImage(picture));
  Image1->setGeometry(5, 5, picture.width(), picture.height());
  Image1->setCursor(Qt::PointingHandCursor);
  Image1->installEventFilter(this);
  setFixedSize(Image1->width() + kBorder, Image1->height() + kBorder);
  if (QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->geometry().center() - QPoint(width() / 2, height() / 2));
}

void TPicForm::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  qDrawShadePanel(&painter, rect(), palette(), false, 3);
  qDrawShadePanel(&painter, rect().adjusted(3, 3, -3, -3), palette(), true, 3);
}

// Escape and Enter, which close an ordinary dialog, leave this one open.
void TPicForm::keyPressEvent(QKeyEvent* event) { event->accept(); }

bool TPicForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Image1 && event->type() == QEvent::MouseButtonRelease) {
    close();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace kv
