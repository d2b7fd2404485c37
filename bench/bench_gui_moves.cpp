// "Select All" and "Move to Playlist", and back with "Remove from Play List",
// through the main window (offscreen) at 10,000 and 100,000 entries, in the
// C locale and in en_US.UTF-8. Goal: the time per entry at 100,000 stays
// within 1.3 times that at 10,000, so that no part of a move grows faster
// than the list. The entries are put into the window's lists directly: a
// move reads no files.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "bench/gui_bench_support.h"
#include "bench/listing_floor.h"
#include "bench/paired_ratio.h"
#include "core/DemoListing.h"

namespace {

using kv::DemoList;

constexpr double kGoal = 1.3;
constexpr std::size_t kSmall = 10000;
constexpr std::size_t kLarge = 100000;
const char* const kLocales[] = {"C", "en_US.UTF-8"};

// `count` entries like the demo list holds them, sorted; `shuffled` mixes
// them as a play list the user reordered.
DemoList Entries(std::size_t count, bool shuffled) {
  DemoList list;
  list.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    list.push_back({"Demo " + std::to_string(i * 7919 % count), "q3dm" + std::to_string(i % 19), "00:00:01"});
  }
  if (shuffled) {
    std::shuffle(list.begin(), list.end(), std::mt19937(1));
  } else {
    std::sort(list.begin(), list.end(), [](const kv::DemoEntry& a, const kv::DemoEntry& b) {
      return kv::DemoNameLess(a.demo_name, b.demo_name);
    });
  }
  return list;
}

// Times `move` through the window at both sizes in turn, after `prepare`
// filled the lists (untimed), and shows the growth of the time per entry.
template <typename Prepare, typename Move>
void TimeGrowth(benchmark::State& state, Prepare prepare, Move move) {
  const char* locale = kLocales[state.range(0)];
  kv::bench::App();
  if (!kv::bench::UseLocale(locale)) {
    state.SkipWithError("the locale is missing");
    return;
  }
  state.SetLabel(locale);
  kv::bench::GameWithDemos& game = kv::bench::Game(0);
  std::vector<double> small, large;
  for (auto _ : state) {
    for (const std::size_t count : {kSmall, kLarge}) {
      const int runs = count == kSmall ? 5 : 1;
      double seconds = 0;
      for (int run = 0; run < runs; ++run) {
        prepare(game, count);
        QCoreApplication::processEvents();
        seconds += kv::bench::TimeOnce([&] {
          move(game);
          QCoreApplication::processEvents();  // the views lay out and paint
        });
      }
      (count == kSmall ? small : large).push_back(seconds / runs / double(count));
    }
    state.SetIterationTime(large.back() * double(kLarge));
  }
  kv::bench::ReportGrowth(state, kv::bench::Median(small), kv::bench::Median(large), kGoal);
  std::setlocale(LC_ALL, "C");
}

void Fill(kv::DemoListView* view, DemoList entries) {
  view->Model()->Edit([&](DemoList& list) { list = std::move(entries); });
}

void BM_SelectAllAndMoveToPlayList(benchmark::State& state) {
  TimeGrowth(
      state,
      [](kv::bench::GameWithDemos& game, std::size_t count) {
        Fill(game.Window().ListView1, Entries(count, false));
        Fill(game.Window().ListView2, {});
      },
      [](kv::bench::GameWithDemos& game) {
        game.Trigger("SelectAll1");
        game.Trigger("Movetoplaylist1");
      });
}
BENCHMARK(BM_SelectAllAndMoveToPlayList)->DenseRange(0, 1)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_RemoveAllFromShuffledPlayList(benchmark::State& state) {
  TimeGrowth(
      state,
      [](kv::bench::GameWithDemos& game, std::size_t count) {
        Fill(game.Window().ListView1, {});
        Fill(game.Window().ListView2, Entries(count, true));
      },
      [](kv::bench::GameWithDemos& game) {
        game.Trigger("SelectAll2");
        game.Trigger("Remove1");
      });
}
BENCHMARK(BM_RemoveAllFromShuffledPlayList)->DenseRange(0, 1)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
