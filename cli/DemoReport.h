#pragma once

// What --info and --list print: one demo's full scan, a folder's listing, as
// text for people or as JSON for programs. The JSON keys are documented in
// the read-me and only ever added to.

#include <string>
#include <vector>

#include "analysis/DemoInfo.h"
#include "cli/JsonWriter.h"
#include "core/DemoEntry.h"

namespace kv {

// The lines --info prints for the demo file at path, scanned as `info`.
std::string DemoInfoText(const std::string& path, const DemoInfo& info);

// The JSON object --info prints for the demo file at path, scanned as `info`.
void WriteDemoInfoJson(JsonWriter& json, const std::string& path, const DemoInfo& info);

// One line per entry: name, map, length, separated by tabs.
std::string DemoListText(const std::vector<DemoEntry>& entries);

// The JSON object of one listed entry.
void WriteDemoEntryJson(JsonWriter& json, const DemoEntry& entry);

}  // namespace kv
