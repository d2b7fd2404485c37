#include "core/NameOrder.h"

#include <algorithm>
#include <array>
#include <clocale>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "core/DemoListing.h"

namespace kv {
namespace {

// Whether the user's collation is plain byte order, so names need no keys.
// glibc's C.UTF-8 orders by code point, which is the byte order of UTF-8.
bool CollatesByBytes() {
  const char* name = std::setlocale(LC_COLLATE, nullptr);
  if (name == nullptr) return true;
  for (const char* bytewise : {"C", "POSIX", "C.UTF-8", "C.utf8"}) {
    if (std::strcmp(name, bytewise) == 0) return true;
  }
  return false;
}

// The first-level weights of a strxfrm key: glibc ends each level with a 1
// byte; the key's own NUL ends it when there is no other level.
std::string_view FirstLevel(std::string_view key) {
  return key.substr(0, key.find_first_of(std::string_view("\x01\0", 2)));
}

// The sort keys of names: the first-level weights of a name's strxfrm form
// (letters and digits, without case, accents or punctuation). Comparing keys
// bytewise orders names as the collation's first level does; names that
// weigh the same there come together, for strcoll to order. The later levels
// are left out: they are most of a key.
// The keys lie end to end in blocks that never move, so each key's view
// stays valid as more are made and no single large buffer is needed (large
// buffers come as fresh memory, a page fault for every page).
class KeyStore {
 public:
  std::string_view Add(const std::string& name) {
    std::size_t length = std::strxfrm(transformed_.data(), name.c_str(), transformed_.size());
    if (length >= transformed_.size()) {
      transformed_.resize(length + 1);
      std::strxfrm(transformed_.data(), name.c_str(), transformed_.size());
    }
    const std::string_view first_level = FirstLevel({transformed_.data(), length});
    if (first_level.empty()) return {};  // a name of punctuation alone
    MakeRoom(first_level.size());
    char* const key = next_;
    std::memcpy(key, first_level.data(), first_level.size());
    next_ += first_level.size();
    free_ -= first_level.size();
    return {key, first_level.size()};
  }

 private:
  static constexpr std::size_t kBlockSize = 64 * 1024;

  void MakeRoom(std::size_t size) {
    if (free_ >= size) return;
    free_ = std::max(size, kBlockSize);
    blocks_.push_back(std::make_unique_for_overwrite<char[]>(free_));
    next_ = blocks_.back().get();
  }

  std::vector<char> transformed_ = std::vector<char>(512);  // one name's whole strxfrm form
  std::vector<std::unique_ptr<char[]>> blocks_;
  char* next_ = nullptr;
  std::size_t free_ = 0;
};

// A key and the position of its name: 16 bytes, so that the items and the
// sort's scratch copy of them stay small.
struct Item {
  Item() = default;
  Item(std::string_view key_text, std::uint32_t name_position)
      : key_data(key_text.data()), key_size(static_cast<std::uint32_t>(key_text.size())), position(name_position) {}
  std::string_view key() const { return {key_data, key_size}; }

  const char* key_data = nullptr;
  std::uint32_t key_size = 0;
  std::uint32_t position = 0;
};

// Groups of fewer items than this are sorted by comparison.
constexpr std::size_t kSmallGroup = 32;

// The bucket of an item by its key's byte at `depth`: 0 once the key has
// ended (it sorts first), else the byte plus one.
std::size_t BucketOf(const Item& item, std::size_t depth) {
  return item.key_size <= depth ? 0 : 1 + static_cast<unsigned char>(item.key_data[depth]);
}

// Sorts items whose keys agree before `depth`, stably (so by position among
// equal keys): a most-significant-byte radix sort, whose every pass keeps the
// order of items in one bucket. Bytes that all keys share (a common prefix
// such as "Demo ") are passed without moving anything.
void SortFrom(Item* items, Item* scratch, std::size_t count, std::size_t depth) {
  std::array<std::size_t, 257> sizes{};
  for (;; ++depth) {
    if (count < kSmallGroup) {
      // Insertion sort: stable, and quick for a few items.
      for (std::size_t i = 1; i < count; ++i) {
        const Item moving = items[i];
        std::size_t j = i;
        for (; j > 0 && moving.key().substr(depth) < items[j - 1].key().substr(depth); --j) items[j] = items[j - 1];
        items[j] = moving;
      }
      return;
    }
    sizes.fill(0);
    for (std::size_t i = 0; i < count; ++i) ++sizes[BucketOf(items[i], depth)];
    if (sizes[0] == count) return;  // every key has ended: all are equal
    if (std::find(sizes.begin(), sizes.end(), count) == sizes.end()) break;
  }
  std::array<std::size_t, 257> next{};
  for (std::size_t b = 1; b < next.size(); ++b) next[b] = next[b - 1] + sizes[b - 1];
  const std::array<std::size_t, 257> starts = next;
  for (std::size_t i = 0; i < count; ++i) scratch[next[BucketOf(items[i], depth)]++] = items[i];
  std::copy(scratch, scratch + count, items);
  // Bucket 0 holds equal keys, already in position order.
  for (std::size_t b = 1; b < sizes.size(); ++b) {
    if (sizes[b] > 1) SortFrom(items + starts[b], scratch, sizes[b], depth + 1);
  }
}

}  // namespace

std::vector<std::uint32_t> DemoNameOrder(std::span<const std::string* const> names) {
  const bool by_bytes = CollatesByBytes();
  // Under a byte-order collation the names are their own keys.
  KeyStore keys;
  std::vector<Item> items(names.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    items[i] = {by_bytes ? std::string_view(*names[i]) : keys.Add(*names[i]), static_cast<std::uint32_t>(i)};
  }
  std::vector<Item> scratch(items.size());
  SortFrom(items.data(), scratch.data(), items.size(), 0);
  if (!by_bytes) {
    // Each run of names whose first-level weights agree is ordered by
    // strcoll itself (byte order breaking ties), as the demo list is kept;
    // strxfrm's later levels would not always agree with it, for names that
    // differ only in punctuation.
    const auto less = [&](const Item& a, const Item& b) {
      return DemoNameLess(*names[a.position], *names[b.position]);
    };
    for (auto run = items.begin(); run != items.end();) {
      const auto run_end =
          std::find_if(run + 1, items.end(), [&](const Item& item) { return item.key() != run->key(); });
      if (run_end - run > 1) std::stable_sort(run, run_end, less);
      run = run_end;
    }
  }
  std::vector<std::uint32_t> order;
  order.reserve(items.size());
  for (const Item& item : items) order.push_back(item.position);
  return order;
}

}  // namespace kv
