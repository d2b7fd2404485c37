// The full scan of a 50 MB demo of a later protocol (".dm_68", real messages
// repeated) against the least it must do: read the file and walk its message
// headers.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "analysis/DemoScan.h"
#include "analysis/protocol/DemoMessages.h"
#include "bench/protocol_demo_files.h"
#include "core/FileRead.h"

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

void BM_Floor_ReadAndWalkHeaders(benchmark::State& state) {
  for (auto _ : state) {
    const std::optional<std::string> bytes = kv::ReadFileWhole(Demo().path());
    kv::protocol::DemoMessages messages(*bytes);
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
