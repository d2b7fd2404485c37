#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "analysis/DemoInfo.h"

namespace kv {

// Where `pattern` first occurs in `text` from `from` on; npos when it does
// not. Info texts hold a backslash every few bytes, so a search that starts
// over at each backslash (as std::string_view::find does for keys) is slow;
// memmem is not.
std::size_t FindPattern(std::string_view text, std::string_view pattern, std::size_t from = 0);

// The value of `key` (given with its leading backslash, e.g. "\model") in a
// backslash-separated info text: the first occurrence of key + "\" anywhere in
// the text, plain and case-sensitive, and the bytes after it up to the next
// backslash or the end. "-1" when the pattern does not occur; an empty value
// stays empty.
std::string InfoValue(std::string_view text, std::string_view key);
// The same value as a view into `text`; no value when the pattern does not
// occur.
std::optional<std::string_view> FindInfoValue(std::string_view text, std::string_view key);

// One key of a lookup of several at once, given as FindInfoValue takes it:
// a leading backslash and no other. The value found is the first
// occurrence's, or the last one's when `last` is set.
struct InfoKeyLookup {
  std::string_view key;
  bool last = false;
  std::optional<std::string_view> value;
};

// The values FindInfoValue finds for each key, found in one pass over the
// text however many keys there are: the pass steps from backslash to
// backslash, so long values cost little.
void FindInfoValues(std::string_view text, std::span<InfoKeyLookup> lookups);

// The same lookup in the demo's server info for the whole key: callers name
// it without its leading backslash (e.g. "sv_hostname"), which is added, so
// a key that ends another key ("gamename" in "com_gamename") does not match.
std::string ServerInfoValue(const DemoInfo& info, std::string_view key);

// "0" -> "NO", "1" -> "YES", anything else (a missing "-1" too) -> "N/A".
std::string YesNoText(std::string_view value);

// "-1" (missing) -> "N/A", "0" -> "N/S", anything else -> the value itself.
std::string LimitText(std::string_view value);

}  // namespace kv
