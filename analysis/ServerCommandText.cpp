/*
 * Cuts a server command into words and joins words back into one string. The words are views into
 * the command's text, so that text has to outlive them.
 */
#include "analysis/ServerCommandText.h"

namespace kv {

void SplitServerCommand(std::string_view text, std::vector<std::string_view>& words) {
  words.clear();
  std::size_t i = 0;
  for (;;) {
    while (i < text.size() && static_cast<unsigned char>(text[i]) <= ' ') ++i;
    if (i >= text.size() || text.compare(i, 2, "//") == 0) return;
    if (text[i] == '"') {
      const std::size_t close = text.find('"', i + 1);
      const std::size_t end = close == std::string_view::npos ? text.size() : close;
      words.push_back(text.substr(i + 1, end - i - 1));
      // Without a closing quote the word runs to the end of the text, and the next round returns.
      i = close == std::string_view::npos ? text.size() : close + 1;
      continue;
    }
    const std::size_t start = i;
    // A quote or "//" ends a bare word even without a blank before it: ab"c d" gives ab and c d.
    while (i < text.size() && static_cast<unsigned char>(text[i]) > ' ' && text[i] != '"' &&
           text.compare(i, 2, "//") != 0) {
      ++i;
    }
    words.push_back(text.substr(start, i - start));
  }
}

std::string JoinWordsFrom(const std::vector<std::string_view>& words, std::size_t first) {
  std::string joined;
  for (std::size_t i = first; i < words.size(); ++i) {
    if (i > first) joined += ' ';
    joined += words[i];
  }
  return joined;
}

}  // namespace kv
