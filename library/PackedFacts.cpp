/*
 * Turns a demo's facts into one flat run of bytes and back. PackFacts appends field after field
 * through the Put helpers; UnpackFacts takes them off the front again through a Reader, whose
 * shrinking view is the only record of how far reading has come. The bytes carry no field names or
 * tags, so both directions must name the same fields in the same order and widths, and a change to
 * one needs the same change in the other.
 */
#include "library/PackedFacts.h"

#include <cstdint>
#include <optional>

namespace kv {
namespace {

// Shifting the value, rather than copying its memory, gives the same bytes on any machine: 300 in
// 4 bytes becomes 2C 01 00 00. `size` must not exceed 8, the room in `number`; bits above `size`
// bytes are dropped.
void PutNumber(std::string& bytes, std::uint64_t value, std::size_t size) {
  char number[8];
  for (std::size_t i = 0; i < size; ++i) number[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
  bytes.append(number, size);
}
void Put32(std::string& bytes, std::int64_t value) { PutNumber(bytes, static_cast<std::uint64_t>(value), 4); }
void Put64(std::string& bytes, std::int64_t value) { PutNumber(bytes, static_cast<std::uint64_t>(value), 8); }
void PutFlag(std::string& bytes, bool flag) { bytes.push_back(flag ? 1 : 0); }
void PutText(std::string& bytes, std::string_view text) {
  Put32(bytes, static_cast<std::int64_t>(text.size()));
  bytes += text;
}

// Reads fields from the front of packed bytes; a read fails when the bytes
// do not hold the field whole.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}
  bool AtEnd() const { return bytes_.empty(); }

  // Assigns the field to `value` when it is whole; false otherwise.
  bool Number32(int& value) {
    std::uint64_t number = 0;
    if (!Take(4, number)) return false;
    // Narrowing to 32 bits before going signed brings negative numbers back: -2 is stored as FE FF
    // FF FF, which Take returns as 4294967294, and the casts make it -2 again.
    value = static_cast<int>(static_cast<std::int32_t>(static_cast<std::uint32_t>(number)));
    return true;
  }
  template <typename Integer>
  bool Number64(Integer& value) {
    std::uint64_t number = 0;
    if (!Take(8, number)) return false;
    value = static_cast<Integer>(number);
    return true;
  }
  bool Flag(bool& value) {
    std::uint64_t number = 0;
    if (!Take(1, number)) return false;
    value = number != 0;
    return true;
  }
  bool Text(std::string& text) {
    std::uint64_t size = 0;
    if (!Take(4, size)) return false;
    // Checked before cutting, since substr would quietly return a shorter text and remove_prefix
    // must not go past the end. The length is already consumed by now, so after a failure the
    // reader no longer stands at the start of a field and callers must stop.
    if (size > bytes_.size()) return false;
    text = std::string(bytes_.substr(0, static_cast<std::size_t>(size)));  // no room beyond the text
    bytes_.remove_prefix(static_cast<std::size_t>(size));
    return true;
  }
  // A value that may be missing: a flag, then the value when it is set.
  template <typename Value, typename ReadValue>
  bool Optional(std::optional<Value>& value, ReadValue read) {
    bool present = false;
    if (!Flag(present)) return false;
    if (!present) {
      value.reset();
      return true;
    }
    // Read into a local first, so that a flag without its whole value leaves `value` untouched.
    Value read_value{};
    if (!read(read_value)) return false;
    value = read_value;
    return true;
  }

 private:
  bool Take(std::size_t size, std::uint64_t& number) {
    if (bytes_.size() < size) return false;
    number = 0;
    // The cast to unsigned char keeps a byte of 0x80 or more from spreading its sign over the
    // higher bits.
    for (std::size_t i = 0; i < size; ++i) number |= std::uint64_t{static_cast<unsigned char>(bytes_[i])} << (8 * i);
    bytes_.remove_prefix(size);
    return true;
  }

  std::string_view bytes_;
};

// The entry's demo name is not packed; it is copied from `demo.demo_name`, which must therefore be
// read before this call.
bool ReadListed(Reader& reader, IndexedDemo& demo) {
  bool present = false;
  if (!reader.Flag(present)) return false;
  if (!present) {
    demo.listed.reset();
    return true;
  }
  DemoEntry entry;
  entry.demo_name = demo.demo_name;
  if (!reader.Text(entry.map_name) || !reader.Text(entry.length_text) || !reader.Flag(entry.length_estimated)) {
    return false;
  }
  demo.listed = std::move(entry);
  return true;
}

// The players up to the end of the bytes, or up to a player cut short.
void ReadPlayers(Reader& reader, std::vector<IndexedPlayer>& players) {
  // No player count is stored: the end of the bytes ends the list, so nothing can be packed after
  // the players. A player without a score, both names one letter long, takes 5 + 5 + 4 + 1 = 15
  // bytes.
  players.clear();
  while (!reader.AtEnd()) {
    IndexedPlayer player;
    if (!reader.Text(player.name) || !reader.Text(player.plain_name) || !reader.Number32(player.team) ||
        !reader.Optional(player.score, [&](int& score) { return reader.Number32(score); })) {
      return;
    }
    players.push_back(std::move(player));
  }
}

}  // namespace

void PackFacts(const IndexedDemo& demo, std::string& bytes) {
  bytes.clear();
  Put64(bytes, demo.key.size);
  Put64(bytes, demo.key.modified_ns);
  Put64(bytes, static_cast<std::int64_t>(demo.key.inode));
  PutText(bytes, demo.demo_name);
  PutFlag(bytes, demo.listed.has_value());
  if (demo.listed) {
    PutText(bytes, demo.listed->map_name);
    PutText(bytes, demo.listed->length_text);
    PutFlag(bytes, demo.listed->length_estimated);
  }
  Put32(bytes, demo.protocol);
  PutText(bytes, demo.map);
  PutFlag(bytes, demo.game_type_number.has_value());
  if (demo.game_type_number) Put32(bytes, *demo.game_type_number);
  PutText(bytes, demo.game_type);
  PutText(bytes, demo.game_name);
  PutText(bytes, demo.server_name);
  PutText(bytes, demo.score_text);
  PutFlag(bytes, demo.length_ms.has_value());
  if (demo.length_ms) Put64(bytes, *demo.length_ms);
  for (const IndexedPlayer& player : demo.players) {
    PutText(bytes, player.name);
    PutText(bytes, player.plain_name);
    Put32(bytes, player.team);
    PutFlag(bytes, player.score.has_value());
    if (player.score) Put32(bytes, *player.score);
  }
}

void UnpackFacts(std::string_view bytes, IndexedDemo& demo, FactsPart part) {
  Reader reader(bytes);
  // The && chain fixes the reading order and stops at the first field that fails.
  const bool file = reader.Number64(demo.key.size) && reader.Number64(demo.key.modified_ns) &&
                    reader.Number64(demo.key.inode) && reader.Text(demo.demo_name) && ReadListed(reader, demo);
  if (!file || part == FactsPart::kFile) return;
  const bool facts = reader.Number32(demo.protocol) && reader.Text(demo.map) &&
                     reader.Optional(demo.game_type_number, [&](int& number) { return reader.Number32(number); }) &&
                     reader.Text(demo.game_type) && reader.Text(demo.game_name) && reader.Text(demo.server_name) &&
                     reader.Text(demo.score_text) &&
                     reader.Optional(demo.length_ms, [&](std::int64_t& length) { return reader.Number64(length); });
  if (facts) ReadPlayers(reader, demo.players);
}

}  // namespace kv
