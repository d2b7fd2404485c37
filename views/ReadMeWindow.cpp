/*
 * Builds a window filled by a read-only, unwrapped text view, sizes it from the font's metrics and
 * centres it on the primary screen.
 */
#include "views/ReadMeWindow.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

namespace kv {

// Qt::Window keeps this a window of its own even with a parent.
ReadMeWindow::ReadMeWindow(const QString& title, const QString& text, QWidget* parent)
    : QWidget(parent, Qt::Window) {
  setObjectName("ReadMe");
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(title);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  Text = new QPlainTextEdit(this);
  Text->setObjectName("ReadMeText");
  Text->setReadOnly(true);
  Text->setLineWrapMode(QPlainTextEdit::NoWrap);
  Text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  Text->setPlainText(text);
  layout->addWidget(Text);

  // Wide enough for the read-me's 80 columns, within the available area.
  const QFontMetrics metrics(Text->font());
  // Four spare columns and 24 extra pixels in width, 40 lines in height; boundedTo below cuts each
  // side to the screen.
  QSize size(metrics.horizontalAdvance(QString(84, 'x')) + 24, metrics.lineSpacing() * 40);
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    size = size.boundedTo(area.size());
    resize(size);
    move(area.center() - QPoint(size.width() / 2, size.height() / 2));
  } else {
    resize(size);
  }
}

}  // namespace kv
