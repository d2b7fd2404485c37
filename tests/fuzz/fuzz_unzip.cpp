// The extraction engine on arbitrary archive bytes, through its one entry point
// for every method: each call gives a result code,
// writes only within the destination, and leaves the engine idle.
//
// Input: four bytes of local-header offset, three of destination capacity (low
// byte first; the capacity is taken modulo 1 MiB), one option byte, then the archive.
// Option bits: 0 the abort key is held, 1 a progress receiver asks to abort at
// its second report, 2 the event hook tries a nested extraction.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "archive/Unzip.h"

namespace {

constexpr std::size_t kPrefix = 8;
constexpr std::int32_t kGuard = 64;  // bytes behind the destination that must stay untouched

const std::string& ArchivePath() {
  static const std::string path = "/tmp/fuzz_unzip_" + std::to_string(getpid()) + ".zip";
  return path;
}

class AbortingReceiver : public kv::ProgressReceiver {
 public:
  std::uint16_t Progress(std::uint16_t) override { return ++reports_ == 2 ? kAbortAnswer : 0; }

 private:
  int reports_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < kPrefix) return 0;
  std::uint32_t offset = 0;
  std::memcpy(&offset, data, 4);
  const std::int32_t capacity = (data[4] | (data[5] << 8) | (data[6] << 16)) % (1 << 20);
  const std::uint8_t option = data[7];
  std::ofstream(ArchivePath(), std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data + kPrefix), static_cast<std::streamsize>(size - kPrefix));

  const bool key_held = (option & 1) != 0;
  const bool nested = (option & 4) != 0;
  kv::SetUnzipHooks({.process_events =
                         [nested] {
                           if (!nested) return;
                           std::uint8_t byte = 0;
                           std::int32_t one = 1;
                           if (kv::UnzipToMemory(ArchivePath(), &byte, one, 0, nullptr, 0) != kv::kUnzipBusy ||
                               one != 0) {
                             std::abort();
                           }
                         },
                     .key_down = [key_held](std::uint16_t) { return key_held; }});

  std::vector<std::uint8_t> destination(static_cast<std::size_t>(capacity + kGuard), 0xA5);
  std::int32_t written = capacity;
  AbortingReceiver receiver;
  const int result = kv::UnzipToMemory(ArchivePath(), destination.data(), written, kv::kEscapeKey,
                                       (option & 2) != 0 ? &receiver : nullptr, static_cast<std::int32_t>(offset));
  if (result < 0 || result == 2 || result > 7) std::abort();
  if (written < 0 || written > capacity) std::abort();
  for (std::int32_t i = capacity; i < capacity + kGuard; ++i) {
    if (destination[static_cast<std::size_t>(i)] != 0xA5) std::abort();
  }
  // The engine is idle again: an extraction of nothing gets a real answer.
  std::int32_t none = 0;
  if (kv::UnzipToMemory(ArchivePath(), nullptr, none, 0, nullptr, -1) == kv::kUnzipBusy) std::abort();
  return 0;
}
