#pragma once

// Small writers of the older ZIP methods' compressed streams, for tests and
// benchmarks. They favour plainness over compression: shrink is textbook LZW
// with code widening and partial clearing (limited as the decoder expects),
// implode a greedy matcher over fixed trees, reduce a literal coder over
// follower sets (matches are written by hand).

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace kv::test {

using Bytes = std::vector<std::uint8_t>;

// Bits packed least significant first, as the decoders read them.
class BitWriter {
 public:
  void Put(std::uint32_t value, int count) {
    for (int i = 0; i < count; ++i) PutBit((value >> i) & 1);
  }
  // A prefix code, its first bit being the code's most significant one.
  void PutCode(std::uint32_t code, int length) {
    for (int i = length - 1; i >= 0; --i) PutBit((code >> i) & 1);
  }
  Bytes Finish() {
    if (used_ != 0) bytes_.push_back(current_);
    current_ = 0;
    used_ = 0;
    return std::move(bytes_);
  }

 private:
  void PutBit(std::uint32_t bit) {
    current_ |= static_cast<std::uint8_t>(bit << used_);
    if (++used_ == 8) {
      bytes_.push_back(current_);
      current_ = 0;
      used_ = 0;
    }
  }
  Bytes bytes_;
  std::uint8_t current_ = 0;
  int used_ = 0;
};

// Text-like sample data: words, punctuation and line breaks from a fixed
// seed, with now and then a byte from the top of the range (and the reduce
// marker 144) so that every coding path is met.
inline Bytes SampleText(std::size_t size, std::uint32_t seed = 1) {
  static const char* const kWords[] = {
      "the",  "demo",  "map",    "arena",  "rocket", "rail",   "frag",  "player", "score", "loop",
      "time", "level", "shot",   "sound",  "music",  "server", "bot",   "skill",  "team",  "flag",
      "a",    "of",    "and",    "to",     "in",     "is",     "quake", "gauntlet", "plasma", "armor"};
  Bytes text;
  text.reserve(size);
  std::uint32_t state = seed;
  const auto next = [&state] {
    state = state * 1103515245u + 12345u;
    return state >> 16;
  };
  while (text.size() < size) {
    const std::uint32_t pick = next();
    if (pick % 97 == 0) {
      text.push_back(static_cast<std::uint8_t>(0xF7 + pick % 9));
      text.push_back(144);
      continue;
    }
    for (const char* c = kWords[pick % 30]; *c != 0; ++c) text.push_back(static_cast<std::uint8_t>(*c));
    const std::uint32_t gap = next() % 16;
    text.push_back(gap == 0 ? '\n' : gap == 1 ? ',' : gap == 2 ? '.' : ' ');
  }
  text.resize(size);
  return text;
}

// ---- shrink (method 1) -----------------------------------------------------

struct ShrinkOptions {
  int clear_every = 0;  // also clear partially after about this many codes (0: only when nearly full)
};

// The writer keeps the very table the decoder builds: the entry (previous
// code, first byte of this code's string) is added as each code is written,
// so the writer never uses a code the decoder does not know yet. The table is
// cleared partially before it fills, right after a byte code so that the next
// entry's prefix survives.
inline Bytes Shrink(const Bytes& data, ShrinkOptions options = {}) {
  constexpr int kFirst = 257;
  constexpr int kCount = 8192;
  constexpr int kNearlyFull = kCount - 512;
  BitWriter out;
  std::array<int, kCount> prefix{};
  std::array<std::uint8_t, kCount> last{};
  std::array<bool, kCount> in_use{};
  std::array<bool, kCount> has_child{};  // marks outlast a clear above its range
  std::unordered_map<std::uint32_t, int> codes;  // (prefix << 8 | byte) -> code
  int width = 9;
  int next_free = kFirst;
  int highest_assigned = 256;  // a clear looks only up to this code
  int since_clear = 0;
  int previous = -1;

  const auto clear_wanted = [&] {
    return next_free >= kNearlyFull || (options.clear_every > 0 && since_clear >= options.clear_every);
  };
  const auto find_free = [&](int from) {
    next_free = from;
    while (next_free < kCount && in_use[next_free]) ++next_free;
  };
  const auto partial_clear = [&] {
    out.Put(256, width);
    out.Put(2, width);
    for (int c = kFirst; c <= highest_assigned; ++c) {
      if (in_use[c] && prefix[c] >= kFirst) has_child[prefix[c]] = true;
    }
    for (int c = kFirst; c <= highest_assigned; ++c) {
      if (has_child[c]) {
        has_child[c] = false;
      } else if (in_use[c]) {
        in_use[c] = false;
        const auto key = codes.find(static_cast<std::uint32_t>(prefix[c]) << 8 | last[c]);
        if (key != codes.end() && key->second == c) codes.erase(key);
      }
    }
    highest_assigned = 256;
    since_clear = 0;
    find_free(kFirst);
  };
  const auto emit = [&](int code, std::uint8_t first_byte) {
    while (code >= (1 << width)) {  // widen before the first code that needs it
      out.Put(256, width);
      out.Put(1, width);
      ++width;
    }
    out.Put(static_cast<std::uint32_t>(code), width);
    if (previous >= 0 && next_free < kCount) {
      prefix[next_free] = previous;
      last[next_free] = first_byte;
      in_use[next_free] = true;
      codes[static_cast<std::uint32_t>(previous) << 8 | first_byte] = next_free;
      highest_assigned = next_free;
      find_free(next_free + 1);
    }
    previous = code;
    ++since_clear;
    if (code < 256 && clear_wanted()) partial_clear();
  };

  for (std::size_t i = 0; i < data.size();) {
    int code = data[i];
    std::size_t length = 1;
    // When a clear is due, a byte code is written to make way for it.
    while (i + length < data.size() && !clear_wanted()) {
      const auto found = codes.find(static_cast<std::uint32_t>(code) << 8 | data[i + length]);
      if (found == codes.end()) break;
      code = found->second;
      ++length;
    }
    emit(code, data[i]);
    i += length;
  }
  return out.Finish();
}

// ---- implode (method 6) ----------------------------------------------------

struct ImplodeOptions {
  bool large_dictionary = false;  // flag bit 1: 8 KiB instead of 4 KiB
  bool literal_tree = false;      // flag bit 2: three trees, minimum match 3
  bool matches = true;            // false: literals only
};

inline std::uint16_t ImplodeFlags(const ImplodeOptions& options) {
  return static_cast<std::uint16_t>((options.large_dictionary ? 2 : 0) | (options.literal_tree ? 4 : 0));
}

// A prefix code given by its lengths, with the canonical codes of each symbol.
struct TreeCode {
  std::vector<int> lengths;
  std::vector<std::uint32_t> codes;

  explicit TreeCode(std::vector<int> code_lengths) : lengths(std::move(code_lengths)), codes(lengths.size()) {
    std::uint32_t code = 0;
    for (int len = 1; len <= 16; ++len) {
      for (std::size_t s = 0; s < lengths.size(); ++s) {
        if (lengths[s] == len) codes[s] = code++;
      }
      code <<= 1;
    }
  }
  // The description: byte count less one, then runs of (count - 1) << 4 | (length - 1).
  void WriteDescription(BitWriter& out) const {
    std::vector<std::uint8_t> runs;
    for (std::size_t s = 0; s < lengths.size();) {
      std::size_t run = 1;
      while (s + run < lengths.size() && run < 16 && lengths[s + run] == lengths[s]) ++run;
      runs.push_back(static_cast<std::uint8_t>((run - 1) << 4 | (lengths[s] - 1)));
      s += run;
    }
    out.Put(static_cast<std::uint32_t>(runs.size() - 1), 8);
    for (const std::uint8_t r : runs) out.Put(r, 8);
  }
  // Implode sends every code bit inverted.
  void Write(BitWriter& out, int symbol) const {
    const int len = lengths[static_cast<std::size_t>(symbol)];
    out.PutCode(~codes[static_cast<std::size_t>(symbol)] & ((1u << len) - 1), len);
  }
};

// Literal lengths from 7 to 16 bits (complete): common text bytes short, the
// bytes 0xF7 to 0xFF longest, so that both table and long-code paths are used.
inline std::vector<int> ImplodeLiteralLengths() {
  std::vector<int> lengths(256, 8);
  for (const char c : {' ', 'e', 't', 'a', 'o', 'i', 'n', 's'}) lengths[static_cast<std::uint8_t>(c)] = 7;
  for (int len = 9; len <= 15; ++len) lengths[0xF7 + (len - 9)] = len;  // 0xF7..0xFD
  lengths[0xFE] = 16;
  lengths[0xFF] = 16;
  return lengths;
}

inline Bytes Implode(const Bytes& data, ImplodeOptions options = {}) {
  BitWriter out;
  const TreeCode literals(ImplodeLiteralLengths());
  const TreeCode lengths(std::vector<int>(64, 6));
  const TreeCode distances(std::vector<int>(64, 6));
  if (options.literal_tree) literals.WriteDescription(out);
  lengths.WriteDescription(out);
  distances.WriteDescription(out);

  const int low_bits = options.large_dictionary ? 7 : 6;
  const std::size_t dictionary = options.large_dictionary ? 8192 : 4096;
  const std::size_t minimum = options.literal_tree ? 3 : 2;
  const std::size_t longest = minimum + 63 + 255;
  std::vector<std::int64_t> head(1 << 16, -1);
  const auto hash = [&](std::size_t i) {
    return (data[i] * 251u + data[i + 1] * 31u + data[i + 2]) & 0xFFFF;
  };
  for (std::size_t i = 0; i < data.size();) {
    std::size_t best = 0;
    std::size_t best_distance = 0;
    if (options.matches && i + 3 <= data.size()) {
      const std::int64_t candidate = head[hash(i)];
      head[hash(i)] = static_cast<std::int64_t>(i);
      if (candidate >= 0 && i - static_cast<std::size_t>(candidate) <= dictionary) {
        const std::size_t from = static_cast<std::size_t>(candidate);
        while (best < longest && i + best < data.size() && data[from + best] == data[i + best]) ++best;
        best_distance = i - from;
      }
    }
    if (best >= minimum) {
      const std::uint32_t d = static_cast<std::uint32_t>(best_distance - 1);
      const std::size_t l = best - minimum;
      out.Put(0, 1);
      out.Put(d & ((1u << low_bits) - 1), low_bits);
      distances.Write(out, static_cast<int>(d >> low_bits));
      lengths.Write(out, static_cast<int>(l < 63 ? l : 63));
      if (l >= 63) out.Put(static_cast<std::uint32_t>(l - 63), 8);
      for (std::size_t k = 1; k < best && i + k + 3 <= data.size(); ++k) head[hash(i + k)] = static_cast<std::int64_t>(i + k);
      i += best;
      continue;
    }
    out.Put(1, 1);
    if (options.literal_tree) {
      literals.Write(out, data[i]);
    } else {
      out.Put(data[i], 8);
    }
    ++i;
  }
  return out.Finish();
}

// ---- reduce (methods 2 to 5) -----------------------------------------------

// The inner byte stream of reduced data: plain bytes with the marker 144
// written as 144 0, plus copies added by Match.
class ReduceInner {
 public:
  explicit ReduceInner(int factor) : factor_(factor) {}
  void Literals(const Bytes& data) {
    for (const std::uint8_t b : data) {
      bytes_.push_back(b);
      if (b == 144) bytes_.push_back(0);
    }
  }
  // A copy of length bytes from distance (1 or more) back. A length of 3 needs
  // a distance above 256: otherwise its code byte is 0, which stands for 144.
  void Match(int distance, int length) {
    const int mask = 0xFF >> factor_;
    const int d = distance - 1;
    int l = length - 3;
    bytes_.push_back(144);
    const int low = l < mask ? l : mask;
    bytes_.push_back(static_cast<std::uint8_t>((d >> 8) << (8 - factor_) | low));
    if (low == mask) bytes_.push_back(static_cast<std::uint8_t>(l - mask));
    bytes_.push_back(static_cast<std::uint8_t>(d & 0xFF));
  }
  const Bytes& bytes() const { return bytes_; }

 private:
  int factor_;
  Bytes bytes_;
};

// Codes an inner stream; followers[b] is the follower set of byte value b.
inline Bytes ReduceOuter(const Bytes& inner, const std::array<Bytes, 256>& followers) {
  BitWriter out;
  for (int b = 255; b >= 0; --b) {
    out.Put(static_cast<std::uint32_t>(followers[b].size()), 6);
    for (const std::uint8_t f : followers[b]) out.Put(f, 8);
  }
  std::uint8_t last = 0;
  for (const std::uint8_t b : inner) {
    const Bytes& set = followers[last];
    if (!set.empty()) {
      int index = -1;
      for (std::size_t i = 0; i < set.size(); ++i) {
        if (set[i] == b) index = static_cast<int>(i);
      }
      if (index >= 0) {
        int bits = 1;
        while ((1u << bits) < set.size()) ++bits;
        out.Put(0, 1);
        out.Put(static_cast<std::uint32_t>(index), bits);
      } else {
        out.Put(1, 1);
        out.Put(b, 8);
      }
    } else {
      out.Put(b, 8);
    }
    last = b;
  }
  return out.Finish();
}

}  // namespace kv::test
