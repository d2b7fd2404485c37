#pragma once

// What the engine of a game installation takes: the demo formats it plays and
// how long a chain of demos it can hold. Each kind of installation has its
// row; the settings may name the demo formats of the current one instead.
//
// | Kind                 | Demo formats played        | Command buffer | Variables |
// |----------------------|----------------------------|----------------|-----------|
// | Quake III Arena 1.32 | .dm_66 .dm_67 .dm_68       | 16 KiB         | 1024      |
// | ioquake3             | .dm_66 .dm_67 .dm_68 .dm_71| 128 KiB        | 2048      |
// | Quake3e              | .dm_66 .dm_67 .dm_68 .dm_71| 64 KiB         | 2048      |
// | OpenArena            | .dm_66 .dm_67 .dm_71       | 128 KiB        | 2048      |
//
// ".dm3" and ".dm_48" demos need the engines of their time (1.17 to 1.27),
// which none of these is. The engine reads the whole launch file into its
// command buffer at once ("Cbuf_InsertText overflowed" beyond it) and every
// demo takes one variable ("Too many cvars" ends the engine beyond its room),
// so a play list is held to the limits below, which leave room for the
// commands around the launch file and for the game's own variables
// (OpenArena holds 485 in its menu and 621 while a demo plays).

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/GameInstall.h"
#include "core/Settings.h"

namespace kv {

enum class EngineKind { Quake3, IoQuake3, Quake3e, OpenArena };

struct EngineRules {
  EngineKind kind;
  // The numbers of the demo extensions the engine plays: 3 for ".dm3", 68
  // for ".dm_68".
  std::vector<int> demo_formats;
  std::size_t max_launch_file_bytes;  // the largest launch file taken
  std::size_t max_demos;              // the most demos in one play list
};

// The kind of an installation: OpenArena for a "baseoa" game; else by the
// engine's file name: "ioquake3..." ioquake3, "quake3e..." Quake3e, any other
// Quake III Arena 1.32.
EngineKind EngineKindOf(const GameInstall& game);

// "Quake III Arena 1.32", "ioquake3", "Quake3e" or "OpenArena".
std::string EngineName(EngineKind kind);

// The row of a kind in the table above.
EngineRules RulesOfKind(EngineKind kind);

// The rules of the settings' installation; a valid settings.demo_protocols
// takes the place of the kind's demo formats.
EngineRules EngineRulesOf(const Settings& settings);

// The numbers of a demo_protocols setting: decimal numbers separated by
// blanks or commas ("3 66 67 68"). No value for an empty text or one that
// holds anything else.
std::optional<std::vector<int>> ParseDemoFormats(const std::string& text);

// The number of a demo's format by its name as the lists hold it: the
// protocol of a later extension (".dm_68" gives 68), 3 for a ".dm3" demo
// (named without its extension).
int DemoFormatOf(const std::string& demo_name);

// ".dm3" for 3, ".dm_<n>" for any other number.
std::string DemoFormatExtension(int format);

}  // namespace kv
