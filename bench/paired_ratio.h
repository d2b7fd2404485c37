#pragma once

// Paired measurements in one run: a path and its floor (or one path at two
// sizes) are timed alternately, in this thread's processor time (the machine
// is shared, and other programs' time slices must not count as ours), and the
// benchmark's row shows both medians, their ratio and the goal it must meet.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

namespace kv::bench {

// Processor time of this thread, in seconds; the kernel's work for it (reads,
// page faults) included.
inline double ThreadSeconds() {
  timespec now{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

template <typename Run>
double TimeOnce(Run&& run) {
  const double start = ThreadSeconds();
  run();
  return ThreadSeconds() - start;
}

inline double Median(std::vector<double> times) {
  if (times.empty()) return 0;
  const auto middle = times.begin() + static_cast<std::ptrdiff_t>(times.size() / 2);
  std::nth_element(times.begin(), middle, times.end());
  return *middle;
}

// Shows `name`_ms for both medians (per `per` units of work each, when
// given), the ratio of the first to the second and the goal; "met" is 1 when
// the ratio is within the goal.
inline void ReportRatio(benchmark::State& state, const std::string& ours_name, double ours,
                        const std::string& floor_name, double floor, double goal) {
  state.counters[ours_name + "_ms"] = ours * 1e3;
  state.counters[floor_name + "_ms"] = floor * 1e3;
  const double ratio = floor > 0 ? ours / floor : 0;
  state.counters["ratio"] = ratio;
  state.counters["goal"] = goal;
  state.counters["met"] = ratio <= goal ? 1 : 0;
}

// Shows the times per entry (in ns) of a path at a small and a large size,
// the ratio of the large one to the small one, and the goal.
inline void ReportGrowth(benchmark::State& state, double small_seconds_per_entry,
                         double large_seconds_per_entry, double goal) {
  state.counters["small_ns_per_entry"] = small_seconds_per_entry * 1e9;
  state.counters["large_ns_per_entry"] = large_seconds_per_entry * 1e9;
  const double ratio = small_seconds_per_entry > 0 ? large_seconds_per_entry / small_seconds_per_entry : 0;
  state.counters["growth"] = ratio;
  state.counters["goal"] = goal;
  state.counters["met"] = ratio <= goal ? 1 : 0;
}

// Times `ours` and `floor` in turn (which one runs first alternates, so a
// drift of the machine's speed hits both alike); each benchmark iteration is
// one pair, timed by `ours` alone. `prepare`, when given, runs untimed before
// each of the two.
template <typename Ours, typename Floor, typename Prepare>
void RunPaired(benchmark::State& state, double goal, Ours ours, Floor floor, Prepare prepare,
               const std::string& ours_name = "ours", const std::string& floor_name = "floor") {
  std::vector<double> ours_times, floor_times;
  bool floor_first = false;
  for (auto _ : state) {
    floor_first = !floor_first;
    for (int turn = 0; turn < 2; ++turn) {
      prepare();
      if ((turn == 0) == floor_first) {
        floor_times.push_back(TimeOnce(floor));
      } else {
        ours_times.push_back(TimeOnce(ours));
      }
    }
    state.SetIterationTime(ours_times.back());
  }
  ReportRatio(state, ours_name, Median(ours_times), floor_name, Median(floor_times), goal);
}

template <typename Ours, typename Floor>
void RunPaired(benchmark::State& state, double goal, Ours ours, Floor floor) {
  RunPaired(state, goal, ours, floor, [] {});
}

}  // namespace kv::bench
