// Reads arbitrary bytes as the packed facts of a library row, whole and the
// file's part alone, and checks that reading stops cleanly at the first field
// that is not whole: both readings agree on the file's part, and what was
// read packs and reads back as itself.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "library/PackedFacts.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  kv::IndexedDemo file_part, whole;
  kv::UnpackFacts(bytes, file_part, kv::FactsPart::kFile);
  kv::UnpackFacts(bytes, whole);
  if (file_part.key != whole.key || file_part.demo_name != whole.demo_name || file_part.listed != whole.listed) {
    std::abort();
  }
  std::string packed;
  kv::PackFacts(whole, packed);
  kv::IndexedDemo again;
  kv::UnpackFacts(packed, again);
  if (!(again == whole)) std::abort();
  return 0;
}
