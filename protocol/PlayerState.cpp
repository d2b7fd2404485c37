#include "protocol/PlayerState.h"

#include <array>
#include <string>

#include "protocol/MessageBits.h"

namespace kv::protocol {
namespace {

enum Command : int { kNop = 1, kServerCommand = 5, kSnapshot = 7 };

// The width in bits of each player state field, in the order the game sends
// them; 0 marks a float, which is sent as a 13-bit integer or as 32 bits.
// The sign of a field does not matter for skipping it.
constexpr std::array<int, 48> kFieldBits = {
    32, 0,  0,  8,  0,  0,  0,  0,  16, 0,  0, 8, 16, 16, 8, 4,  8,  8,  8, 16, 10, 4,  16, 10,
    16, 16, 16, 8,  8,  8,  8,  8,  8,  8,  8, 16, 16, 12, 8, 8,  8,  5,  0, 0,  0,  0,  10, 16};
constexpr std::size_t kMovementFlagsField = 19;
constexpr std::size_t kClientNumField = 40;
constexpr int kIntegralFloatBits = 13;
constexpr int kArrayBits = 16;  // stats, persistant, ammo and powerups hold 16 entries each
constexpr int kScoreEntry = 0;  // the score is the first persistant entry

}  // namespace

bool KnowsPlayerState(int protocol) { return protocol >= 66 && protocol <= 71; }

std::optional<SnapshotPlayer> ReadSnapshotPlayer(std::string_view message) {
  MessageBits bits(message);
  std::string text;
  bits.ReadLong();  // the reliable acknowledge
  for (;;) {
    const int command = bits.ReadByte();
    if (command == kNop) continue;
    if (command == kServerCommand) {
      bits.ReadLong();
      bits.ReadString(text, kStringCapacity);
      if (bits.PastEnd()) return std::nullopt;
      continue;
    }
    if (command != kSnapshot) return std::nullopt;
    break;
  }
  SnapshotPlayer player;
  bits.ReadLong();  // the server time
  player.whole = bits.ReadByte() == 0;  // no delta base
  bits.ReadByte();  // the snapshot flags
  const int area_bytes = bits.ReadByte();
  for (int i = 0; i < area_bytes; ++i) bits.ReadByte();

  const int changed = bits.ReadByte();
  if (changed < 0 || static_cast<std::size_t>(changed) > kFieldBits.size()) return std::nullopt;
  for (std::size_t field = 0; field < static_cast<std::size_t>(changed); ++field) {
    if (bits.ReadBits(1) == 0) continue;
    const int width = kFieldBits[field];
    if (width == 0) {
      bits.ReadBits(bits.ReadBits(1) == 0 ? kIntegralFloatBits : 32);
    } else {
      const std::uint32_t value = bits.ReadBits(width);
      if (field == kClientNumField) player.client = static_cast<int>(value);
      if (field == kMovementFlagsField) player.movement_flags = static_cast<int>(value);
    }
  }
  if (bits.ReadBits(1) != 0) {
    if (bits.ReadBits(1) != 0) {  // stats
      const std::uint32_t sent = bits.ReadBits(kArrayBits);
      for (int i = 0; i < kArrayBits; ++i) {
        if (sent & (1u << i)) bits.ReadShort();
      }
    }
    if (bits.ReadBits(1) != 0) {  // persistant
      const std::uint32_t sent = bits.ReadBits(kArrayBits);
      for (int i = 0; i < kArrayBits; ++i) {
        if ((sent & (1u << i)) == 0) continue;
        const int value = bits.ReadShort();
        if (i == kScoreEntry) player.score = value;
      }
    }
  }
  if (bits.PastEnd()) return std::nullopt;
  return player;
}

}  // namespace kv::protocol
