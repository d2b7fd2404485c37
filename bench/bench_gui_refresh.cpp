// RefreshDemoList into the main window (offscreen): for a demo folder of
// 10,000 files against the floor of any listing (open each file, read its
// first 200 bytes and close it), goal 3 times; and the time per file at
// 100,000 files against that at 10,000, goal 1.3 times.

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/gui_bench_support.h"
#include "bench/listing_floor.h"
#include "bench/paired_ratio.h"

namespace {

constexpr int kSmall = 10000;
constexpr int kLarge = 100000;

double RefreshSeconds(int count) {
  kv::TForm1& window = kv::bench::Game(count).Window();
  return kv::bench::TimeOnce([&] {
    window.RefreshDemoList();
    QCoreApplication::processEvents();  // the views lay out and paint
  });
}

void BM_RefreshAgainstOpenRead200Close(benchmark::State& state) {
  const std::string& dir = kv::bench::Game(kSmall).DemoDir();
  const std::vector<std::string> files = kv::bench::FilesInDirectoryOrder(dir);
  std::vector<double> ours, floor;
  for (auto _ : state) {
    floor.push_back(kv::bench::TimeOnce([&] { benchmark::DoNotOptimize(kv::bench::OpenRead200Close(dir, files)); }));
    ours.push_back(RefreshSeconds(kSmall));
    state.SetIterationTime(ours.back());
  }
  kv::bench::ReportRatio(state, "refresh", kv::bench::Median(ours), "open_read200_close",
                         kv::bench::Median(floor), 3.0);
}
BENCHMARK(BM_RefreshAgainstOpenRead200Close)->Iterations(9)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_RefreshGrowth(benchmark::State& state) {
  std::vector<double> small, large;
  for (auto _ : state) {
    double seconds = 0;
    for (int run = 0; run < 5; ++run) seconds += RefreshSeconds(kSmall);
    small.push_back(seconds / 5 / kSmall);
    large.push_back(RefreshSeconds(kLarge) / kLarge);
    state.SetIterationTime(large.back() * kLarge);
  }
  kv::bench::ReportGrowth(state, kv::bench::Median(small), kv::bench::Median(large), 1.3);
}
BENCHMARK(BM_RefreshGrowth)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
