#include "library/IndexScan.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>

#include "analysis/ColourText.h"
#include "analysis/DemoScan.h"
#include "analysis/InfoText.h"
#include "analysis/PropertiesText.h"
#include "analysis/Roster.h"
#include "core/DecimalText.h"
#include "library/FoldedText.h"
#include "protocol/DemoProtocol.h"

namespace kv {
namespace {

constexpr std::string_view kDm3Extension = ".dm3";
constexpr std::string_view kMissing = "-1";  // what an info lookup gives for a missing key
constexpr std::string_view kScoreDash = " \u2013 ";

// The demo list's name of the file: a ".dm3" file without its extension, a
// later format's file whole.
std::string DemoNameOfFile(const std::string& file_name) {
  if (!protocol::ProtocolOfDemoName(file_name) && file_name.size() > kDm3Extension.size()) {
    return file_name.substr(0, file_name.size() - kDm3Extension.size());
  }
  return file_name;
}

// An info value, empty for a key the demo lacks.
std::string ValueOrEmpty(std::string_view value) { return value == kMissing ? std::string() : std::string(value); }

// Seconds since the epoch of a civil date and time read as UTC; a day past
// its month's end runs on into the next month.
std::int64_t CivilSeconds(int year, int month, int day, int hour, int minute, int second) {
  using namespace std::chrono;
  const sys_days date =
      sys_days{year_month_day{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)}, 1d}} +
      days{day - 1};
  return std::int64_t{date.time_since_epoch().count()} * 86400 + hour * 3600 + minute * 60 + second;
}

// How far the local time zone's clock is ahead of UTC at `time`.
std::optional<std::int64_t> LocalOffset(std::int64_t time) {
  const auto at = static_cast<std::time_t>(time);
  std::tm local{};
  if (::localtime_r(&at, &local) == nullptr) return std::nullopt;
  return CivilSeconds(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                      local.tm_sec) -
         time;
}

// The fields of a timestamp written as servers write it, "YYYY-MM-DD
// HH:MM:SS" with every digit; false for any other text.
bool ReadCanonicalTimestamp(std::string_view text, int& year, int& month, int& day, int& hour, int& minute,
                            int& second) {
  constexpr std::string_view kShape = "0000-00-00 00:00:00";
  if (text.size() != kShape.size()) return false;
  for (std::size_t i = 0; i < kShape.size(); ++i) {
    const bool digit = text[i] >= '0' && text[i] <= '9';
    if (kShape[i] == '0' ? !digit : text[i] != kShape[i]) return false;
  }
  // Every field is digits alone, so each reads as a number.
  const auto number = [&](std::size_t at, std::size_t digits) { return *ParseDecimal(text.substr(at, digits)); };
  year = number(0, 4);
  month = number(5, 2);
  day = number(8, 2);
  hour = number(11, 2);
  minute = number(14, 2);
  second = number(17, 2);
  return true;
}

// "YYYY-MM-DD HH:MM:SS" as a time of the local time zone. The zone's offset
// is taken from localtime_r, which reads the zone once, rather than from
// mktime, which looks at the zone's file again on every call: the library
// converts a timestamp for each demo it scans.
std::optional<std::int64_t> LocalTimestamp(std::string_view text) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  if (!ReadCanonicalTimestamp(text, year, month, day, hour, minute, second)) {
    // Another spelling the game's own reading takes (fewer digits, blanks).
    char end = 0;
    if (std::sscanf(std::string(text).c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &year, &month, &day, &hour, &minute, &second, &end) != 6) {
      return std::nullopt;
    }
  }
  if (month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
      second < 0 || second > 60) {
    return std::nullopt;
  }
  const std::int64_t as_utc = CivilSeconds(year, month, day, hour, minute, second);
  // The offset at the UTC reading, then at the moment it gives: near a change
  // of daylight saving time the second one is the offset in force then.
  std::optional<std::int64_t> offset = LocalOffset(as_utc);
  if (offset) offset = LocalOffset(as_utc - *offset);
  if (!offset) return std::nullopt;
  return as_utc - *offset;
}

std::vector<IndexedPlayer> IndexedPlayers(const DemoInfo& info, ColourCodes colour_codes) {
  constexpr int kSpectatorTeam = 3;
  std::vector<IndexedPlayer> players;
  for (const PlayerStanding& standing : PlayerStandings(info)) {
    IndexedPlayer& player = players.emplace_back();
    player.name = standing.name;
    player.plain_name = StripColourCodes(standing.name, colour_codes);
    player.team = standing.team < 0 ? 0 : std::min(standing.team, kSpectatorTeam);
    if (standing.score != NoScore && standing.score != SpectatorScore) player.score = standing.score;
  }
  return players;
}

// A team game's "red – blue", a duel's "first – second", else the leader's
// score; empty when the demo tells no score.
std::string ScoreText(const DemoInfo& info, const IndexedDemo& demo) {
  constexpr int kDuel = 1;
  if (info.team_scores) {
    return std::to_string(info.team_scores->red) + std::string(kScoreDash) + std::to_string(info.team_scores->blue);
  }
  std::vector<int> scores;
  for (const IndexedPlayer& player : demo.players) {
    if (player.score) scores.push_back(*player.score);
  }
  if (scores.empty()) return {};
  if (demo.game_type_number == kDuel && scores.size() >= 2) {
    return std::to_string(scores[0]) + std::string(kScoreDash) + std::to_string(scores[1]);
  }
  return std::to_string(scores[0]);
}

// The facts the library keeps of the file of `key`, whose scan gave `info`.
IndexedDemo IndexedDemoOf(DemoFileKey key, const DemoInfo& info) {
  IndexedDemo demo;
  demo.demo_name = DemoNameOfFile(key.file_name);
  demo.key = std::move(key);
  demo.protocol = info.protocol;
  // The server info's values as ServerInfoValue and ModGameName give them,
  // found in one pass: a mod's server info may run to several kilobytes.
  enum ServerKey { kMap, kGameType, kHostName, kTimestamp, kFirstGameName, kModGameName };
  InfoKeyLookup server[] = {{"\\mapname", false, {}},     {"\\g_gametype", false, {}}, {"\\sv_hostname", false, {}},
                            {"\\g_timestamp", false, {}}, {"\\gamename", false, {}},   {"\\gamename", true, {}}};
  FindInfoValues(info.server_info, server);
  const auto value = [&](ServerKey key) { return server[key].value.value_or(kMissing); };
  demo.map = FoldedText(value(kMap));
  const bool quake_live = IsQuakeLiveDemo(info);
  const std::string_view game_type = value(kGameType);
  if (game_type != kMissing) {
    demo.game_type_number = ParseDecimal(game_type);
    demo.game_type = GameTypeText(value(kModGameName), game_type, quake_live);
  }
  demo.game_name = ValueOrEmpty(GameNameText(std::string(value(kModGameName)), quake_live));
  const ColourCodes colour_codes = ColourCodesOf(value(kFirstGameName), info.protocol);
  demo.server_name = StripColourCodes(ValueOrEmpty(value(kHostName)), colour_codes);
  demo.players = IndexedPlayers(info, colour_codes);
  demo.score_text = ScoreText(info, demo);
  demo.length_ms = info.length_ms;
  const std::optional<std::int64_t> timestamp = LocalTimestamp(value(kTimestamp));
  demo.recorded = timestamp.value_or(demo.key.modified_ns / 1'000'000'000);
  return demo;
}

}  // namespace

std::optional<DemoFileKey> FileKeyOf(const std::string& folder, const std::string& file_name) {
  struct stat status {};
  if (::stat((folder + "/" + file_name).c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  DemoFileKey key;
  key.folder = folder;
  key.file_name = file_name;
  key.size = static_cast<std::int64_t>(status.st_size);
  key.modified_ns = static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec;
  key.inode = static_cast<std::uint64_t>(status.st_ino);
  return key;
}

std::optional<IndexedDemo> ScanForIndex(const std::string& folder, const std::string& file_name) {
  // The key is taken before the scan: a file written meanwhile keys as the
  // older file and is scanned again next time.
  std::optional<DemoFileKey> key = FileKeyOf(folder, file_name);
  if (!key) return std::nullopt;
  return ScanForIndex(*std::move(key));
}

std::optional<IndexedDemo> ScanForIndex(DemoFileKey key) {
  const DemoInfo info = ScanDemoContents(key.folder + "/" + key.file_name);
  if (!info.readable) return std::nullopt;
  return IndexedDemoOf(std::move(key), info);
}

}  // namespace kv
