// Listing a folder of 10,000 demos of a later protocol (".dm_68") against the
// least such a listing must do: open each file, read its first 16 KB (a whole
// first message can be that long) and close it. Each file is the first 20 KB
// of a real demo, so the map name is decoded from a real game state.

#include <benchmark/benchmark.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/listing_floor.h"
#include "bench/protocol_demo_files.h"
#include "core/DemoListing.h"

namespace {

constexpr int kDemoCount = 10000;
constexpr std::size_t kFileBytes = 20000;
constexpr std::size_t kFloorBytes = 16384;

const kv::bench::DemoFolder& Folder() {
  static const kv::bench::DemoFolder folder = [] {
    std::setlocale(LC_ALL, "");
    const std::string head = kv::bench::RealProtocolDemo().substr(0, kFileBytes);
    return kv::bench::DemoFolder(kDemoCount, ".dm_68", [&](int) { return head; });
  }();
  return folder;
}

void BM_Floor_OpenRead16KClose(benchmark::State& state) {
  std::vector<char> buffer(kFloorBytes);
  for (auto _ : state) {
    benchmark::DoNotOptimize(kv::bench::OpenReadClose(Folder().path(), Folder().files(), buffer));
  }
  state.SetItemsProcessed(state.iterations() * kDemoCount);
}
BENCHMARK(BM_Floor_OpenRead16KClose)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_ListProtocolDemoDirectory(benchmark::State& state) {
  for (auto _ : state) {
    auto entries = kv::ListDemoDirectory(Folder().path());
    if (entries.size() != kDemoCount || entries.front().map_name != "oa_dm1") {
      state.SkipWithError("wrong listing");
    }
    benchmark::DoNotOptimize(entries);
  }
  state.SetItemsProcessed(state.iterations() * kDemoCount);
}
BENCHMARK(BM_ListProtocolDemoDirectory)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace
