#pragma once

// Where the properties dialog looks for a map's level shot.

#include <string>
#include <string_view>
#include <vector>

#include "analysis/DemoInfo.h"

namespace kv {

// The 30 maps of the game's own pak0.pk3: "q3dm0" to "q3dm19", "q3tourney1"
// to "q3tourney6", "q3ctf1" to "q3ctf4"; compared exactly, letter case included.
bool IsStandardMap(std::string_view map_name);

// The level shot's member name inside an archive: "levelshots\" + map + ".jpg".
std::string LevelShotMember(const std::string& map_name);

// The archives to try for the level shot, in order; the first that yields it
// wins. A standard map: pak0_path alone. A map whose base_folder + "/" + name
// occurs in the server's "sv_referencedPakNames": q3a_dir/<base_folder>/<map>.pk3
// alone. Otherwise the referenced paks from the last to the second (the first
// is never tried), leaving out base_folder + "/pak0" and base_folder + "/" +
// map. Names that would lead out of the game folder (a ".." part, a leading
// "/") are left out too, since they come from the demo file. base_folder is
// "baseq3" for Quake III Arena, "baseoa" for OpenArena.
std::vector<std::string> LevelShotArchives(const std::string& map_name, const DemoInfo& info,
                                           const std::string& q3a_dir,
                                           const std::string& pak0_path,
                                           const std::string& base_folder = "baseq3");

}  // namespace kv
