#pragma once

// Putting a description into one of the dialogs' editors. A line beyond
// kMaxEditableLine characters would be laid out whole at every keystroke
// (seconds for a line of a megabyte): such a text is shown read-only, cut into
// short display lines after a note saying so, and is never written back, so
// the file stays as it is.

#include <QString>

class QPlainTextEdit;

namespace kv {

// Some 1,700 words in one paragraph: longer than any line written by hand.
inline constexpr qsizetype kMaxEditableLine = 10000;

// The first line of a description shown read-only.
QString ReadOnlyDescriptionNote();

// Shows `text` in `editor`: editable when every line is at most
// kMaxEditableLine characters long, else read-only as above. True when the
// editor holds the text itself and may be saved.
bool ShowDescription(QPlainTextEdit& editor, const QString& text);

}  // namespace kv
