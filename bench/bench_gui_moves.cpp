// Select all and move to the play list, and refresh, for 1,000 and 10,000
// demos in the main window (offscreen). Time per entry at 10,000 must stay
// within 1.5 times that at 1,000: moving entries one at a time must not make
// this quadratic.

#include <benchmark/benchmark.h>

#include "bench/gui_bench_support.h"

namespace {

using kv::bench::Game;

void BM_SelectAllAndMoveToPlayList(benchmark::State& state) {
  const int count = int(state.range(0));
  kv::bench::GameWithDemos& game = Game(count);
  for (auto _ : state) {
    state.PauseTiming();
    game.Window().RefreshDemoList();
    QCoreApplication::processEvents();
    state.ResumeTiming();
    game.Trigger("SelectAll1");
    game.Trigger("Movetoplaylist1");
    QCoreApplication::processEvents();
  }
  if (game.Window().ListView2->Model()->Entries().size() != std::size_t(count))
    state.SkipWithError("the entries did not move");
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_SelectAllAndMoveToPlayList)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_RemoveAllFromPlayList(benchmark::State& state) {
  const int count = int(state.range(0));
  kv::bench::GameWithDemos& game = Game(count);
  for (auto _ : state) {
    state.PauseTiming();
    game.Window().RefreshDemoList();
    game.Trigger("SelectAll1");
    game.Trigger("Movetoplaylist1");
    QCoreApplication::processEvents();
    state.ResumeTiming();
    game.Trigger("SelectAll2");
    game.Trigger("Remove1");
    QCoreApplication::processEvents();
  }
  if (game.Window().ListView1->Model()->Entries().size() != std::size_t(count))
    state.SkipWithError("the entries did not move back");
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_RemoveAllFromPlayList)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_RefreshDemoList(benchmark::State& state) {
  const int count = int(state.range(0));
  kv::bench::GameWithDemos& game = Game(count);
  for (auto _ : state) {
    game.Window().RefreshDemoList();
    QCoreApplication::processEvents();
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_RefreshDemoList)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
