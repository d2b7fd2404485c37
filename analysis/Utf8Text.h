#pragma once

// Texts of demos that record in UTF-8 (Quake Live's protocol 91), made into
// the program's own 8-bit text in the user's locale.

#include <string>
#include <string_view>

namespace kv {

// `text` read as UTF-8 and written in the multibyte encoding of the current
// LC_CTYPE locale: unchanged in a UTF-8 locale, each character its one byte
// in a single-byte one. A character the locale cannot write, and each byte of
// a malformed sequence, becomes "?".
std::string Utf8ToLocal(std::string_view text);

}  // namespace kv
