// The full scan of a 50 MB demo of a later protocol (".dm_68", real messages
// repeated) against the least it must do: read the file and walk its message
// headers.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "analysis/DemoScan.h"
#include "protocol/DemoMessages.h"
#include "bench/protocol_demo_files.h"

namespace {

constexpr std::size_t kDemoBytes = 50u << 20;

class LongDemo {
 public:
  LongDemo() {
    path_ = (std::filesystem::temp_directory_path() / ("kv-bench-" + std::to_string(::getpid()) + ".dm_68")).string();
    std::ofstream(path_, std::ios::binary) << kv::bench::LongProtocolDemo(kDemoBytes);
  }
  ~LongDemo() { std::filesystem::remove(path_); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

const LongDemo& Demo() {
  static const LongDemo demo;
  return demo;
}

// One buffer of the file's size, filled by read() calls.
std::string ReadInOnePiece(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY);
  struct stat status {};
  ::fstat(fd, &status);
  std::string bytes(static_cast<std::size_t>(status.st_size), '\0');
  std::size_t have = 0;
  while (have < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + have, bytes.size() - have);
    if (n <= 0) break;
    have += static_cast<std::size_t>(n);
  }
  ::close(fd);
  return bytes;
}

void BM_Floor_ReadAndWalkHeaders(benchmark::State& state) {
  for (auto _ : state) {
    const std::string bytes = ReadInOnePiece(Demo().path());
    kv::protocol::DemoMessages messages(bytes);
    std::size_t count = 0;
    while (messages.Next()) ++count;
    benchmark::DoNotOptimize(count);
  }
}
BENCHMARK(BM_Floor_ReadAndWalkHeaders)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_ScanProtocolDemo(benchmark::State& state) {
  for (auto _ : state) {
    const kv::DemoInfo info = kv::ScanDemo(Demo().path());
    if (info.player_strings.size() != 4) state.SkipWithError("wrong scan");
    benchmark::DoNotOptimize(info);
  }
}
BENCHMARK(BM_ScanProtocolDemo)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace
