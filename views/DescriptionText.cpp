/*
 * Measures the longest line of a text to choose between an editable view of the text itself and a
 * read-only copy with a note and added line breaks.
 */
#include "views/DescriptionText.h"

#include <QLocale>
#include <QPlainTextEdit>
#include <algorithm>

namespace kv {
namespace {

// Display lines of the read-only view: short enough to lay out at once.
constexpr qsizetype kDisplayLine = 1000;

qsizetype LongestLine(const QString& text) {
  qsizetype longest = 0;
  qsizetype start = 0;
  // Start may equal the size, so an empty text or one ending in a line break still counts its
  // last, empty line. "ab\ncde" gives lengths 2 and 3.
  while (start <= text.size()) {
    qsizetype end = text.indexOf(QLatin1Char('\n'), start);
    if (end < 0) end = text.size();
    longest = std::max(longest, end - start);
    start = end + 1;
  }
  return longest;
}

}  // namespace

QString ReadOnlyDescriptionNote() {
  return QStringLiteral("[This description has a line of more than %1 characters. It is shown here "
                        "read-only, cut into lines, and its file is kept as it is.]")
      .arg(QLocale(QLocale::English).toString(qlonglong{kMaxEditableLine}));
}

bool ShowDescription(QPlainTextEdit& editor, const QString& text) {
  const bool editable = LongestLine(text) <= kMaxEditableLine;
  // Set both ways, since the editor may still be read-only from an earlier text.
  editor.setReadOnly(!editable);
  if (editable) {
    editor.setPlainText(text);
    return true;
  }
  QString shown = ReadOnlyDescriptionNote() + QStringLiteral("\n\n");
  shown.reserve(shown.size() + text.size() + text.size() / kDisplayLine + 1);
  qsizetype in_line = 0;
  for (const QChar c : text) {
    if (c == QLatin1Char('\n')) {
      in_line = 0;
    } else if (in_line == kDisplayLine) {
      // The break goes in before the character that no longer fits, which then counts as the first
      // of the new line: 2,500 characters become pieces of 1,000, 1,000 and 500.
      shown += QLatin1Char('\n');
      in_line = 1;
    } else {
      ++in_line;
    }
    shown += c;
  }
  editor.setPlainText(shown);
  return false;
}

}  // namespace kv
