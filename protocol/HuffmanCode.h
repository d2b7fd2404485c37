#pragma once

// The fixed Huffman code of the game's network messages. The game builds it by
// feeding its adaptive Huffman coder a symbol-frequency table that is part of
// the protocol; the resulting tree never changes afterwards, so it is built
// once and turned into a lookup table.

#include <array>
#include <cstdint>
#include <vector>

namespace kv::protocol {

// Symbol 256 is the coder's "not yet transmitted" leaf, which stays in the
// tree with weight zero; the game reads it as the value 256.
inline constexpr int kNotYetTransmitted = 256;

class HuffmanCode {
 public:
  // Codes up to this many bits decode with one table lookup.
  static constexpr int kTableBits = 11;

  struct TableEntry {
    std::uint16_t value;  // the symbol, or the node reached after kTableBits bits
    std::uint8_t length;  // code length; 0 when the code is longer than kTableBits
  };
  // Two symbols at once when both codes fit in kPairBits bits, else one.
  static constexpr int kPairBits = 12;
  struct PairEntry {
    std::uint16_t value;   // the first symbol, and the second one in the high byte
    std::uint8_t length;   // both codes' length together
    std::uint8_t symbols;  // 2, 1, or 0 when the first code is longer than kTableBits
  };
  struct Node {
    std::int16_t child[2];  // by bit value; -1 for none
    std::int16_t symbol;    // -1 for an inner node
  };

  // The game's code, built on first use.
  static const HuffmanCode& Messages() {
    static const HuffmanCode& code = BuildMessages();
    return code;
  }

  // The code the adaptive coder ends with after being fed `frequencies[s]`
  // references of every symbol s, in symbol order.
  explicit HuffmanCode(const std::array<std::uint32_t, 256>& frequencies);

  const TableEntry& Lookup(std::uint32_t next_bits) const {
    return table_[next_bits & ((1u << kTableBits) - 1)];
  }
  // True when every code is at most kTableBits long, so that one lookup
  // decodes any symbol.
  bool FitsTable() const { return fits_table_; }
  const PairEntry& LookupPair(std::uint32_t next_bits) const {
    return pairs_[next_bits & ((1u << kPairBits) - 1)];
  }
  const Node& NodeAt(int index) const { return nodes_[static_cast<std::size_t>(index)]; }
  // The code of `symbol` as (bits in reading order from bit 0, length); length
  // 0 for a symbol without a code.
  std::pair<std::uint64_t, int> CodeOf(int symbol) const { return codes_[static_cast<std::size_t>(symbol)]; }

 private:
  static const HuffmanCode& BuildMessages();

  std::vector<Node> nodes_;
  int root_ = 0;
  std::array<std::pair<std::uint64_t, int>, 257> codes_{};
  std::array<TableEntry, 1u << kTableBits> table_{};
  std::array<PairEntry, 1u << kPairBits> pairs_{};
  bool fits_table_ = true;
};

}  // namespace kv::protocol
