// Listing a folder of 10,000 demos of a later protocol (".dm_68") with their
// recorded lengths against the least such a listing must do: open each file,
// read its first 16 KiB (a whole first message can be that long) and its last
// 32 KiB (where the last snapshot is found), and close it. Goal: 2 times the
// floor, in the C locale and in en_US.UTF-8 (whose collation orders the
// list). Each file is a demo of real messages, 64 KiB long, so its start and
// its end are read apart.

#include <benchmark/benchmark.h>

#include <clocale>
#include <cstdlib>
#include <string>

#include "bench/listing_floor.h"
#include "bench/paired_ratio.h"
#include "bench/protocol_demo_files.h"
#include "core/DemoListing.h"

namespace {

constexpr int kDemoCount = 10000;
constexpr std::size_t kFileBytes = 65536;
constexpr double kGoal = 2.0;
const char* const kLocales[] = {"C", "en_US.UTF-8"};

const kv::bench::DemoFolder& Folder() {
  static const kv::bench::DemoFolder folder = [] {
    const std::string demo = kv::bench::LongProtocolDemo(kFileBytes);
    return kv::bench::DemoFolder(kDemoCount, ".dm_68", [&](int) { return demo; });
  }();
  return folder;
}

void BM_ProtocolListingAgainstOpenReadHeadAndTailClose(benchmark::State& state) {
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
        // The length is recorded, read from the file's two ends. (The real
        // demo's snapshots repeat, so the server time restarts with each
        // repetition and only the last one's span counts.)
        if (entries.size() != kDemoCount || entries.front().map_name != "oa_dm1" ||
            entries.front().length_estimated) {
          std::abort();
        }
        benchmark::DoNotOptimize(entries);
      },
      [&] { benchmark::DoNotOptimize(kv::bench::OpenReadHeadAndTailClose(folder.path(), folder.files())); }, [] {},
      "listing", "open_read16k_tail32k_close");
  state.SetItemsProcessed(state.iterations() * kDemoCount);
  std::setlocale(LC_ALL, "C");
}
BENCHMARK(BM_ProtocolListingAgainstOpenReadHeadAndTailClose)
    ->DenseRange(0, 1)
    ->Iterations(9)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
