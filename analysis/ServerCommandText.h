#pragma once

// Reading the server commands of a demo the way the game splits them.

#include <string>
#include <string_view>
#include <vector>

namespace kv {

// The words of a command text: runs of characters above the blank, or the
// text between two double quotes (without them); "//" outside quotes ends the
// text.
void SplitServerCommand(std::string_view text, std::vector<std::string_view>& words);

// The words from `first` on, joined by single blanks.
std::string JoinWordsFrom(const std::vector<std::string_view>& words, std::size_t first);

}  // namespace kv
