// Reads arbitrary bytes as a play-list file against a small demo list; the
// lists must stay consistent: every demo ends up in exactly one of them.

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/PlayList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const int fd = ::memfd_create("playlist", 0);
  if (fd < 0) std::abort();
  if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)) std::abort();

  const std::vector<kv::DemoEntry> directory = {
      {"a", "q3dm1", "00:00:01"}, {"b", "q3dm2", "00:00:02"}, {"a", "q3dm3", "00:00:03"},
      {"", "-1", "00:00:00"},    {"x y", "q3dm4", "00:00:04"}};
  std::vector<kv::DemoEntry> demo_list = directory;
  std::vector<kv::DemoEntry> play_list;
  if (!kv::ReadPlayList("/proc/self/fd/" + std::to_string(fd), demo_list, play_list)) std::abort();
  if (demo_list.size() + play_list.size() != directory.size()) std::abort();
  return 0;
}
