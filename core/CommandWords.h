#pragma once

// Command-line words kept as one text: blank-separated, double quotes grouping
// blanks into one word (the quotes themselves are not part of the word).

#include <string>
#include <vector>

namespace kv {

// The words of `text`: blanks and tabs separate them outside double quotes;
// a pair of double quotes makes a word even when empty.
std::vector<std::string> SplitCommandWords(const std::string& text);

// The text that SplitCommandWords turns back into `words`: words holding a
// blank or a tab, and empty words, in double quotes. A double quote cannot be
// part of a word.
std::string JoinCommandWords(const std::vector<std::string>& words);

}  // namespace kv
