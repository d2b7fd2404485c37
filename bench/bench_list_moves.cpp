// Moving many selected entries between the demo list and the play list. The
// time per entry at 10,000 entries must stay within 1.3 times that at 1,000,
// in the C locale and in en_US.UTF-8 (the demo list follows the user's
// collation): each benchmark times both sizes in turn in one run and shows
// the ratio of their times per entry next to that goal.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <clocale>
#include <map>
#include <tuple>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "core/DemoListing.h"
#include "core/ListMoves.h"
#include "bench/listing_floor.h"
#include "bench/paired_ratio.h"

namespace kv {
namespace {

constexpr double kGoal = 1.3;
constexpr std::size_t kSmall = 1000;
constexpr std::size_t kLarge = 10000;
const char* const kLocales[] = {"C", "en_US.UTF-8"};

// `count` demo names in demo-list order, each like "anarki-q3dm17-000042";
// `offset` and `stride` pick the numbers, so two sets can interleave.
DemoList SortedDemos(std::size_t count, std::size_t offset = 0, std::size_t stride = 1) {
  static const char* const kPlayers[] = {"anarki", "Biker", "doom", "Klesk", "sarge", "Xaero"};
  DemoList list;
  list.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t n = offset + i * stride;
    std::string number = std::to_string(n);
    number.insert(0, 6 - std::min<std::size_t>(6, number.size()), '0');
    list.push_back({std::string(kPlayers[n % 6]) + "-q3dm" + std::to_string(n % 19) + "-" + number,
                    "q3dm" + std::to_string(n % 19), "00:01:23"});
  }
  std::sort(list.begin(), list.end(), [](const DemoEntry& a, const DemoEntry& b) {
    return DemoNameLess(a.demo_name, b.demo_name);
  });
  return list;
}

// SortedDemos made once per set of arguments.
const DemoList& Demos(std::size_t count, std::size_t offset = 0, std::size_t stride = 1,
                      bool shuffled = false) {
  static std::map<std::tuple<std::size_t, std::size_t, std::size_t, bool>, DemoList> made;
  DemoList& list = made[{count, offset, stride, shuffled}];
  if (list.empty()) {
    list = SortedDemos(count, offset, stride);
    if (shuffled) std::shuffle(list.begin(), list.end(), std::mt19937(1));
  }
  return list;
}

std::vector<std::size_t> AllRows(std::size_t count) {
  std::vector<std::size_t> rows(count);
  std::iota(rows.begin(), rows.end(), std::size_t{0});
  return rows;
}

// Times `move` alone at 1,000 and at 10,000 entries, in turn; `prepare(n)`
// sets the lists up again before each run (by copies into lists that keep
// their room, as the window's lists do) and gives the number of entries
// moved. Shows the times per moved entry and their ratio.
template <typename Prepare, typename Move>
void TimeGrowth(benchmark::State& state, Prepare prepare, Move move) {
  const char* locale = kLocales[state.range(0)];
  if (!bench::UseLocale(locale)) {
    state.SkipWithError("the locale is missing");
    return;
  }
  state.SetLabel(locale);
  std::vector<double> small, large;
  for (auto _ : state) {
    for (const std::size_t count : {kSmall, kLarge}) {
      // Ten runs of the small size for one of the large, so both take alike.
      const int runs = count == kSmall ? 10 : 1;
      double seconds = 0;
      std::size_t moved = 0;
      for (int run = 0; run < runs; ++run) {
        moved = prepare(count);
        seconds += bench::TimeOnce([&] { move(count); });
      }
      (count == kSmall ? small : large).push_back(seconds / runs / double(moved));
    }
    state.SetIterationTime(large.back());
  }
  bench::ReportGrowth(state, bench::Median(small), bench::Median(large), kGoal);
  std::setlocale(LC_ALL, "C");
}

// "Select All" in the demo list, then "Move to Playlist".
void BM_MoveAllToPlayList(benchmark::State& state) {
  DemoList demo_list, play_list;
  TimeGrowth(
      state,
      [&](std::size_t count) {
        demo_list = Demos(count);
        play_list.clear();
        return count;
      },
      [&](std::size_t count) { MoveToPlayList(demo_list, play_list, AllRows(count)); });
}

// Every other demo dropped in the middle of a play list of the same size.
void BM_DropHalfBeforeRow(benchmark::State& state) {
  DemoList demo_list, play_list;
  std::vector<std::size_t> rows;
  TimeGrowth(
      state,
      [&](std::size_t count) {
        demo_list = Demos(count);
        play_list = Demos(count, count);
        rows.clear();
        for (std::size_t row = 0; row < count; row += 2) rows.push_back(row);
        return rows.size();
      },
      [&](std::size_t count) { MoveToPlayList(demo_list, play_list, rows, count / 2); });
}

// "Select All" in the play list, then "Remove from Play List": the entries go
// back into sorted places between as many demos left in the demo list. Range 1
// shuffles the play list first, as after the user reordered it.
void BM_MoveAllBackToDemoList(benchmark::State& state) {
  const bool shuffled = state.range(1) != 0;
  DemoList demo_list, play_list;
  TimeGrowth(
      state,
      [&](std::size_t count) {
        demo_list = Demos(count, 0, 2);
        play_list = Demos(count, 1, 2, shuffled);
        return count;
      },
      [&](std::size_t count) { MoveToDemoList(play_list, demo_list, AllRows(count)); });
}

BENCHMARK(BM_MoveAllToPlayList)->DenseRange(0, 1)->Iterations(15)->UseManualTime();
BENCHMARK(BM_DropHalfBeforeRow)->DenseRange(0, 1)->Iterations(15)->UseManualTime();
BENCHMARK(BM_MoveAllBackToDemoList)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"locale", "shuffled"})
    ->Iterations(15)
    ->UseManualTime();

}  // namespace
}  // namespace kv
