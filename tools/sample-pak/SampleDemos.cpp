/*
 * Holds a fixed table of invented matches and turns each entry into the bytes of a demo file.
 * DemoBytes writes the server and system texts, the music, the map's long name and the player
 * records first, then alternates noise with score lines and pads the result towards the entry's
 * size. The text helpers format one record each from the same SampleDemo, and the order of its
 * players ties score lines to player records.
 */
#include "tools/sample-pak/SampleDemos.h"

#include <cstdint>

#include "tools/DemoBuilder.h"

namespace kv::sample {
namespace {

constexpr int kFreeForAll = 0;
constexpr int kTournament = 1;
constexpr int kTeamDeathmatch = 3;
constexpr int kCaptureTheFlag = 4;

// Game-state noise between the markers: runs of high bytes, none of which can
// open a string that the scan examines. A fixed seed keeps the files the same
// from run to run.
class Noise {
 public:
  void Append(test::DemoBuilder& demo, std::size_t bytes) {
    std::string run;
    run.reserve(bytes);
    while (run.size() < bytes) {
      state_ = state_ * 1103515245u + 12345u;
      const auto value = static_cast<std::uint8_t>(state_ >> 16);
      // Values divisible by 37 become a zero byte and the others get their top bit set, so 74 is
      // stored as 0 and 5 as 0x85.
      run.push_back(value % 37 == 0 ? '\0' : static_cast<char>(0x80 | value));
    }
    demo.Raw(run).String("");
  }

 private:
  // Carries on from one Append to the next, so successive runs differ, while each new Noise starts
  // the same sequence again.
  std::uint32_t state_ = 20000401u;
};

std::string ServerInfo(const SampleDemo& demo) {
  const char* limits[][3] = {{"20", "30", "0"}, {"15", "20", "0"}, {"0", "0", "0"},
                             {"20", "0", "0"},  {"0", "0", "8"}};
  // Rows are indexed by game type, which must not be negative, and hold the time, frag and capture
  // limits: type 4 gives 0, 0 and 8. Types from 5 up fall back to row 0.
  const auto& limit = limits[demo.game_type < 5 ? demo.game_type : 0];
  return "\\mapname\\" + demo.map + "\\sv_hostname\\" + demo.hostname +
         "\\g_gametype\\" + std::to_string(demo.game_type) + "\\timelimit\\" + limit[0] +
         "\\fraglimit\\" + limit[1] + "\\capturelimit\\" + limit[2] +
         "\\protocol\\43\\version\\Q3 1.17 win-x86 Apr 13 2000\\gamename\\baseq3" +
         "\\sv_maxclients\\16\\g_maxGameClients\\0\\sv_privateClients\\2\\g_needpass\\0" +
         "\\sv_floodProtect\\1\\sv_maxRate\\10000\\sv_maxPing\\400\\sv_minPing\\0\\dmflags\\0";
}

std::string SystemInfo(const SampleDemo& demo, int server_id) {
  return "\\sv_serverid\\" + std::to_string(server_id) +
         "\\sv_pure\\1\\sv_cheats\\0\\timescale\\1\\sv_paks\\\\sv_pakNames\\" +
         "\\sv_referencedPaks\\\\sv_referencedPakNames\\" + demo.referenced_paks;
}

// A player record's text: the name, then its key and value pairs.
std::string PlayerText(const SamplePlayer& player) {
  std::string text = player.name + "\\t\\" + std::to_string(player.team) + "\\model\\" +
                     player.model + "\\hmodel\\" + player.model + "\\c1\\4\\hc\\100\\w\\0\\l\\0";
  if (player.skill > 0) text += "\\skill\\" + std::to_string(player.skill);
  return text + "\\tt\\0\\tl\\0";
}

// "scores": the count of scored clients, the red and blue totals, then six
// fields per client: number, score, ping, time, flags, power-ups. `percent`
// scales the final scores for a line recorded during the match.
std::string ScoreFields(const SampleDemo& demo, int percent) {
  int count = 0, red = 0, blue = 0;
  std::string groups;
  for (std::size_t i = 0; i < demo.players.size(); ++i) {
    const SamplePlayer& player = demo.players[i];
    // Spectators are skipped but i still counts them, because the client number written is the
    // player's place in the list, the order in which DemoBytes adds the player records.
    if (player.team >= 3) continue;
    // Integer division cuts towards zero, so a score of -2 is 0 at 15 percent and -1 at 90. At 100
    // percent the first demo's line begins "8 95 73 0 41 38 15 0 0".
    const int score = player.score * percent / 100;
    ++count;
    if (player.team == 1) red += score;
    if (player.team == 2) blue += score;
    const int ping = player.skill > 0 ? 0 : 38 + static_cast<int>(i) * 17;
    groups += " " + std::to_string(i) + " " + std::to_string(score) + " " + std::to_string(ping) +
              " " + std::to_string(3 + percent / 8) + " 0 0";
  }
  return std::to_string(count) + " " + std::to_string(red) + " " + std::to_string(blue) + groups;
}

const SamplePlayer Bot(const char* name, const char* model, int skill, int team, int score) {
  return {name, model, skill, team, score};
}

// Skill 0 is what marks a human: PlayerText then omits the skill key, and ScoreFields writes a
// non-zero ping.
const SamplePlayer Human(const char* name, const char* model, int team, int score) {
  return {name, model, 0, team, score};
}

}  // namespace

const std::vector<SampleDemo>& SampleDemos() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid. Reordering the players changes their client numbers, and the main program also seeds
  // music and taunts by order of first appearance.
  static const std::vector<SampleDemo> demos = {
      {"campgrounds_team_final", "q3dm6", "The Campgrounds",
       "music/kv_camp_intro.wav music/kv_camp_loop.wav", kTeamDeathmatch,
       "baseq3/pak0", "^1Kinoreel ^7Team Arena",
       {Human("^4Kino^1Reel", "sarge/red", 1, 41), Bot("^1Sarge^7", "sarge/red", 4, 1, 27),
        Bot("Ranger", "ranger/red", 3, 1, 19), Bot("^3Doom^7", "doom/red", 2, 1, 8),
        Human("^2Vezi^7dir", "visor/blue", 2, 33), Bot("^4Visor", "visor/blue", 5, 2, 30),
        Bot("^6Uriel^7", "uriel/blue", 3, 2, 12), Bot("Major", "major/blue", 1, 2, -2)},
       true, 1260000},
      {"longest_yard_ffa", "q3dm17", "The Longest Yard", "music/kv_yard.wav", kFreeForAll,
       "baseq3/pak0", "Rail Only ^3Longest Yard",
       {Bot("^5Xaero^7", "xaero", 7, 0, 30), Bot("^1K^7lesk", "klesk", 5, 0, 24),
        Human("^1Frag^3Master^7", "anarki", 0, 24), Bot("^2Hunter", "hunter", 4, 0, 17),
        Bot("Slash^1!", "slash", 2, 0, 9), Bot("^6Orbb", "orbb", 1, 0, 3),
        Human("newcomer", "grunt", 0, -3)},
       true, 910000},
      {"dueling_keeps_ctf_stopped_early", "q3ctf1", "Dueling Keeps", "music/kv_keeps.wav",
       kCaptureTheFlag, "baseq3/pak0", "^4CTF ^7Night ^1#12",
       {Human("^4Kino^1Reel", "sarge/blue", 2, 21), Bot("^4Visor", "visor/blue", 4, 2, 16),
        Bot("^1Bitterman", "bitterman/blue", 2, 2, 5), Bot("^1Sarge^7", "sarge/red", 5, 1, 18),
        Bot("^3Doom^7", "doom/red", 3, 1, 11), Human("^2Vezi^7dir", "visor/red", 1, 7)},
       false, 470000},
      {"proving_grounds_duel", "q3tourney2", "The Proving Grounds", "music/kv_proving.wav",
       kTournament, "baseq3/pak0", "^3Duel ^7Ladder",
       {Human("^4Kino^1Reel", "sarge", 0, 18), Bot("^1Sarge^7", "sarge", 5, 0, 11),
        Human("^7Camera^5Man", "visor", 3, 0), Bot("Ranger", "ranger", 3, 3, 0),
        Bot("^6Uriel^7", "uriel", 2, 3, 0), Human("^2Vezi^7dir", "anarki", 3, 0)},
       true, 640000},
      {"foundry_of_endless_rust_and_the_hammers_that_never_rest", "kvdm1",
       "Vezidir Foundry: Where the Hammers Never Rest", "music/kv_foundry.wav", kFreeForAll,
       "baseq3/pak0 baseq3/kvdm1", "^1Foundry ^7Custom Maps",
       {Bot("^1Sarge^7", "sarge/krusade", 3, 0, 22), Human("^2Vezi^7dir", "kvrunner", 0, 20),
        Bot("^5Xaero^7", "xaero", 4, 0, 20), Bot("^3Doom^7", "doom", 3, 0, 14),
        Bot("^2Hunter", "hunter", 2, 0, 6), Bot("Major", "major", 1, 0, 0)},
       true, 1580000},
      {"rooftops_no_levelshot", "kvrooftops", "Rooftops at Dusk", "music/kv_yard.wav",
       kFreeForAll, "baseq3/pak0 baseq3/kv-extras", "Small Hours Server",
       {Bot("^1K^7lesk", "klesk", 4, 0, 15), Bot("^6Orbb", "orbb", 2, 0, 12),
        Human("^4Kino^1Reel", "sarge", 0, 12), Bot("Ranger", "ranger", 3, 0, 8),
        Bot("^6Uriel^7", "uriel", 1, 0, 4), Human("^7Camera^5Man", "visor", 3, 0)},
       true, 330000},
  };
  return demos;
}

std::string DemoBytes(const SampleDemo& demo) {
  test::DemoBuilder out;
  Noise noise;
  // The explicit length keeps the zero bytes, at the first of which a plain C string would end. It
  // also takes in the literal's own terminating zero as the eighth byte.
  out.Raw(std::string("\x01\x00\x00\x00\x9e\x8a\x01", 8));
  out.String(ServerInfo(demo));
  out.SystemInfo(SystemInfo(demo, 174000 + static_cast<int>(demo.size % 9973)));
  out.Music(demo.music).Message(demo.long_name);
  for (const SamplePlayer& player : demo.players) out.Player(PlayerText(player));
  // The match: score lines every so often, then, for a match played to its
  // end, the intermission and the final line.
  const int updates = demo.ended ? 6 : 4;
  const std::size_t header = out.Bytes().size();
  // The subtraction is unsigned, so demo.size must exceed the header by more than 2048 or the
  // result wraps to a huge number. The 2048 bytes are held back for the score lines and closing
  // markers.
  const std::size_t room = static_cast<std::size_t>(demo.size) - header - 2048;
  for (int i = 1; i <= updates; ++i) {
    // Dividing by one more than the number of updates leaves a share of noise for the end of the
    // file. A finished match records 15, 30 and so on up to 90 percent of the final scores; one
    // stopped early records 17, 35, 52 and 70.
    noise.Append(out, room / (updates + 1));
    out.Scores(ScoreFields(demo, i * (demo.ended ? 90 : 70) / updates));
  }
  if (demo.ended) {
    noise.Append(out, 256);
    out.Intermission();
    noise.Append(out, 128);
    out.Scores(ScoreFields(demo, 100));
  }
  // Measured only now, since the score lines vary in length. One byte is held back because Append
  // writes an empty string after its run.
  const std::size_t rest = static_cast<std::size_t>(demo.size) - out.Bytes().size() - 1;
  noise.Append(out, rest);
  return out.Bytes();
}

}  // namespace kv::sample
