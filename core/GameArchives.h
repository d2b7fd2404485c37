#pragma once

// The game's archives (*.pk3) in the order the engine uses them, for finding
// a picture or a sound the way the game would.

#include <string>
#include <vector>

namespace kv {

// The archives of one folder (names ending in ".pk3" in any letter case,
// regular files or links to them) as full paths, in the order the engine
// loads them: by name, compared byte by byte with the letters a to z taken as
// capitals and "\" and ":" as "/". A member of a later archive replaces the
// same member of an earlier one. A missing folder has none.
std::vector<std::string> ArchivesInLoadOrder(const std::string& dir);

// Where a member is looked for, first match wins: for each folder in turn
// (the home base folder before the base folder, as the engine searches them;
// empty names are skipped) its archives from the last loaded to the first.
std::vector<std::string> ArchiveSearchOrder(const std::vector<std::string>& dirs);

// The archives to try for a picture or a sound: `first` (where it is usually
// found) in its order, then the ArchiveSearchOrder of `dirs`, each archive
// once. The first archive that yields the member wins.
std::vector<std::string> ArchivesToTry(const std::vector<std::string>& first,
                                       const std::vector<std::string>& dirs);

}  // namespace kv
