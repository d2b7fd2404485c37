#pragma once

// Entry names across the demo formats: a ".dm3" entry is named without its
// extension, a later format's entry (".dm_68") with it.

#include <string>

namespace kv {

// The demo's file name: the entry name plus ".dm3", or the entry name itself
// when it ends in a later format's extension ("duel.dm_68").
std::string DemoFileName(const std::string& demo_name);

// The name a rename gives the entry `old_name` when the user types `typed`: a
// later format's entry keeps its extension, which is added unless `typed`
// ends in it already (in any letter case); a ".dm3" entry takes `typed`.
std::string RenamedDemoName(const std::string& old_name, const std::string& typed);

// Whether renaming `old_name` to `new_name` keeps the demo's format: a later
// format's entry keeps its own extension, and a ".dm3" entry does not take a
// later format's extension (its file would then be taken for that format's).
bool KeepsDemoFormat(const std::string& old_name, const std::string& new_name);

}  // namespace kv
