#pragma once

// Texts of the demo properties dialog made from a demo's values.

#include <string>
#include <string_view>

namespace kv {

// The music member to play from the map music string: every "/" turned into
// "\", then cut at the first blank (a second name after it is dropped).
std::string MusicMemberName(std::string_view music);

// The music label: the member name after its first "\" (at most 100
// characters), or the whole name when it holds no "\".
std::string MusicLabelText(std::string_view member_name);

// The game type of "g_gametype" read as a decimal integer: 0 "Free for All", 1 "Tournament",
// 2 "Singleplayer", 3 "Team Deathmatch", 4 "Capture the Flag"; any other value
// (a missing "-1" too) as it stands.
std::string GameTypeText(std::string_view value);

}  // namespace kv
