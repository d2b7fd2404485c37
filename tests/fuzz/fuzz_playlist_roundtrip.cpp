// Writes a play list of arbitrary demo names and reads it back. The input is
// one byte of options (bit 0: loop, bit 1: timedemo), then names, each as one
// length byte and that many bytes. A list with a name the game's console would
// misread (a double quote, ";", a blank or a control character) must be
// refused with the old file left as it was; any other list must read back as
// the same names in the same order.

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/PlayList.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

bool ConsoleWouldMisread(const std::string& name) {
  return std::any_of(name.begin(), name.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return c == '"' || c == ';' || c == ' ' || byte < 0x20 || byte >= 0x7F;
  });
}

// The list's file, in a folder of its own (in memory where the machine
// offers one), removed with it when the fuzzer ends.
class ScratchFile {
 public:
  ScratchFile() {
    for (const char* root : {"/dev/shm", "/tmp"}) {
      folder_ = std::string(root) + "/kv-fuzz-playlist-XXXXXX";
      if (::mkdtemp(folder_.data()) != nullptr) return;
    }
    std::abort();
  }
  ~ScratchFile() {
    ::unlink(path().c_str());
    ::rmdir(folder_.c_str());
  }
  std::string path() const { return folder_ + "/list.cfg"; }

 private:
  std::string folder_;
};

std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const ScratchFile file;
  const std::string path = file.path();
  if (size == 0) return 0;
  kv::Settings settings;
  settings.loop_demos = (data[0] & 1) != 0;
  settings.time_demos = (data[0] & 2) != 0;

  std::vector<kv::DemoEntry> play_list;
  bool unsafe = false;
  for (std::size_t i = 1; i < size;) {
    const std::size_t length = std::min<std::size_t>(data[i], size - i - 1);
    std::string name(reinterpret_cast<const char*>(data + i + 1), length);
    unsafe = unsafe || ConsoleWouldMisread(name);
    play_list.push_back({std::move(name), "-1", "00:00:00"});
    i += 1 + length;
  }

  { std::ofstream(path, std::ios::binary) << "old"; }
  Check(kv::UnsafePlayListMessage(play_list).has_value() == unsafe);
  if (unsafe) {
    bool refused = false;
    try {
      kv::WritePlayList(path, play_list, settings);
    } catch (const std::invalid_argument&) {
      refused = true;
    }
    Check(refused && ReadWhole(path) == "old");
    return 0;
  }

  kv::WritePlayList(path, play_list, settings);
  // The demo list holds every named demo, in an order of its own.
  std::vector<kv::DemoEntry> demo_list = play_list;
  std::sort(demo_list.begin(), demo_list.end(),
            [](const kv::DemoEntry& a, const kv::DemoEntry& b) { return a.demo_name < b.demo_name; });
  std::vector<kv::DemoEntry> read;
  Check(kv::ReadPlayList(path, demo_list, read));
  Check(demo_list.empty());
  Check(read.size() == play_list.size());
  for (std::size_t k = 0; k < read.size(); ++k) Check(read[k].demo_name == play_list[k].demo_name);
  return 0;
}
