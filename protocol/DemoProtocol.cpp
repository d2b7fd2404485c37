#include "protocol/DemoProtocol.h"

#include <array>

namespace kv::protocol {
namespace {

// Quake III Arena's own game (1.27 and later) and OpenArena, the game that
// records with protocol 71.
constexpr ScoreLayout kQuake3Scores{3, 14};
constexpr ScoreLayout kOpenArenaScores{4, 15};
// Quake Live's plain "scores" command: the team scores, then 18 fields a client.
constexpr ScoreLayout kQuakeLiveScores{3, 18};
constexpr std::array<ScoreLayout, 2> kKnownScoreLayouts = {kQuake3Scores, kOpenArenaScores};

// The play-length rates were measured on demos recorded with the game's
// default snapshot rate (a free-for-all and a team game of four bots, 70 to
// 80 seconds each, per protocol): recorded milliseconds over file kilobytes.
// Protocols 66 and 67 share protocol 68's message format and take its rate.
// Protocol 48 sends its messages uncoded, so a second takes about twice the
// bytes: its rate was measured on a 15-minute duel recorded by a 1.27 player.
// Quake Live keeps protocol 68's message format and moves the intermission
// flag and the players' configstrings; its rate was measured on a ten-minute
// duel.
constexpr std::array<ProtocolFacts, 8> kProtocols = {{
    {48, 22, 544, kQuake3Scores, 687, MessageCoding::kPlainBytes},
    {66, 22, 544, kQuake3Scores, 1319},
    {67, 22, 544, kQuake3Scores, 1319},
    {68, 22, 544, kQuake3Scores, 1319},
    {71, 22, 544, kOpenArenaScores, 1223},
    {73, 14, 529, kQuakeLiveScores, 342, MessageCoding::kHuffman, true, false},
    {90, 14, 529, kQuakeLiveScores, 342, MessageCoding::kHuffman, true, false},
    {91, 14, 529, kQuakeLiveScores, 342, MessageCoding::kHuffman, true, true},
}};

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::optional<int> ProtocolOfDemoName(std::string_view file_name) {
  constexpr std::string_view kPrefix = ".dm_";
  constexpr std::size_t kLength = kPrefix.size() + 2;
  if (file_name.size() < kLength) return std::nullopt;
  const std::string_view tail = file_name.substr(file_name.size() - kLength);
  for (std::size_t i = 0; i < kPrefix.size(); ++i) {
    if (Lower(tail[i]) != kPrefix[i]) return std::nullopt;
  }
  if (tail[4] < '0' || tail[4] > '9' || tail[5] < '0' || tail[5] > '9') return std::nullopt;
  const int protocol = (tail[4] - '0') * 10 + (tail[5] - '0');
  if (FactsOf(protocol) == nullptr) return std::nullopt;
  return protocol;
}

const ProtocolFacts* FactsOf(int protocol) {
  for (const ProtocolFacts& facts : kProtocols) {
    if (facts.protocol == protocol) return &facts;
  }
  return nullptr;
}

ScoreLayout ScoreLayoutOf(const ProtocolFacts& facts, std::size_t field_count, long groups) {
  // Quake Live has one layout; a long line of it can fit Quake III's too.
  if (facts.quake_live) return facts.scores;
  if (groups >= 0 && groups <= kMaxClients) {
    for (const ScoreLayout& layout : kKnownScoreLayouts) {
      const auto expected = static_cast<std::size_t>(layout.header_fields + groups * layout.fields_per_client);
      if (expected == field_count) return layout;
    }
  }
  return facts.scores;
}

}  // namespace kv::protocol
