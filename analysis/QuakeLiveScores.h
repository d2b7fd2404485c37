#pragma once

// Quake Live's score commands. Each game type has its own: "scores_duel",
// "scores_ffa", "scores_tdm", "scores_ca" (clan arena), "scores_ctf" (also
// attack & defend and the other flag games), "scores_ft" (freeze tag) and
// "scores_rr" (red rover); the early releases send the plain "scores" with
// 18 fields a client (see protocol::ScoreLayoutOf). Attack & defend's
// "scores_ad" holds team scores alone and names no player.

#include <optional>
#include <string_view>
#include <vector>

#include "analysis/DemoInfo.h"

namespace kv {

enum class QuakeLiveScores { kFreeForAll, kDuel, kRedRover, kClanArena, kTeamDeathmatch, kFreezeTag, kCaptureTheFlag };

// The clients and scores of a Quake Live score command of the kind `kind`,
// in the command's order, from its fields after the verb, as a release of
// `protocol` writes them. Groups have the size the command's release writes;
// a command that does not fit it is read with what its fields leave per
// client, so a release that adds or drops a field still reads right. No value
// when the fields fit no group size (cut short).
std::optional<std::vector<ClientScore>> QuakeLiveScoreBoard(QuakeLiveScores kind,
                                                            const std::vector<std::string_view>& fields,
                                                            int protocol);

}  // namespace kv
