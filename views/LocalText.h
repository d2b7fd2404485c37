#pragma once

// The program's text is 8-bit strings in the user's locale; Qt's is UTF-16.

#include <QString>
#include <string>

namespace kv {

inline QString Local(const std::string& text) { return QString::fromLocal8Bit(text); }
inline std::string Local(const QString& text) { return text.toLocal8Bit().toStdString(); }

}  // namespace kv
