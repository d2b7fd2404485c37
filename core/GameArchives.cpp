/*
 * Lists the pk3 archives of game folders in the order in which a member should be looked up. Each
 * folder is read and sorted into load order, and that order is then reversed, because the archive
 * loaded last wins. ArchivesToTry puts the caller's preferred archives in front and drops repeats.
 * The folders are read afresh on every call and nothing is kept between calls.
 */
#include "core/GameArchives.h"

#include <algorithm>
#include <filesystem>

namespace kv {
namespace {

// The engine's path comparison: a to z as capitals, "\" and ":" as "/".
int EngineNameChar(unsigned char c) {
  // Folding to capitals matters for characters between the two cases: "_" (95) sorts after "A"
  // (65) but before "a" (97), so "paka.pk3" comes before "pak_.pk3".
  if (c >= 'a' && c <= 'z') return c - ('a' - 'A');
  if (c == '\\' || c == ':') return '/';
  return c;
}

// The engine's order; names it takes as equal keep their byte order, so the
// result does not depend on the order the folder lists them in.
bool EngineNameLess(const std::string& a, const std::string& b) {
  const auto less = [](char x, char y) {
    return EngineNameChar(static_cast<unsigned char>(x)) <
           EngineNameChar(static_cast<unsigned char>(y));
  };
  if (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), less)) return true;
  if (std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), less)) return false;
  // "PAK0.pk3" and "pak0.pk3" fold to the same name; the plain comparison puts the capitals first.
  return a < b;
}

bool IsArchiveName(const std::string& name) {
  // Without this test, size() - 4 would wrap around for a shorter name and substr would throw.
  if (name.size() < 4) return false;
  std::string extension = name.substr(name.size() - 4);
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(EngineNameChar(c)); });
  return extension == ".PK3";
}

}  // namespace

std::vector<std::string> ArchivesInLoadOrder(const std::string& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // A separate error code, so one entry whose type cannot be read is skipped without ending the
    // loop, which stops once ec is set.
    std::error_code type_error;
    if (IsArchiveName(name) && it->is_regular_file(type_error)) names.push_back(name);
  }
  std::sort(names.begin(), names.end(), EngineNameLess);
  std::vector<std::string> paths;
  paths.reserve(names.size());
  for (const std::string& name : names) paths.push_back(dir + "/" + name);
  return paths;
}

std::vector<std::string> ArchiveSearchOrder(const std::vector<std::string>& dirs) {
  std::vector<std::string> order;
  for (const std::string& dir : dirs) {
    if (dir.empty()) continue;
    const std::vector<std::string> loaded = ArchivesInLoadOrder(dir);
    // Reversed: pak0, pak1, pak2 in load order are searched as pak2, pak1, pak0.
    order.insert(order.end(), loaded.rbegin(), loaded.rend());
  }
  return order;
}

std::vector<std::string> ArchivesToTry(const std::vector<std::string>& first,
                                       const std::vector<std::string>& dirs) {
  std::vector<std::string> archives;
  for (const std::vector<std::string>& part : {first, ArchiveSearchOrder(dirs)}) {
    for (const std::string& archive : part) {
      // Paths are compared as text, and a repeated archive keeps its earlier place, so those in
      // first stay ahead.
      if (std::find(archives.begin(), archives.end(), archive) == archives.end()) {
        archives.push_back(archive);
      }
    }
  }
  return archives;
}

}  // namespace kv
