// Moving many selected entries between the demo list and the play list. The
// time per entry at 10,000 entries must stay within 1.5 times that at 1,000:
// compare the "per_entry" counters of the /1000 and /10000 runs.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <clocale>
#include <ctime>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "core/DemoListing.h"
#include "core/ListMoves.h"

namespace kv {
namespace {

// The program orders the demo list by the user's collation; so do these runs.
const bool kLocaleSet [[maybe_unused]] = std::setlocale(LC_ALL, "") != nullptr;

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

std::vector<std::size_t> AllRows(std::size_t count) {
  std::vector<std::size_t> rows(count);
  std::iota(rows.begin(), rows.end(), std::size_t{0});
  return rows;
}

// The processor time of this thread: the machine is shared, and other
// programs' time slices must not count as the move's.
double ThreadSeconds() {
  timespec now{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Times `move` alone; `prepare` sets the lists up again before each run.
template <typename Prepare, typename Move>
void TimeMove(benchmark::State& state, std::size_t entries, Prepare prepare, Move move) {
  for (auto _ : state) {
    prepare();
    const double start = ThreadSeconds();
    move();
    state.SetIterationTime(ThreadSeconds() - start);
  }
  state.counters["per_entry"] = benchmark::Counter(
      static_cast<double>(entries),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// "Select All" in the demo list, then "Move to Playlist".
void BM_MoveAllToPlayList(benchmark::State& state) {
  const auto count = static_cast<std::size_t>(state.range(0));
  const DemoList demos = SortedDemos(count);
  const std::vector<std::size_t> rows = AllRows(count);
  DemoList demo_list, play_list;
  TimeMove(
      state, count,
      [&] {
        demo_list = demos;
        play_list.clear();
      },
      [&] { MoveToPlayList(demo_list, play_list, rows); });
}

// Every other demo dropped in the middle of a play list of the same size.
void BM_DropHalfBeforeRow(benchmark::State& state) {
  const auto count = static_cast<std::size_t>(state.range(0));
  const DemoList demos = SortedDemos(count);
  const DemoList played = SortedDemos(count, count);
  std::vector<std::size_t> rows;
  for (std::size_t row = 0; row < count; row += 2) rows.push_back(row);
  DemoList demo_list, play_list;
  TimeMove(
      state, rows.size(),
      [&] {
        demo_list = demos;
        play_list = played;
      },
      [&] { MoveToPlayList(demo_list, play_list, rows, count / 2); });
}

// "Select All" in the play list, then "Remove from Play List": the entries go
// back into sorted places between as many demos left in the demo list. Range 1
// shuffles the play list first, as after the user reordered it.
void BM_MoveAllBackToDemoList(benchmark::State& state) {
  const auto count = static_cast<std::size_t>(state.range(0));
  const DemoList remaining = SortedDemos(count, 0, 2);
  DemoList played = SortedDemos(count, 1, 2);
  if (state.range(1) != 0) std::shuffle(played.begin(), played.end(), std::mt19937(1));
  const std::vector<std::size_t> rows = AllRows(count);
  DemoList demo_list, play_list;
  TimeMove(
      state, count,
      [&] {
        demo_list = remaining;
        play_list = played;
      },
      [&] { MoveToDemoList(play_list, demo_list, rows); });
}

void Sizes(benchmark::internal::Benchmark* b) { b->Arg(1000)->Arg(10000); }

BENCHMARK(BM_MoveAllToPlayList)->Apply(Sizes)->UseManualTime();
BENCHMARK(BM_DropHalfBeforeRow)->Apply(Sizes)->UseManualTime();
BENCHMARK(BM_MoveAllBackToDemoList)
    ->ArgsProduct({{1000, 10000}, {0, 1}})
    ->ArgNames({"entries", "shuffled"})
    ->UseManualTime();

}  // namespace
}  // namespace kv
