/*
 * Turns a scanned demo or a folder listing into what --info and --list print, either as aligned
 * text or as JSON through a JsonWriter. Both reports on a demo take the size from the file system,
 * fall back on that size when no length is recorded, and rank the players of a roster by score.
 * They differ in lookup: the text asks ServerInfoValue, while the JSON splits the server info into
 * pairs and matches whole keys. The "-1" that marks an absent value in the text becomes null in
 * JSON wherever Present or Unless filters it.
 */
#include "cli/DemoReport.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <optional>
#include <utility>

#include "analysis/InfoText.h"
#include "analysis/PropertiesText.h"
#include "analysis/ProtocolScan.h"
#include "analysis/Roster.h"
#include "core/DecimalText.h"
#include "core/DemoListing.h"
#include "core/DemoNames.h"

namespace kv {
namespace {

using InfoList = std::vector<std::pair<std::string, std::string>>;

// The key and value pairs of a backslash-separated info text, each key once
// (its first value, as InfoValue reads it), in the order they first appear.
InfoList InfoPairs(std::string_view text) {
  InfoList pairs;
  // Without this, "\mapname\q3dm17" would start with an empty key whose value is "mapname", and
  // keys and values would swap places.
  if (!text.empty() && text.front() == '\\') text.remove_prefix(1);
  while (!text.empty()) {
    const std::size_t key_end = text.find('\\');
    // A last key with no backslash after it has no value and is dropped: "a\1\b" gives only a = 1.
    if (key_end == std::string_view::npos) break;
    const std::string_view key = text.substr(0, key_end);
    text.remove_prefix(key_end + 1);
    // The last value has no closing backslash; find then gives npos, which min turns into the
    // length of the rest.
    const std::size_t value_end = std::min(text.find('\\'), text.size());
    const std::string_view value = text.substr(0, value_end);
    // Clamped because remove_prefix must not go past the end, as it would after the last value.
    text.remove_prefix(std::min(value_end + 1, text.size()));
    // Skipped only now that its value is consumed too, so the next key is still read as a key.
    if (key.empty()) continue;
    const bool known = std::any_of(pairs.begin(), pairs.end(),
                                   [&](const auto& pair) { return pair.first == key; });
    if (!known) pairs.emplace_back(key, value);
  }
  return pairs;
}

// The value of exactly `key` in the pairs; none when the demo lacks it.
std::optional<std::string> ExactValue(const InfoList& pairs, std::string_view key) {
  for (const auto& [name, value] : pairs)
    if (name == key) return value;
  return std::nullopt;
}

// A looked-up value, none when the demo lacks it ("-1").
std::optional<std::string> Present(std::string value) {
  if (value == "-1") return std::nullopt;
  return value;
}

// What the file system tells about a demo file; size 0 and an empty time remain when it cannot be
// asked.
struct FileFacts {
  std::uint64_t size = 0;
  std::string modified;  // last write, ISO 8601 in UTC
};

FileFacts StatFile(const std::string& path) {
  FileFacts facts;
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return facts;
  facts.size = static_cast<std::uint64_t>(status.st_size);
  std::tm utc{};
  // gmtime_r gives null for a time whose year does not fit, and the text then stays empty.
  // Otherwise a four-digit year makes 20 characters, well within the buffer.
  if (::gmtime_r(&status.st_mtime, &utc)) {
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    facts.modified = text;
  }
  return facts;
}

// The length the later formats record, else the estimate from the size.
struct Length {
  std::int64_t seconds = 0;
  std::string text;
  bool recorded = false;
};

// A recorded length wins, its milliseconds rounded to the nearest second: 1499 gives 1, 1500 gives
// 2. Only without one does the size count, and it may be 0 when StatFile failed.
Length DemoLength(const DemoInfo& info, std::uint64_t size) {
  if (info.length_ms) return {(*info.length_ms + 500) / 1000, RecordedLengthText(info), true};
  const std::uint32_t seconds = EstimateSeconds(size);
  return {seconds, FormatClock(seconds), false};
}

// The protocol of a later format's demo, else the one the server info names.
std::optional<std::int32_t> DemoProtocol(const DemoInfo& info, const InfoList& server) {
  // A protocol of 0 means that the scan gave none, so the server info decides.
  if (info.protocol != 0) return info.protocol;
  // A missing key becomes an empty text, which ParseDecimal rejects just like a malformed number,
  // so both end as no value.
  return ParseDecimal(ExactValue(server, "protocol").value_or(""));
}

// The key is written even when the value is absent, as null, so programs find the same keys in the
// object of each readable demo.
void OptionalString(JsonWriter& json, const char* key, const std::optional<std::string>& value) {
  json.Key(key);
  value ? json.String(*value) : json.Null();
}

void OptionalNumber(JsonWriter& json, const char* key, std::optional<std::int64_t> value) {
  json.Key(key);
  value ? json.Number(*value) : json.Null();
}

// Turns a marker number into no value, and widens the others to the 64 bits that OptionalNumber
// takes.
std::optional<std::int64_t> Unless(std::int32_t value, std::int32_t absent) {
  if (value == absent) return std::nullopt;
  return value;
}

// Two reserved numbers share the score field with real scores, so they must be tested before the
// number is printed.
std::string ScoreText(const PlayerInf& player) {
  if (player.score == SpectatorScore) return "spectator";
  if (player.score == NoScore) return "-";
  return std::to_string(player.score);
}

// Pads the label to 12 columns so the values line up: "Map:" gets 8 blanks. A label must not
// exceed 12 characters, because the subtraction is unsigned.
void AddLine(std::string& text, const char* label, const std::string& value) {
  text += "  ";
  text += label;
  text.append(12 - std::string_view(label).size(), ' ');
  text += value;
  text += '\n';
}

}  // namespace

std::string DemoInfoText(const std::string& path, const DemoInfo& info) {
  std::string text = path + "\n";
  // For an unreadable demo the report ends here, before the file is examined or a roster is built.
  if (!info.readable) {
    text += "  (cannot be read)\n";
    return text;
  }
  const FileFacts file = StatFile(path);
  const Length length = DemoLength(info, file.size);
  std::string map = ServerInfoValue(info, "mapname");
  if (!info.real_map_name.empty()) map += " (" + info.real_map_name + ")";
  AddLine(text, "Map:", map);
  AddLine(text, "Game type:", GameTypeText(ModGameName(info.server_info), ServerInfoValue(info, "g_gametype"), IsQuakeLiveDemo(info)));
  AddLine(text, "Length:", length.text + (length.recorded ? " (recorded)" : " (estimated)"));
  const auto protocol = DemoProtocol(info, InfoPairs(info.server_info));
  AddLine(text, "Protocol:", protocol ? std::to_string(*protocol) : "-1");
  AddLine(text, "Server:", ServerInfoValue(info, "sv_hostname"));
  const Roster roster = BuildRoster(info);
  AddLine(text, "Players:", std::to_string(roster.players.size()));
  for (const RankedPlayer& player : PlayersByScore(info, roster)) {
    text += "    " + ScoreText(*player.facts) + "\t" + player.facts->name + "\n";
  }
  return text;
}

// Writes one complete object, so the writer must stand where a value may begin, such as in the
// array --info opens. An unreadable demo gets only the "file" and "readable" keys.
void WriteDemoInfoJson(JsonWriter& json, const std::string& path, const DemoInfo& info) {
  json.BeginObject();
  json.Key("file");
  json.String(path);
  json.Key("readable");
  json.Bool(info.readable);
  if (!info.readable) {
    json.EndObject();
    return;
  }
  const FileFacts file = StatFile(path);
  const Length length = DemoLength(info, file.size);
  json.Key("size");
  json.Number(static_cast<std::int64_t>(file.size));
  json.Key("modified");
  json.String(file.modified);
  // Keys are looked up exactly here, so "gamename" is not found in "com_gamename".
  const InfoList server = InfoPairs(info.server_info);
  // Kept as text because it serves twice: a value that is not a decimal number gives a null
  // "game_type" but still goes to GameTypeText for the name.
  const std::optional<std::string> game_type = ExactValue(server, "g_gametype");
  OptionalNumber(json, "protocol", DemoProtocol(info, server));
  OptionalString(json, "map", ExactValue(server, "mapname"));
  OptionalString(json, "map_title", info.real_map_name.empty()
                                        ? std::nullopt
                                        : std::optional<std::string>(info.real_map_name));
  OptionalNumber(json, "game_type", ParseDecimal(game_type.value_or("")));
  OptionalString(json, "game_type_name", game_type ? std::optional(GameTypeText(ModGameName(info.server_info), *game_type, IsQuakeLiveDemo(info))) : std::nullopt);
  OptionalString(json, "game_name", ExactValue(server, "gamename"));
  json.Key("length");
  json.String(length.text);
  json.Key("length_seconds");
  json.Number(length.seconds);
  json.Key("length_recorded");
  json.Bool(length.recorded);
  OptionalString(json, "music", info.music.empty() ? std::nullopt
                                                   : std::optional<std::string>(info.music));
  json.Key("server");
  json.BeginObject();
  // InfoPairs holds each key once, so this object has no duplicate keys. The values stay strings,
  // even numeric ones.
  for (const auto& [key, value] : server) {
    json.Key(key);
    json.String(value);
  }
  json.EndObject();
  json.Key("players");
  json.BeginArray();
  const Roster roster = BuildRoster(info);
  for (const RankedPlayer& player : PlayersByScore(info, roster)) {
    const PlayerInf& facts = *player.facts;
    json.BeginObject();
    json.Key("name");
    json.String(facts.name);
    json.Key("client");
    json.Number(player.client);
    // Both reserved scores become null; the "spectator" flag that follows tells them apart.
    OptionalNumber(json, "score", facts.score == NoScore || facts.score == SpectatorScore
                                      ? std::nullopt
                                      : std::optional<std::int64_t>(facts.score));
    json.Key("spectator");
    json.Bool(facts.score == SpectatorScore);
    OptionalNumber(json, "team", Unless(facts.team, -1));
    OptionalNumber(json, "bot_skill", Unless(facts.skill, -1));
    OptionalString(json, "model", Present(facts.model));
    json.EndObject();
  }
  json.EndArray();
  json.EndObject();
}

std::string DemoListText(const std::vector<DemoEntry>& entries) {
  std::string text;
  for (const DemoEntry& entry : entries)
    text += entry.demo_name + "\t" + entry.map_name + "\t" + ShownLength(entry) + "\n";
  return text;
}

void WriteDemoEntryJson(JsonWriter& json, const DemoEntry& entry) {
  json.BeginObject();
  json.Key("name");
  json.String(entry.demo_name);
  json.Key("file");
  // The entry holds a name that may lack its extension, so the file name is rebuilt: "duel" stands
  // for "duel.dm3", while "duel.dm_68" is already whole.
  json.String(DemoFileName(entry.demo_name));
  OptionalString(json, "map", Present(entry.map_name));
  json.Key("length");
  json.String(entry.length_text);
  json.Key("length_recorded");
  // Inverted so that the key means the same as in the --info object.
  json.Bool(!entry.length_estimated);
  json.EndObject();
}

}  // namespace kv
