/*
 * Turns file names from the command line into entries of their folder's demo listing. The first
 * file fixes the folder and has it listed once; later files are checked against that folder and
 * looked up in the same listing. The first file that fails ends the work.
 */
#include "cli/NamedDemos.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "cli/CommandLine.h"
#include "core/DemoListing.h"
#include "core/DemoNames.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

// A refusal carries no folder and no entries, so callers must test the error first.
NamedDemos Refused(int exit_code, std::string error) {
  NamedDemos refused;
  refused.error = std::move(error);
  refused.exit_code = exit_code;
  return refused;
}

}  // namespace

NamedDemos ResolveNamedDemos(const std::vector<std::string>& files) {
  NamedDemos named;
  std::vector<DemoEntry> listing;
  for (const std::string& file : files) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec) || ::access(file.c_str(), R_OK) != 0)
      return Refused(kExitUnreadable, "cannot read " + file);
    const fs::path path = fs::absolute(file, ec).lexically_normal();
    const std::string folder = path.parent_path().string();
    // Still empty only for the first file, as an absolute file path has a parent folder.
    if (named.folder.empty()) {
      named.folder = folder;
      listing = ListDemoDirectory(folder);
    } else if (!fs::equivalent(folder, named.folder, ec)) {
      return Refused(kExitUsage, "the demo files must lie in one folder: " + file);
    }
    const std::string file_name = path.filename().string();
    const auto entry = std::find_if(listing.begin(), listing.end(), [&](const DemoEntry& listed) {
      return DemoFileName(listed.demo_name) == file_name;
    });
    if (entry == listing.end()) return Refused(kExitUnreadable, "not a demo file: " + file);
    named.entries.push_back(*entry);
  }
  return named;
}

}  // namespace kv
