/*
 * Decides whether the game can play a demo or a whole play list, and words the refusal for the
 * user. PlayTargetOf first condenses the settings into a PlayTarget, which the per-demo checks
 * then read without going back to the settings. WhyUnplayable runs those checks on one demo.
 * PlayListRefusal runs it over the list, then tests the engine's limits, and asks
 * UnplayableDemoMessage last. Throughout, an empty optional means that nothing was found against
 * the demo or list.
 */
#include "core/DemoPlayability.h"

#include <algorithm>
#include <filesystem>

#include "core/GameInstall.h"
#include "core/PlayList.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

// fs::equivalent sees through symbolic links but fails when a folder does not exist; the error
// code keeps that from throwing, and the comparison falls back to the spelling. The added slash
// makes "/q/demos" and "/q/demos/" both normalise to "/q/demos/".
bool SameFolder(const std::string& a, const std::string& b) {
  std::error_code ec;
  return fs::equivalent(a, b, ec) || fs::path(a + "/").lexically_normal() == fs::path(b + "/").lexically_normal();
}

std::string Quoted(const DemoEntry& entry) { return "\"" + entry.demo_name + "\""; }

// "a", "a and b", "a, b and c"
std::string ListText(const std::vector<std::string>& words) {
  std::string text;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i > 0) text += i + 1 == words.size() ? " and " : ", ";
    text += words[i];
  }
  return text;
}

// One reason a demo cannot be played, or none. The checks run in the order of
// kDemoChecks, and the first reason found is the one given, so a check that
// knows a demo better (its name splits, it is of a game the engine does not
// run) comes before the general rule of the engine's formats.
using DemoCheck = std::optional<std::string> (*)(const DemoEntry&, const PlayTarget&);

std::optional<std::string> NameCheck(const DemoEntry& entry, const PlayTarget&) {
  return UnsafeNameMessage(entry.demo_name);
}

// The folders were compared once in PlayTargetOf, so this check only reads the stored result and
// touches no file system, however many demos are asked about.
std::optional<std::string> FolderCheck(const DemoEntry& entry, const PlayTarget& target) {
  if (target.demos_dir_read) return std::nullopt;
  return "The demo " + Quoted(entry) + " cannot be played: it is in " + target.demos_dir +
         ", and the game plays demos only from " + ListText(target.engine_demo_dirs) +
         ". Move the demo there, or set the demo directory to one of those folders.";
}

// The format number must be among those in the engine's rules; otherwise the same list of numbers
// is turned into extensions for the message, so the text cannot disagree with the test.
std::optional<std::string> FormatCheck(const DemoEntry& entry, const PlayTarget& target) {
  const std::vector<int>& played = target.rules.demo_formats;
  const int format = DemoFormatOf(entry.demo_name);
  if (std::find(played.begin(), played.end(), format) != played.end()) return std::nullopt;
  std::vector<std::string> extensions;
  for (const int number : played) extensions.push_back(DemoFormatExtension(number));
  return "The demo " + Quoted(entry) + " cannot be played: it is a " + DemoFormatExtension(format) +
         " demo, and the game's engine (" + target.engine_name + ") plays only " + ListText(extensions) +
         " demos.";
}

// Said of the demo wherever it is listed; the play list adds what to do.
std::optional<std::string> QuakeLiveCheck(const DemoEntry& entry, const PlayTarget&) {
  if (!QuakeLiveDemoMessage(entry.demo_name)) return std::nullopt;
  return "The demo " + Quoted(entry) + " is a Quake Live demo: the game cannot play it.";
}

// For a Quake Live demo in a folder the engine does not read, QuakeLiveCheck answers before
// FolderCheck, so the user is not told to move a demo that would still not play.
constexpr DemoCheck kDemoChecks[] = {NameCheck, QuakeLiveCheck, FolderCheck, FormatCheck};

// Both limits are inclusive: a list of exactly max_demos demos passes, one more is refused. The
// count is tested first, so the launch text is built only for a list of acceptable length.
std::optional<std::string> LimitRefusal(const std::vector<DemoEntry>& play_list, const Settings& settings,
                                        const PlayTarget& target) {
  const EngineRules& rules = target.rules;
  if (play_list.size() > rules.max_demos) {
    return "The play list holds " + std::to_string(play_list.size()) + " demos, and the game's engine (" +
           target.engine_name + ") takes at most " + std::to_string(rules.max_demos) +
           " demos in one play list: each demo takes one of its variables, and the game needs the rest. "
           "Split the list.";
  }
  // The size is measured on the text PlayListText makes from the same list and settings, not
  // estimated, so longer demo names count in full.
  const std::size_t bytes = PlayListText(play_list, settings).size();
  if (bytes > rules.max_launch_file_bytes) {
    return "The play list makes a launch file of " + std::to_string(bytes) + " bytes, and the game's engine (" +
           target.engine_name + ") takes at most " + std::to_string(rules.max_launch_file_bytes) +
           " bytes of commands at once. Split the list, or give its demos shorter names.";
  }
  return std::nullopt;
}

}  // namespace

PlayTarget PlayTargetOf(const Settings& settings) {
  const GameInstall game = InstallFromSettings(settings);
  PlayTarget target;
  target.rules = EngineRulesOf(settings);
  target.engine_name = EngineName(target.rules.kind);
  target.demos_dir = settings.demos_dir;
  if (const std::string home = HomeBaseDir(game); !home.empty()) target.engine_demo_dirs.push_back(home + "/demos");
  // The base folder is added unconditionally, so engine_demo_dirs is never empty and FolderCheck's
  // message has at least one folder to name.
  target.engine_demo_dirs.push_back(BaseDir(game) + "/demos");
  target.demos_dir_read = std::any_of(target.engine_demo_dirs.begin(), target.engine_demo_dirs.end(),
                                      [&](const std::string& dir) { return SameFolder(dir, settings.demos_dir); });
  return target;
}

std::optional<std::string> WhyUnplayable(const DemoEntry& entry, const PlayTarget& target) {
  for (const DemoCheck check : kDemoChecks) {
    if (auto reason = check(entry, target)) return reason;
  }
  return std::nullopt;
}

// The target is built once for the whole list, since making it compares folders on disk. An empty
// list skips the loop but still goes through the limit check and UnplayableDemoMessage.
std::optional<std::string> PlayListRefusal(const std::vector<DemoEntry>& play_list, const Settings& settings) {
  const PlayTarget target = PlayTargetOf(settings);
  for (const DemoEntry& entry : play_list) {
    if (auto reason = WhyUnplayable(entry, target)) return reason;
  }
  if (auto refusal = LimitRefusal(play_list, settings, target)) return refusal;
  return UnplayableDemoMessage(play_list, settings.demos_dir);
}

}  // namespace kv
