// The full scan of 50 MB and 200 MB demos against the floor of any reading of
// them: the file read in 1 MiB pieces into one buffer kept from run to run,
// and one memchr pass over each piece for its NUL bytes. Goal: 1.2 times the
// floor. Also the peak memory of a scan of 200 MB of player records, the
// smallest records that the scan keeps, against the goal of every scan: the
// file's size plus 16 MiB.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "analysis/DemoScan.h"
#include "bench/paired_ratio.h"
#include "bench/peak_memory.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kMiB = std::size_t{1} << 20;
constexpr std::size_t kScoreEvery = 64 * 1024;
constexpr double kScanGoal = 1.2;

// A file in the temporary folder, removed with the object.
class TempFile {
 public:
  explicit TempFile(const std::string& name)
      : path_(fs::temp_directory_path() /
              ("kv-bench-" + name + "-" + std::to_string(::getpid()) + ".dm3")) {}
  ~TempFile() {
    std::error_code ignored;
    fs::remove(path_, ignored);
  }
  std::string Path() const { return path_.string(); }

 private:
  fs::path path_;
};

// A demo-like file of `megabytes` MiB: a server info and player records at the
// start, then random bytes (as a compressed message stream looks) with a score
// string every 64 KB and no intermission, so the walk runs to the end.
class DemoFile : public TempFile {
 public:
  explicit DemoFile(std::size_t megabytes) : TempFile("demo-scan-" + std::to_string(megabytes)) {
    std::ofstream out(Path(), std::ios::binary);
    std::string bytes = std::string("\\sv_hostname\\Bench\\gamename\\baseq3\\timelimit\\15", 47) + '\0';
    for (int i = 0; i < 8; ++i) {
      bytes += std::string{'\x03', static_cast<char>(0x20 + i), '\x02'} + "n\\Bot" + std::to_string(i) +
               "\\t\\0\\skill\\4.00" + '\0';
    }
    std::uint64_t state = 0x9E3779B97F4A7C15u;
    std::size_t written = 0;
    const std::size_t size = megabytes * kMiB;
    while (written + bytes.size() < size) {
      if ((written + bytes.size()) % kScoreEvery < 8) {
        bytes += '\0';
        bytes += "scores 8 0 0 0 12 50 100 0 0 1 8 60 120 0 0";
        bytes += '\0';
      }
      state ^= state << 13;
      state ^= state >> 7;
      state ^= state << 17;
      bytes.append(reinterpret_cast<const char*>(&state), sizeof state);
      if (bytes.size() >= kMiB) {
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        written += bytes.size();
        bytes.clear();
      }
    }
    out.write(bytes.data(), static_cast<std::streamsize>(size - written));
  }
};

const DemoFile& Demo(std::size_t megabytes) {
  static std::map<std::size_t, std::unique_ptr<DemoFile>> demos;
  auto& demo = demos[megabytes];
  if (!demo) demo = std::make_unique<DemoFile>(megabytes);
  return *demo;
}

// Reads the file in 1 MiB pieces into `buffer` and counts its NUL bytes.
std::size_t ChunkedReadAndMemchr(const std::string& path, char* buffer) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  std::size_t nuls = 0;
  ssize_t got = 0;
  while ((got = ::read(fd, buffer, kMiB)) > 0) {
    const char* p = buffer;
    const char* const end = buffer + got;
    while (const void* nul = std::memchr(p, '\0', static_cast<std::size_t>(end - p))) {
      ++nuls;
      p = static_cast<const char*>(nul) + 1;
    }
  }
  ::close(fd);
  return nuls;
}

void BM_ScanAgainstChunkedReadFloor(benchmark::State& state) {
  const auto megabytes = static_cast<std::size_t>(state.range(0));
  const std::string path = Demo(megabytes).Path();
  const auto buffer = std::make_unique<char[]>(kMiB);
  ChunkedReadAndMemchr(path, buffer.get());  // the file is in the page cache for both
  kv::bench::RunPaired(
      state, kScanGoal,
      [&] { benchmark::DoNotOptimize(kv::ScanDemo(path)); },
      [&] { benchmark::DoNotOptimize(ChunkedReadAndMemchr(path, buffer.get())); }, [] {}, "scan",
      "chunked_read");
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * megabytes * kMiB));
}
BENCHMARK(BM_ScanAgainstChunkedReadFloor)->Arg(50)->Iterations(21)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanAgainstChunkedReadFloor)->Arg(200)->Iterations(9)->UseManualTime()->Unit(benchmark::kMillisecond);

// 200 MB of the shortest player records and score strings the scan takes
// (eleven bytes and a NUL each), the records all of client 0, as a game state
// sent over and over gives them, scanned in a child process whose peak
// resident size is reported.
void BM_ScanMemoryOfPlayerRecords(benchmark::State& state) {
  const TempFile file("demo-scan-players");
  constexpr std::size_t kSize = 200 * kMiB;
  {
    const std::string record = std::string("\x03\x20\x02n\\abcdef", 11) + '\0' + "scores 1 0 " + '\0';
    std::string piece;
    while (piece.size() + record.size() <= kMiB) piece += record;
    std::ofstream out(file.Path(), std::ios::binary);
    for (std::size_t done = 0; done + piece.size() <= kSize; done += piece.size())
      out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
  }
  std::optional<double> peak;
  for (auto _ : state) {
    peak = kv::bench::PeakResidentBytes([&] { return kv::ScanDemo(file.Path()).player_strings.size() == 1; });
    if (!peak) state.SkipWithError("the scan failed");
  }
  if (peak) kv::bench::ReportScanMemory(state, *peak, static_cast<double>(fs::file_size(file.Path())));
}
BENCHMARK(BM_ScanMemoryOfPlayerRecords)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
