#pragma once

// The facts of a stored demo that the database never searches or sorts by,
// packed into the bytes of one column: a row of few columns is stored and
// read for much less than one column per fact. Numbers are written low byte
// first, a text as its length (4 bytes) and its bytes, a value that may be
// missing as a flag byte and, when present, the value.

#include <string>
#include <string_view>

#include "library/IndexedDemo.h"

namespace kv {

// Everything of `demo` but its folder, file name and recording time, packed
// into `bytes`, which are replaced; their room is reused. The file's key and
// list entry come first, the players last.
void PackFacts(const IndexedDemo& demo, std::string& bytes);

// How much of the packed facts to read.
enum class FactsPart {
  kFile,  // the file's size, time and inode, its demo name and list entry
  kAll,
};

// Reads packed facts into `demo` as far as they are whole: a field cut
// short, or one claiming more bytes than follow, ends the reading and leaves
// it and the fields after it as they were.
void UnpackFacts(std::string_view bytes, IndexedDemo& demo, FactsPart part = FactsPart::kAll);

}  // namespace kv
