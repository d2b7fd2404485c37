#pragma once

#include <QPlainTextEdit>
#include <QWidget>

namespace kv {

// The read-me shown in a plain text window of the program's own, for desktops
// that have no program to open a text file with: the text read-only in a fixed
// pitch face (the read-me lines up its key table in columns), the file's name
// as the caption. It is destroyed when it closes.
class ReadMeWindow : public QWidget {
  Q_OBJECT
 public:
  ReadMeWindow(const QString& title, const QString& text, QWidget* parent = nullptr);

  QPlainTextEdit* Text = nullptr;
};

}  // namespace kv
