/*
 * Converts between a list of words and one line of text, with double quotes keeping blanks inside
 * a word.
 */
#include "core/CommandWords.h"

namespace kv {

std::vector<std::string> SplitCommandWords(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  // Kept apart from the word's text so that "" still yields an empty word.
  bool in_word = false;
  bool quoted = false;
  for (const char c : text) {
    if (c == '"') {
      // Quotes only toggle and never split: a"b c"d is the one word ab cd. An unclosed quote runs
      // to the end of the text.
      quoted = !quoted;
      in_word = true;
    } else if (!quoted && (c == ' ' || c == '\t')) {
      if (in_word) words.push_back(word);
      word.clear();
      in_word = false;
    } else {
      word += c;
      in_word = true;
    }
  }
  if (in_word) words.push_back(word);
  return words;
}

std::string JoinCommandWords(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& word : words) {
    if (!text.empty()) text += ' ';
    const bool quoted = word.empty() || word.find_first_of(" \t") != std::string::npos;
    text += quoted ? "\"" + word + "\"" : word;
  }
  return text;
}

}  // namespace kv
