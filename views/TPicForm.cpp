/*
 * Shows one picture in a frameless modal window that closes when a mouse button is released on it.
 * The constructor does the layout: ScreenOf picks the area, ShownSize fits the picture into it,
 * and the window becomes the picture plus its border, centred there.
 */
#include "views/TPicForm.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <qdrawutil.h>

#include <algorithm>

namespace kv {

TPicForm::TPicForm(const QImage& picture, QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName("PicForm");
  setWindowTitle("PicForm");
  setAttribute(Qt::WA_DeleteOnClose);
  setModal(true);
  const QRect screen = ScreenOf(parent);
  const QSize shown = ShownSize(picture.size(), screen);
  Image1 = new QLabel(this);
  Image1->setObjectName("Image1");
  Image1->setPixmap(QPixmap::fromImage(
      shown == picture.size() ? picture : picture.scaled(shown, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
  Image1->setGeometry(5, 5, shown.width(), shown.height());
  Image1->setCursor(Qt::PointingHandCursor);
  Image1->installEventFilter(this);
  setFixedSize(Image1->width() + kBorder, Image1->height() + kBorder);
  move(screen.x() + (screen.width() - width()) / 2, screen.y() + (screen.height() - height()) / 2);
}

// A picture that fits keeps its size and is not enlarged. One of 2000 × 1000 with room for 1000 ×
// 800 becomes 1000 × 500; a very thin one keeps at least 1 pixel each way.
QSize TPicForm::ShownSize(QSize stored, const QRect& screen) {
  const QSize room(std::max(1, screen.width() - kBorder), std::max(1, screen.height() - kBorder));
  if (stored.width() <= room.width() && stored.height() <= room.height()) return stored;
  return stored.scaled(room, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

QRect TPicForm::ScreenOf(const QWidget* widget) {
  const QScreen* screen = widget != nullptr ? widget->screen() : nullptr;
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  // With no screen at all, an assumed area still gives the layout a size.
  return screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

void TPicForm::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // A raised bevel of 3 pixels outside, a sunken one of 3 just inside it.
  qDrawShadePanel(&painter, rect(), palette(), false, 3);
  qDrawShadePanel(&painter, rect().adjusted(3, 3, -3, -3), palette(), true, 3);
}

// Escape and Enter, which close an ordinary dialog, leave this one open.
void TPicForm::keyPressEvent(QKeyEvent* event) { event->accept(); }

bool TPicForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Image1 && event->type() == QEvent::MouseButtonRelease) {
    // WA_DeleteOnClose deletes the form later, from the event loop, so the label still exists when
    // the filter returns.
    close();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace kv
