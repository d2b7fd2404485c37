/*
 * Lowers capitals byte by byte, the copying form by running the in-place one.
 */
#include "library/FoldedText.h"

namespace kv {

std::string FoldedText(std::string_view text) {
  std::string folded(text);
  FoldInPlace(folded);
  return folded;
}

void FoldInPlace(std::span<char> text) {
  for (char& c : text) {
    // 'C' lies 2 past 'A', so it becomes 'a' + 2, 'c'.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
}

}  // namespace kv
