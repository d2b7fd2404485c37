#include "analysis/QuakeLiveScores.h"

#include <cstdint>

#include "core/DecimalText.h"

namespace kv {
namespace {

// A command's fields, numbered from 0 after the verb: the number of client
// groups at `count_field`; the groups after `header_fields` (or, in the early
// releases that sent no team scores there, after `short_header_fields`); in
// each group the client number first, then the team when `team_first` (and,
// before protocol 91, a subscriber flag), then the score. A group has
// `group_size` fields before protocol 91 and `group_size_91` from it on; 0
// where the size is not known.
struct CommandLayout {
  std::size_t count_field;
  std::size_t header_fields;
  std::size_t short_header_fields;
  bool team_first;
  std::size_t group_size;
  std::size_t group_size_91;
};

// By QuakeLiveScores, in its order.
constexpr CommandLayout kLayouts[] = {
    {0, 3, 3, false, 0, 0},       // free for all
    {0, 1, 1, false, 91, 91},     // duel
    {0, 3, 3, false, 19, 18},     // red rover
    {0, 3, 3, true, 17, 16},      // clan arena
    {28, 31, 29, true, 16, 15},   // team deathmatch
    {28, 31, 29, true, 18, 17},   // freeze tag
    {34, 37, 35, true, 19, 17},   // capture the flag, attack & defend
};

constexpr int kFirstProtocolWithoutSubscriber = 91;

}  // namespace

std::optional<std::vector<ClientScore>> QuakeLiveScoreBoard(QuakeLiveScores kind,
                                                            const std::vector<std::string_view>& fields,
                                                            int protocol) {
  const CommandLayout& layout = kLayouts[static_cast<std::size_t>(kind)];
  if (layout.count_field >= fields.size()) return std::nullopt;
  const std::optional<std::int32_t> count = ParseDecimal(fields[layout.count_field]);
  if (!count || *count < 0) return std::nullopt;
  if (*count == 0) return std::vector<ClientScore>{};
  const bool before_91 = protocol < kFirstProtocolWithoutSubscriber;
  const std::size_t score_at = layout.team_first ? (before_91 ? 3 : 2) : 1;
  const std::size_t known_size = before_91 ? layout.group_size : layout.group_size_91;
  const auto groups = static_cast<std::size_t>(*count);

  // The header whose groups have the release's known size; else, for a
  // release that changed the size, the first header that leaves whole groups.
  const auto group_size_after = [&](std::size_t header, bool known_only) -> std::size_t {
    if (header > fields.size() || header <= layout.count_field) return 0;
    const std::size_t rest = fields.size() - header;
    if (rest % groups != 0 || rest / groups <= score_at) return 0;
    return known_only && rest / groups != known_size ? 0 : rest / groups;
  };
  for (const bool known_only : {true, false}) {
    for (const std::size_t header : {layout.header_fields, layout.short_header_fields}) {
      const std::size_t group_size = group_size_after(header, known_only);
      if (group_size == 0) continue;
      std::vector<ClientScore> board;
      for (std::size_t at = header; at < fields.size(); at += group_size) {
        const std::optional<std::int32_t> client = ParseDecimal(fields[at]);
        const std::optional<std::int32_t> score = ParseDecimal(fields[at + score_at]);
        if (client && score) board.push_back({*client, *score});
      }
      return board;
    }
  }
  return std::nullopt;
}

}  // namespace kv
