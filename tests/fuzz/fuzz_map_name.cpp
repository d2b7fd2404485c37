// Reads arbitrary bytes as a demo file's first bytes and checks the map name
// against the rule: the text after the first "mapname\" among the first 200
// bytes (zero bytes counting as backslashes) up to the next backslash or the
// end, ASCII capitals lowered; "-1" when there is no such key.

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/DemoListing.h"

namespace {

std::string ExpectedMapName(const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), std::min<std::size_t>(size, 200));
  std::replace(text.begin(), text.end(), '\0', '\\');
  const std::size_t key = text.find("mapname\\");
  if (key == std::string::npos) return "-1";
  const std::size_t start = key + 8;
  std::string value = text.substr(start, text.find('\\', start) - start);
  for (char& c : value) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const int fd = ::memfd_create("demo", 0);
  if (fd < 0) std::abort();
  if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)) std::abort();
  if (kv::ReadMapName("/proc/self/fd/" + std::to_string(fd)) != ExpectedMapName(data, size)) std::abort();
  return 0;
}
