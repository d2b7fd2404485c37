#include "protocol/HuffmanCode.h"

#include <stdexcept>
#include <utility>

namespace kv::protocol {
namespace {

// The symbol-frequency table of the game's network protocol.
constexpr std::array<std::uint32_t, 256> kMessageFrequencies = {
    250315, 41193, 6292,  7106,  3730,  3750,  6110,  23283, 33317, 6950,  7838,  9714,  9257,
    17259,  3949,  1778,  8288,  1604,  1590,  1663,  1100,  1213,  1238,  1134,  1749,  1059,
    1246,   1149,  1273,  4486,  2805,  3472,  21819, 1159,  1670,  1066,  1043,  1012,  1053,
    1070,   1726,  888,   1180,  850,   960,   780,   1752,  3296,  10630, 4514,  5881,  2685,
    4650,   3837,  2093,  1867,  2584,  1949,  1972,  940,   1134,  1788,  1670,  1206,  5719,
    6128,   7222,  6654,  3710,  3795,  1492,  1524,  2215,  1140,  1355,  971,   2180,  1248,
    1328,   1195,  1770,  1078,  1264,  1266,  1168,  965,   1155,  1186,  1347,  1228,  1529,
    1600,   2617,  2048,  2546,  3275,  2410,  3585,  2504,  2800,  2675,  6146,  3663,  2840,
    14253,  3164,  2221,  1687,  3208,  2739,  3512,  4796,  4091,  3515,  5288,  4016,  7937,
    6031,   5360,  3924,  4892,  3743,  4566,  4807,  5852,  6400,  6225,  8291,  23243, 7838,
    7073,   8935,  5437,  4483,  3641,  5256,  5312,  5328,  5370,  3492,  2458,  1694,  1821,
    2121,   1916,  1149,  1516,  1367,  1236,  1029,  1258,  1104,  1245,  1006,  1149,  1025,
    1241,   952,   1287,  997,   1713,  1009,  1187,  879,   1099,  929,   1078,  951,   1656,
    930,    1153,  1030,  1262,  1062,  1214,  1060,  1621,  930,   1106,  912,   1034,  892,
    1158,   990,   1175,  850,   1121,  903,   1087,  920,   1144,  1056,  3462,  2240,  4397,
    12136,  7758,  1345,  1307,  3278,  1950,  886,   1023,  1112,  1077,  1042,  1061,  1071,
    1484,   1001,  1096,  915,   1052,  995,   1070,  876,   1111,  851,   1059,  805,   1112,
    923,    1103,  817,   1899,  1872,  976,   841,   1127,  956,   1159,  950,   7791,  954,
    1289,   933,   1127,  3207,  1020,  927,   1355,  768,   1040,  745,   952,   805,   1073,
    740,    1013,  805,   1008,  796,   996,   1057,  11457, 13504,
};

// The adaptive coder as the game runs it while it builds its code: a tree whose
// nodes are also kept in a list ordered by weight (the rank), where a node
// about to gain weight first trades places with the highest-ranked node of its
// weight. The tree's shape depends on every tie, so each step follows the
// game's coder exactly, including how it exchanges two children of one parent.
class AdaptiveTree {
 public:
  AdaptiveTree() {
    nodes_.push_back({0, -1, {-1, -1}, kNotYetTransmitted});
    by_rank_.push_back(0);
    rank_.push_back(0);
    leaf_.fill(-1);
  }

  void AddReference(int symbol) {
    if (leaf_[static_cast<std::size_t>(symbol)] >= 0) {
      Increment(leaf_[static_cast<std::size_t>(symbol)]);
      return;
    }
    // The empty leaf splits into an inner node holding itself and the new leaf;
    // both enter the list right above the empty leaf, the new leaf lower.
    const int empty = 0;
    const int inner = NewNode(1, -1);
    const int leaf = NewNode(1, symbol);
    by_rank_.insert(by_rank_.begin() + 1, {leaf, inner});
    for (std::size_t r = 1; r < by_rank_.size(); ++r) rank_[static_cast<std::size_t>(by_rank_[r])] = static_cast<int>(r);

    const int parent = nodes_[empty].parent;
    if (parent >= 0) {
      Child(parent, nodes_[parent].child[0] == empty ? 0 : 1) = inner;
    } else {
      root_ = inner;
    }
    nodes_[static_cast<std::size_t>(inner)].child[0] = empty;
    nodes_[static_cast<std::size_t>(inner)].child[1] = leaf;
    nodes_[static_cast<std::size_t>(inner)].parent = parent;
    nodes_[empty].parent = inner;
    nodes_[static_cast<std::size_t>(leaf)].parent = inner;
    leaf_[static_cast<std::size_t>(symbol)] = leaf;
    if (parent >= 0) Increment(parent);
  }

  struct BuiltNode {
    std::uint32_t weight;
    int parent;
    int child[2];
    int symbol;  // -1 for an inner node
  };
  const std::vector<BuiltNode>& Nodes() const { return nodes_; }
  int Root() const { return root_; }

 private:
  int NewNode(std::uint32_t weight, int symbol) {
    nodes_.push_back({weight, -1, {-1, -1}, symbol});
    rank_.push_back(0);
    return static_cast<int>(nodes_.size() - 1);
  }
  int& Child(int node, int side) { return nodes_[static_cast<std::size_t>(node)].child[side]; }
  std::uint32_t Weight(int node) const { return nodes_[static_cast<std::size_t>(node)].weight; }

  void SwapRanks(int a, int b) {
    std::swap(by_rank_[static_cast<std::size_t>(rank_[static_cast<std::size_t>(a)])],
              by_rank_[static_cast<std::size_t>(rank_[static_cast<std::size_t>(b)])]);
    std::swap(rank_[static_cast<std::size_t>(a)], rank_[static_cast<std::size_t>(b)]);
  }

  // Exchanges the places of two nodes in the tree. Like the game's coder, it
  // rewrites the first node's parent and then the second's; for two children
  // of one parent that leaves the children as they were when the first node is
  // the left child, and exchanges them when it is the right child.
  void SwapPlaces(int a, int b) {
    const int parent_a = nodes_[static_cast<std::size_t>(a)].parent;
    const int parent_b = nodes_[static_cast<std::size_t>(b)].parent;
    if (parent_a >= 0) {
      Child(parent_a, Child(parent_a, 0) == a ? 0 : 1) = b;
    } else {
      root_ = b;
    }
    if (parent_b >= 0) {
      Child(parent_b, Child(parent_b, 0) == b ? 0 : 1) = a;
    } else {
      root_ = a;
    }
    nodes_[static_cast<std::size_t>(a)].parent = parent_b;
    nodes_[static_cast<std::size_t>(b)].parent = parent_a;
  }

  void Increment(int node) {
    // The highest-ranked node of the same weight takes this node's place.
    std::size_t leader_rank = static_cast<std::size_t>(rank_[static_cast<std::size_t>(node)]);
    while (leader_rank + 1 < by_rank_.size() && Weight(by_rank_[leader_rank + 1]) == Weight(node)) {
      ++leader_rank;
    }
    const int leader = by_rank_[leader_rank];
    if (leader != node) {
      if (leader != nodes_[static_cast<std::size_t>(node)].parent) SwapPlaces(leader, node);
      SwapRanks(leader, node);
    }
    ++nodes_[static_cast<std::size_t>(node)].weight;
    const int parent = nodes_[static_cast<std::size_t>(node)].parent;
    if (parent < 0) return;
    Increment(parent);
    // A parent that ends up right below its child in the list moves above it.
    if (rank_[static_cast<std::size_t>(parent)] + 1 == rank_[static_cast<std::size_t>(node)]) {
      SwapRanks(node, parent);
    }
  }

  std::vector<BuiltNode> nodes_;
  std::vector<int> by_rank_;  // node of each rank, lowest first
  std::vector<int> rank_;     // rank of each node
  std::array<int, 256> leaf_{};
  int root_ = 0;
};

}  // namespace

HuffmanCode::HuffmanCode(const std::array<std::uint32_t, 256>& frequencies) {
  AdaptiveTree tree;
  for (int symbol = 0; symbol < 256; ++symbol) {
    for (std::uint32_t i = 0; i < frequencies[static_cast<std::size_t>(symbol)]; ++i) tree.AddReference(symbol);
  }
  nodes_.reserve(tree.Nodes().size());
  for (const auto& built : tree.Nodes()) {
    nodes_.push_back({{static_cast<std::int16_t>(built.child[0]), static_cast<std::int16_t>(built.child[1])},
                      static_cast<std::int16_t>(built.symbol)});
  }
  root_ = tree.Root();

  // Every leaf's code, from the root down; a bit value of 1 takes the second child.
  struct Pending { int node; std::uint64_t bits; int length; };
  std::vector<Pending> stack{{root_, 0, 0}};
  while (!stack.empty()) {
    const Pending at = stack.back();
    stack.pop_back();
    const Node& node = nodes_[static_cast<std::size_t>(at.node)];
    if (node.symbol >= 0) {
      if (at.length > 64) throw std::logic_error("Huffman code longer than 64 bits");
      codes_[static_cast<std::size_t>(node.symbol)] = {at.bits, at.length};
      continue;
    }
    for (int bit = 0; bit < 2; ++bit) {
      if (node.child[bit] >= 0) {
        stack.push_back({node.child[bit], at.bits | (std::uint64_t{1} << at.length) * static_cast<unsigned>(bit),
                         at.length + 1});
      }
    }
  }

  // One entry per possible run of the next kTableBits bits.
  for (std::uint32_t index = 0; index < table_.size(); ++index) {
    int node = root_;
    int length = 0;
    while (length < kTableBits && nodes_[static_cast<std::size_t>(node)].symbol < 0) {
      node = nodes_[static_cast<std::size_t>(node)].child[(index >> length) & 1];
      ++length;
    }
    const int symbol = nodes_[static_cast<std::size_t>(node)].symbol;
    fits_table_ = fits_table_ && symbol >= 0;
    table_[index] = symbol >= 0 ? TableEntry{static_cast<std::uint16_t>(symbol), static_cast<std::uint8_t>(length)}
                                : TableEntry{static_cast<std::uint16_t>(node), 0};
  }

  // The pair table repeats the single table's first symbol, and adds a second
  // byte whenever its code fits in the bits left. The empty leaf (256) does
  // not fit in a byte, so it always stands alone.
  static_assert(kPairBits >= kTableBits);
  for (std::uint32_t index = 0; index < pairs_.size(); ++index) {
    const TableEntry first = Lookup(index);
    PairEntry& pair = pairs_[index];
    pair = {first.value, first.length, static_cast<std::uint8_t>(first.length == 0 ? 0 : 1)};
    if (first.length == 0 || first.value > 0xFF) continue;
    const TableEntry second = Lookup(index >> first.length);
    if (second.length == 0 || second.value > 0xFF || first.length + second.length > kPairBits) continue;
    pair = {static_cast<std::uint16_t>(first.value | second.value << 8),
            static_cast<std::uint8_t>(first.length + second.length), 2};
  }
}

const HuffmanCode& HuffmanCode::BuildMessages() {
  static const HuffmanCode code(kMessageFrequencies);
  return code;
}

}  // namespace kv::protocol
