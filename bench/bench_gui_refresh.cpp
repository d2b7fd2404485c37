// RefreshDemoList into the main window (offscreen) for a demo folder of 10,000
// files, against the floor of any listing: open each file, read its first 200
// bytes and close it. The refresh must stay within 3 times the floor.

#include <benchmark/benchmark.h>
#include <dirent.h>

#include <vector>

#include "bench/gui_bench_support.h"

namespace {

constexpr int kDemoCount = 10000;

kv::bench::GameWithDemos& Game() {
  static kv::bench::GameWithDemos game(kDemoCount);
  return game;
}

void BM_Floor_OpenRead200Close(benchmark::State& state) {
  std::vector<std::string> files;
  DIR* dir = ::opendir(Game().DemoDir().c_str());
  while (const dirent* item = ::readdir(dir))
    if (item->d_name[0] != '.') files.push_back(Game().DemoDir() + "/" + item->d_name);
  ::closedir(dir);
  char buffer[200];
  for (auto _ : state) {
    std::size_t total = 0;
    for (const std::string& file : files) {
      const int fd = ::open(file.c_str(), O_RDONLY);
      total += static_cast<std::size_t>(::read(fd, buffer, sizeof buffer));
      ::close(fd);
    }
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations() * kDemoCount);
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
