// RefreshDemoList into the main window (offscreen) for a demo folder of 10,000
// files, against the floor of any listing: open each file, read its first 200
// bytes and close it. The refresh must stay within 3 times the floor.

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/gui_bench_support.h"
#include "bench/listing_floor.h"

namespace {

constexpr int kDemoCount = 10000;

kv::bench::GameWithDemos& Game() { return kv::bench::Game(kDemoCount); }

void BM_Floor_OpenRead200Close(benchmark::State& state) {
  static const std::vector<std::string> files = kv::bench::FilesInDirectoryOrder(Game().DemoDir());
  kv::bench::RunOpenRead200CloseFloor(state, files);
}
BENCHMARK(BM_Floor_OpenRead200Close)->Unit(benchmark::kMillisecond);

void BM_RefreshDemoListIntoWindow(benchmark::State& state) {
  kv::TForm1& window = Game().Window();
  for (auto _ : state) {
    window.RefreshDemoList();
    QCoreApplication::processEvents();  // the views lay out and paint
  }
  state.SetItemsProcessed(state.iterations() * kDemoCount);
}
BENCHMARK(BM_RefreshDemoListIntoWindow)->Unit(benchmark::kMillisecond);

}  // namespace
