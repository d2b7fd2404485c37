// The full scan of 50 MB demos of the later protocols against the least it
// must do: read the file and walk its message headers. Protocol 68 sends
// Huffman-coded messages, protocol 48 plain ones. Goal: 1.3 times the floor.
// Also the peak memory of each scan against the goal of every scan: the
// file's size plus 16 MiB.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "analysis/DemoScan.h"
#include "protocol/DemoMessages.h"
#include "bench/paired_ratio.h"
#include "bench/peak_memory.h"
#include "bench/protocol_demo_files.h"
#include "bench/scan_floor.h"

namespace {

constexpr std::size_t kDemoBytes = 50u << 20;
constexpr double kGoal = 1.3;

class LongDemo {
 public:
  explicit LongDemo(int protocol) {
    path_ = (std::filesystem::temp_directory_path() /
             ("kv-bench-" + std::to_string(::getpid()) + ".dm_" + std::to_string(protocol)))
                .string();
    std::ofstream(path_, std::ios::binary) << (protocol == 48 ? kv::bench::LongPlainProtocolDemo(kDemoBytes)
                                                              : kv::bench::LongProtocolDemo(kDemoBytes));
  }
  ~LongDemo() { std::filesystem::remove(path_); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

const std::string& DemoPath(int protocol) {
  static std::map<int, std::unique_ptr<LongDemo>> demos;
  auto& demo = demos[protocol];
  if (!demo) demo = std::make_unique<LongDemo>(protocol);
  return demo->path();
}

// The scan found the demo's four players.
bool ScanIsRight(const std::string& path) { return kv::ScanDemo(path).player_strings.size() == 4; }

void BM_ScanAgainstHeaderWalk(benchmark::State& state) {
  const std::string& path = DemoPath(static_cast<int>(state.range(0)));
  if (!ScanIsRight(path)) {
    state.SkipWithError("wrong scan");
    return;
  }
  kv::bench::RunPaired(
      state, kGoal, [&] { benchmark::DoNotOptimize(kv::ScanDemo(path)); },
      [&] { benchmark::DoNotOptimize(kv::bench::ReadAndWalkHeaders(path)); }, [] {}, "scan", "header_walk");
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kDemoBytes));
}
BENCHMARK(BM_ScanAgainstHeaderWalk)->Arg(68)->Arg(48)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ScanMemory(benchmark::State& state) {
  const std::string& path = DemoPath(static_cast<int>(state.range(0)));
  std::optional<double> peak;
  for (auto _ : state) {
    peak = kv::bench::PeakResidentBytes([&] { return ScanIsRight(path); });
    if (!peak) state.SkipWithError("the scan failed");
  }
  if (peak) kv::bench::ReportScanMemory(state, *peak, static_cast<double>(std::filesystem::file_size(path)));
}
BENCHMARK(BM_ScanMemory)->Arg(68)->Arg(48)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
