// Runs the demo walk, the info lookups, the roster and the colour-code drawing
// on arbitrary bytes: every input must give a result without a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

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

  const kv::Roster roster = kv::BuildRoster(info);
  if (roster.rows.size() != roster.players.size()) std::abort();
  for (std::size_t i = 0; i < roster.players.size(); ++i) {
    const kv::PlayerInf& player = roster.players[i];
    if (player.team < 3 && i < 64 && player.score != kv::PlayerScore(info, i)) std::abort();
    if (player.row_index < 0 || static_cast<std::size_t>(player.row_index) >= roster.rows.size())
      std::abort();
  }

  CountingSurface surface;
  const kv::TextRect rect{0, 0, 200, 16};
  for (const kv::RosterRow& row : roster.rows) kv::DrawColourCodedText(surface, rect, row.text, 2);
  kv::DrawColourCodedText(surface, rect, bytes.substr(0, 300), 2);
  return 0;
}
