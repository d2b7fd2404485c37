/*
 * Turns a map name and the server's list of referenced paks into the archives to search for the
 * map's level shot. Standard maps are settled by name alone; for others the pak list is read from
 * the server info, first for the map's own pak and then, split at blanks, from its end.
 */
#include "analysis/LevelShotSearch.h"

#include <array>

#include "analysis/InfoText.h"

namespace kv {
namespace {

// The number is compared as text, so "q3dm7" matches but "q3dm07" and "q3dm7a" do not.
bool IsStandardName(std::string_view name, std::string_view prefix, int first, int last) {
  if (!name.starts_with(prefix)) return false;
  const std::string_view digits = name.substr(prefix.size());
  for (int number = first; number <= last; ++number)
    if (digits == std::to_string(number)) return true;
  return false;
}

// A relative path that stays below the folder it is joined to.
bool StaysInside(std::string_view path) {
  if (path.empty() || path.front() == '/') return false;
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    // Only a whole part counts: "baseq3/../x" is refused, while "a..b" passes.
    if (path.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

std::vector<std::string> SplitAtBlanks(std::string_view text) {
  std::vector<std::string> names;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = std::min(text.find(' ', start), text.size());
    // Blanks in a row or at the ends give no empty names.
    if (end > start) names.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return names;
}

}  // namespace

bool IsStandardMap(std::string_view map_name) {
  return IsStandardName(map_name, "q3dm", 0, 19) || IsStandardName(map_name, "q3tourney", 1, 6) ||
         IsStandardName(map_name, "q3ctf", 1, 4);
}

std::string LevelShotMember(const std::string& map_name) {
  return "levelshots\\" + map_name + ".jpg";
}

std::vector<std::string> LevelShotArchives(const std::string& map_name, const DemoInfo& info,
                                           const std::string& q3a_dir,
                                           const std::string& pak0_path,
                                           const std::string& base_folder) {
  if (IsStandardMap(map_name)) return {pak0_path};
  const std::string referenced = ServerInfoValue(info, "sv_referencedPakNames");
  const std::string own_pak = base_folder + "/" + map_name;
  if (referenced.find(own_pak) != std::string::npos) {
    if (!StaysInside(own_pak)) return {};
    return {q3a_dir + "/" + own_pak + ".pk3"};
  }
  const std::vector<std::string> names = SplitAtBlanks(referenced);
  std::vector<std::string> archives;
  // The test comes before the decrement, so three names are visited as 2, then 1. With one name or
  // none the body never runs, and the unsigned index is not used after it wraps.
  for (std::size_t i = names.size(); i-- > 1;) {
    if (names[i] == base_folder + "/pak0" || names[i] == own_pak || !StaysInside(names[i])) continue;
    archives.push_back(q3a_dir + "/" + names[i] + ".pk3");
  }
  return archives;
}

}  // namespace kv
