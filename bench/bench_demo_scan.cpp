// Scanning a 50 MB demo against the floor of reading the file into memory and
// one memchr pass for its NUL bytes. Compare the two times of one run.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "analysis/DemoScan.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kDemoSize = 50u * 1024 * 1024;
constexpr std::size_t kScoreEvery = 64 * 1024;

// A demo-like file: a server info and player records at the start, then
// random bytes (as a compressed message stream looks) with a score string
// every 64 KB and no intermission, so the walk runs to the end.
class DemoFile {
 public:
  DemoFile()
      : path_(fs::temp_directory_path() /
              ("kv-bench-demo-scan-" + std::to_string(::getpid()) + ".dm3")) {
    std::string bytes;
    bytes.reserve(kDemoSize);
    bytes += std::string("\\sv_hostname\\Bench\\gamename\\baseq3\\timelimit\\15", 47) + '\0';
    for (int i = 0; i < 8; ++i) bytes += "\x03\x05\x02n\\Bot" + std::to_string(i) + "\\t\\0\\skill\\4.00" + '\0';
    std::uint64_t state = 0x9E3779B97F4A7C15u;
    while (bytes.size() < kDemoSize) {
      if (bytes.size() % kScoreEvery < 8) {
        bytes += '\0';
        bytes += "scores 8 0 0 0 12 50 100 0 0 1 8 60 120 0 0";
        bytes += '\0';
      }
      state ^= state << 13;
      state ^= state >> 7;
      state ^= state << 17;
      bytes.append(reinterpret_cast<const char*>(&state), sizeof state);
    }
    std::ofstream(path_, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  ~DemoFile() { fs::remove(path_); }
  const std::string Path() const { return path_.string(); }

 private:
  fs::path path_;
};

const DemoFile& Demo() {
  static const DemoFile demo;
  return demo;
}

void BM_ReadAndMemchrFloor(benchmark::State& state) {
  const std::string path = Demo().Path();
  for (auto _ : state) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    const auto size = static_cast<std::size_t>(::lseek(fd, 0, SEEK_END));
    ::lseek(fd, 0, SEEK_SET);
    auto buffer = std::make_unique_for_overwrite<char[]>(size);
    std::size_t done = 0;
    while (done < size) {
      const ssize_t got = ::read(fd, buffer.get() + done, size - done);
      if (got <= 0) break;
      done += static_cast<std::size_t>(got);
    }
    ::close(fd);
    std::size_t nuls = 0;
    const char* p = buffer.get();
    const char* end = p + done;
    while (const void* nul = std::memchr(p, '\0', static_cast<std::size_t>(end - p))) {
      ++nuls;
      p = static_cast<const char*>(nul) + 1;
    }
    benchmark::DoNotOptimize(nuls);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kDemoSize));
}

void BM_ScanDemo(benchmark::State& state) {
  const std::string path = Demo().Path();
  for (auto _ : state) {
    kv::DemoInfo info = kv::ScanDemo(path);
    benchmark::DoNotOptimize(info);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kDemoSize));
}

BENCHMARK(BM_ReadAndMemchrFloor)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_ScanDemo)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

}  // namespace
