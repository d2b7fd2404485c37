// The main of the window benchmarks: Google Benchmark's own, followed by
// closing the windows while Qt still runs.

#include <benchmark/benchmark.h>

#include "bench/gui_bench_support.h"

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  kv::bench::CloseGames();
  return 0;
}
