#pragma once

// Demo files named on the command line, as the demo list knows them.

#include <string>
#include <vector>

#include "core/DemoEntry.h"

namespace kv {

struct NamedDemos {
  std::string folder;              // the files' one folder, absolute
  std::vector<DemoEntry> entries;  // one per file, in the order given
  std::string error;               // why the files cannot be used; empty when they can
  int exit_code = 0;               // kExitUnreadable or kExitUsage along with `error`
};

// The entries of the files: each must be a readable file that the listing of
// its folder shows as a demo, and all must lie in one folder.
NamedDemos ResolveNamedDemos(const std::vector<std::string>& files);

}  // namespace kv
