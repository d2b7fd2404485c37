#pragma once

// The letter case the library's searches ignore.

#include <span>
#include <string>
#include <string_view>

namespace kv {

// The text with ASCII capitals lowered; other bytes (the demos' 8-bit and
// UTF-8 texts) stay as they are, so a search never depends on the locale.
std::string FoldedText(std::string_view text);
// The same folding of bytes in place.
void FoldInPlace(std::span<char> text);

}  // namespace kv
