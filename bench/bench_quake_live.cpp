// Quake Live demos (".dm_73", ".dm_91") against the least their work must do.
// Listing a folder of 1,000 short duels: open each file, read its head
// and the tail that holds its last message, close it (goal: 2 times). The
// full scan of one long duel: read the file and walk its message headers
// (goal: 1.3 times). The demos are written as Quake Live records a duel: a
// game state with its configstrings, then one message a snapshot, about
// 70 bytes each, with a score command now and then.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <clocale>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "analysis/DemoScan.h"
#include "bench/listing_floor.h"
#include "bench/paired_ratio.h"
#include "bench/scan_floor.h"
#include "core/DemoListing.h"
#include "protocol/DemoMessages.h"
#include "tests/analysis/ProtocolDemoWriter.h"

namespace {

constexpr int kListedDemos = 1000;
constexpr int kSnapshotsPerSecond = 40;
constexpr std::size_t kHeadBytes = 4096;
// The last message (at most 16 KB) and the end marker.
constexpr std::size_t kTailBytes = 16384 + 16;

// A duel of `seconds` seconds as Quake Live records it.
std::string QuakeLiveDuel(int seconds) {
  using kv::test::MessageWriter;
  kv::test::ProtocolDemoWriter demo;
  demo.GameState({{0, "\\g_gametype\\1\\mapname\\hektik\\sv_hostname\\host\\version\\QuakeLive"},
                  {1, "\\sv_serverid\\1\\sv_pure\\1"},
                  {3, "hektik"},
                  {529, "n\\mejtisson\\t\\0\\model\\sarge/default"},
                  {530, "n\\^4Terifire^7\\t\\0\\model\\visor/red"}});
  std::uint32_t noise = 12345;
  const int snapshots = seconds * kSnapshotsPerSecond;
  for (int i = 0; i < snapshots; ++i) {
    MessageWriter message;
    // The reliable acknowledge: the number of the client's last command,
    // which changes when the client asks for the scores.
    message.Long(i / 500 + 1);
    if (i % 500 == 0) {
      message.Byte(kv::test::kSvcServerCommand).Long(i / 500 + 1);
      message.String("scores 2 0 0 1 24 35 10 0 0 36 0 0 0 0 0 0 0 0 24 19 5 0 19 29 10 0 0 28 1 0 0 0 0 0 0 0 19 24 5");
    }
    message.Byte(kv::test::kSvcSnapshot).Long(1000000 + i * 25);
    // The snapshot's entities: bytes the scan never decodes.
    for (int b = 0; b < 60; ++b) {
      noise = noise * 1103515245 + 12345;
      message.Byte(static_cast<int>(noise >> 24));
    }
    demo.Frame(message.Bytes());
  }
  return demo.Bytes();
}

class DemoFile {
 public:
  DemoFile(const std::string& extension, int seconds) {
    path_ = (std::filesystem::temp_directory_path() /
             ("kv-bench-" + std::to_string(::getpid()) + "-live" + extension))
                .string();
    std::ofstream(path_, std::ios::binary) << QuakeLiveDuel(seconds);
  }
  ~DemoFile() { std::filesystem::remove(path_); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Opens each file, reads its head and its tail, closes it.
std::size_t OpenHeadTailClose(const kv::bench::DemoFolder& folder) {
  static std::vector<char> buffer(kTailBytes);
  const int dir_fd = ::open(folder.path().c_str(), O_RDONLY | O_DIRECTORY);
  std::size_t total = 0;
  for (const std::string& name : folder.files()) {
    const int fd = ::openat(dir_fd, name.c_str(), O_RDONLY);
    struct stat status {};
    ::fstat(fd, &status);
    total += static_cast<std::size_t>(::read(fd, buffer.data(), kHeadBytes));
    const off_t tail = status.st_size > static_cast<off_t>(kTailBytes) ? status.st_size - static_cast<off_t>(kTailBytes) : 0;
    total += static_cast<std::size_t>(::pread(fd, buffer.data(), kTailBytes, tail));
    ::close(fd);
  }
  ::close(dir_fd);
  return total;
}

void BM_QuakeLiveListing(benchmark::State& state, const char* extension) {
  std::setlocale(LC_ALL, "");
  const std::string duel = QuakeLiveDuel(20);
  const kv::bench::DemoFolder folder(kListedDemos, extension, [&](int) { return duel; });
  std::vector<double> ours, floor;
  for (auto _ : state) {
    floor.push_back(kv::bench::TimeOnce([&] { benchmark::DoNotOptimize(OpenHeadTailClose(folder)); }));
    ours.push_back(kv::bench::TimeOnce([&] {
      const auto entries = kv::ListDemoDirectory(folder.path());
      if (entries.size() != kListedDemos || entries.front().map_name != "hektik") state.SkipWithError("wrong listing");
      benchmark::DoNotOptimize(entries);
    }));
  }
  kv::bench::ReportRatio(state, "listing", kv::bench::Median(ours), "open_head_tail", kv::bench::Median(floor), 2.0);
}
BENCHMARK_CAPTURE(BM_QuakeLiveListing, dm_73, ".dm_73")->Unit(benchmark::kMillisecond)->Iterations(9);
BENCHMARK_CAPTURE(BM_QuakeLiveListing, dm_91, ".dm_91")->Unit(benchmark::kMillisecond)->Iterations(9);

void BM_QuakeLiveScan(benchmark::State& state, const char* extension) {
  const DemoFile demo(extension, 3600);
  std::vector<double> ours, floor;
  for (auto _ : state) {
    floor.push_back(kv::bench::TimeOnce([&] { benchmark::DoNotOptimize(kv::bench::ReadAndWalkHeaders(demo.path())); }));
    ours.push_back(kv::bench::TimeOnce([&] {
      const kv::DemoInfo info = kv::ScanDemo(demo.path());
      if (info.player_strings.size() != 2 || info.score_lines.empty()) state.SkipWithError("wrong scan");
      benchmark::DoNotOptimize(info);
    }));
  }
  kv::bench::ReportRatio(state, "scan", kv::bench::Median(ours), "read_walk_headers", kv::bench::Median(floor), 1.3);
}
BENCHMARK_CAPTURE(BM_QuakeLiveScan, dm_73, ".dm_73")->Unit(benchmark::kMillisecond)->Iterations(9);
BENCHMARK_CAPTURE(BM_QuakeLiveScan, dm_91, ".dm_91")->Unit(benchmark::kMillisecond)->Iterations(9);

}  // namespace
