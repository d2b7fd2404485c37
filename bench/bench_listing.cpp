// Listing a demo folder of 10,000 files against the least any listing must
// do: open each file, read its first 200 bytes and close it, in the same run.
// Goal: 1.25 times the floor, in the C locale and in en_US.UTF-8 (whose
// collation orders the list). The floor visits the files in the order the
// directory gives them, as every listing must; the files' creation order is
// faster only because the kernel's records of files made one after another
// lie close together in memory.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/listing_floor.h"
#include "bench/paired_ratio.h"
#include "core/DemoListing.h"

namespace {

constexpr int kDemoCount = 10000;
constexpr double kGoal = 1.25;
const char* const kLocales[] = {"C", "en_US.UTF-8"};

// The folder of demos, made once for the whole run and removed at exit.
const kv::bench::DemoFolder& Folder() {
  static const kv::bench::DemoFolder folder(kDemoCount, ".dm3", [](int i) {
    return std::string(20, '\0') + "\\sv_hostname\\bench\\mapname\\Q3DM" + std::to_string(i % 19) + "\\" +
           std::string(300, 'x');
  });
  return folder;
}

void BM_ListingAgainstOpenRead200Close(benchmark::State& state) {
  const char* locale = kLocales[state.range(0)];
  if (!kv::bench::UseLocale(locale)) {
    state.SkipWithError("the locale is missing");
    return;
  }
  state.SetLabel(locale);
  const kv::bench::DemoFolder& folder = Folder();
  kv::bench::RunPaired(
      state, kGoal,
      [&] {
        const auto entries = kv::ListDemoDirectory(folder.path());
        if (entries.size() != kDemoCount) std::abort();
        benchmark::DoNotOptimize(entries);
      },
      [&] { benchmark::DoNotOptimize(kv::bench::OpenRead200Close(folder.path(), folder.files())); }, [] {}, "listing",
      "open_read200_close");
  state.SetItemsProcessed(state.iterations() * kDemoCount);
  std::setlocale(LC_ALL, "C");
}
BENCHMARK(BM_ListingAgainstOpenRead200Close)
    ->DenseRange(0, 1)
    ->Iterations(15)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
