// Runs the demo walk, the info lookups, the roster, the players' standings and
// the colour-code drawing on arbitrary bytes: every input must give a result
// without a crash, the lookups of several keys at once the values of one key
// at a time, and the standings the roster's order.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "analysis/ColourText.h"
#include "analysis/DemoScan.h"
#include "analysis/InfoText.h"
#include "analysis/Roster.h"

namespace {

// Measures one pixel per character and draws nothing.
class CountingSurface : public kv::TextSurface {
 public:
  int TextWidth(std::string_view text) override { return static_cast<int>(text.size()); }
  void DrawText(int, int, std::string_view, kv::Rgb) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const kv::DemoInfo info = kv::ScanDemoBytes(bytes);

  for (const char* key : {"sv_hostname", "gamename", "timelimit", "g_gametype"}) {
    const std::string value = kv::ServerInfoValue(info, key);
    kv::YesNoText(value);
    kv::LimitText(value);
  }
  kv::InfoKeyLookup lookups[] = {{"\\sv_hostname", false, {}}, {"\\gamename", false, {}}, {"\\", false, {}},
                                 {"\\g_gametype", false, {}}};
  kv::FindInfoValues(info.server_info, lookups);
  for (const kv::InfoKeyLookup& lookup : lookups) {
    if (lookup.value != kv::FindInfoValue(info.server_info, lookup.key)) std::abort();
  }

  if (!info.score_lines.empty()) {
    for (std::size_t n = 0; n < 12; ++n) kv::ScoreField(info.score_lines.back(), n);
  }
  kv::PlayerScore(info, 0);

  // Every player has exactly one row; rows run from the highest score down,
  // equal scores in order of appearance.
  const kv::Roster roster = kv::BuildRoster(info);
  if (roster.rows.size() != roster.players.size()) std::abort();
  std::vector<std::size_t> player_of_row(roster.rows.size(), roster.players.size());
  for (std::size_t i = 0; i < roster.players.size(); ++i) {
    const auto row = static_cast<std::size_t>(roster.players[i].row_index);
    if (row >= roster.rows.size() || player_of_row[row] != roster.players.size()) std::abort();
    player_of_row[row] = i;
  }
  for (std::size_t row = 1; row < player_of_row.size(); ++row) {
    const kv::PlayerInf& before = roster.players[player_of_row[row - 1]];
    const kv::PlayerInf& after = roster.players[player_of_row[row]];
    if (before.score < after.score) std::abort();
    if (before.score == after.score && player_of_row[row - 1] > player_of_row[row]) std::abort();
  }

  const std::vector<kv::PlayerStanding> standings = kv::PlayerStandings(info);
  if (standings.size() != roster.players.size()) std::abort();
  for (std::size_t row = 0; row < standings.size(); ++row) {
    const kv::PlayerInf& player = roster.players[player_of_row[row]];
    const kv::PlayerStanding& standing = standings[row];
    if (standing.name != player.name || standing.team != player.team || standing.score != player.score) std::abort();
  }

  CountingSurface surface;
  const kv::TextRect rect{0, 0, 200, 16};
  for (const kv::RosterRow& row : roster.rows) kv::DrawColourCodedText(surface, rect, row.text, 2);
  kv::DrawColourCodedText(surface, rect, bytes.substr(0, 300), 2);
  return 0;
}
