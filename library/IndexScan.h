#pragma once

// One demo file read for the library: its key and the facts of its full scan.

#include <optional>
#include <string>

#include "library/IndexedDemo.h"

namespace kv {

// The key of the file `file_name` in `folder` as the file system shows it now;
// no value when it cannot be read or is not a regular file.
std::optional<DemoFileKey> FileKeyOf(const std::string& folder, const std::string& file_name);

// The facts the library keeps of that file, by its full scan; no value when
// the file cannot be read.
std::optional<IndexedDemo> ScanForIndex(const std::string& folder, const std::string& file_name);
// The same, of the file whose key was just taken (FileKeyOf).
std::optional<IndexedDemo> ScanForIndex(DemoFileKey key);

}  // namespace kv
