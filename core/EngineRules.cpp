/*
 * Works out which demo formats an engine plays and how large a launch file and play list it takes.
 * The installation described by the settings is sorted into a kind by its base folder and engine
 * file name, and the kind gives a row of limits. A readable list of formats in the settings then
 * replaces that row's formats and leaves its limits alone. The last two functions turn a demo's
 * name into its format number and that number into an extension.
 */
#include "core/EngineRules.h"

#include <algorithm>
#include <filesystem>

#include "core/DecimalText.h"
#include "protocol/DemoProtocol.h"

namespace kv {
namespace {

// Room kept free in the command buffer for the commands the engine holds
// besides the launch file (the rest of its command line, the settings it ran).
constexpr std::size_t kCommandRoom = 4096;
constexpr std::size_t KiB = 1024;

}  // namespace

EngineKind EngineKindOf(const GameInstall& game) {
  // The base folder decides first, so an engine file named ioquake3 that runs baseoa still counts
  // as OpenArena.
  if (game.base_folder == kOpenArenaBaseFolder) return EngineKind::OpenArena;
  const std::string file = std::filesystem::path(game.engine).filename().string();
  if (file.starts_with("ioquake3")) return EngineKind::IoQuake3;
  if (file.starts_with("quake3e")) return EngineKind::Quake3e;
  return EngineKind::Quake3;
}

std::string EngineName(EngineKind kind) {
  switch (kind) {
    case EngineKind::IoQuake3: return "ioquake3";
    case EngineKind::Quake3e: return "Quake3e";
    case EngineKind::OpenArena: return "OpenArena";
    case EngineKind::Quake3: break;
  }
  return "Quake III Arena 1.32";
}

EngineRules RulesOfKind(EngineKind kind) {
  switch (kind) {
    case EngineKind::IoQuake3:
      return {kind, {66, 67, 68, 71}, 128 * KiB - kCommandRoom, 1024};
    case EngineKind::Quake3e:
      return {kind, {66, 67, 68, 71}, 64 * KiB - kCommandRoom, 1024};
    case EngineKind::OpenArena:
      return {kind, {66, 67, 71}, 128 * KiB - kCommandRoom, 1024};
    case EngineKind::Quake3:
      break;
  }
  // 16 * 1024 - 4096 leaves 12288 bytes for the launch file.
  return {EngineKind::Quake3, {66, 67, 68}, 16 * KiB - kCommandRoom, 256};
}

EngineRules EngineRulesOf(const Settings& settings) {
  EngineRules rules = RulesOfKind(EngineKindOf(InstallFromSettings(settings)));
  if (auto formats = ParseDemoFormats(settings.demo_protocols)) rules.demo_formats = std::move(*formats);
  return rules;
}

std::optional<std::vector<int>> ParseDemoFormats(const std::string& text) {
  constexpr char kSeparators[] = " ,\t";
  std::vector<int> formats;
  std::size_t end = 0;
  for (std::size_t start = text.find_first_not_of(kSeparators); start != std::string::npos;
       start = text.find_first_not_of(kSeparators, end)) {
    // No separator follows the last number, so find_first_of gives npos and min turns it into the
    // text's end. In "66,68" the numbers span 0 to 2 and 3 to 5.
    end = std::min(text.find_first_of(kSeparators, start), text.size());
    const std::optional<int> number = ParseDecimal(std::string_view(text).substr(start, end - start));
    // One bad word discards the whole list, and EngineRulesOf then keeps the kind's own formats.
    if (!number || *number <= 0) return std::nullopt;
    formats.push_back(*number);
  }
  if (formats.empty()) return std::nullopt;
  return formats;
}

int DemoFormatOf(const std::string& demo_name) {
  return protocol::ProtocolOfDemoName(demo_name).value_or(3);
}

std::string DemoFormatExtension(int format) {
  return format == 3 ? std::string(".dm3") : ".dm_" + std::to_string(format);
}

}  // namespace kv
