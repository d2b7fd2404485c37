#pragma once

// Paired measurements for the archive benchmarks: ours and the floor (or peer)
// are run one after the other, in alternating order, and each pair gives one
// ratio of CPU times; the median of these ratios is reported beside its goal
// as the benchmark's counters. CPU time, not wall time, because the machine is
// shared: a process is charged its own user and system time, an in-process
// run the CPU time of its thread.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "bench/paired_ratio.h"

extern char** environ;

namespace kv::bench {

// Runs `work` in this thread; gives its CPU seconds, or a negative value when it failed.
inline double InProcessCpu(const std::function<bool()>& work) {
  const double start = ThreadSeconds();
  if (!work()) return -1;
  return ThreadSeconds() - start;
}

// Runs a program with its standard output and error sent to /dev/null; gives
// the user + system seconds it used, or a negative value when it failed.
inline double ProcessCpu(const std::vector<std::string>& command) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> args = command;
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// One benchmark iteration per pair. Counters: ratio (median of ours / floor),
// goal, met (1 when the ratio is within the goal) and the median CPU
// milliseconds of each side.
inline void RunPaired(benchmark::State& state, const std::function<double()>& ours,
                      const std::function<double()>& floor, double goal) {
  std::vector<double> ratios;
  std::vector<double> ours_times;
  std::vector<double> floor_times;
  bool ours_first = true;
  for (auto _ : state) {
    double a = 0;
    double b = 0;
    if (ours_first) {
      a = ours();
      b = floor();
    } else {
      b = floor();
      a = ours();
    }
    ours_first = !ours_first;
    if (a < 0 || b <= 0) {
      state.SkipWithError("a run failed");
      return;
    }
    ratios.push_back(a / b);
    ours_times.push_back(a);
    floor_times.push_back(b);
  }
  const double ratio = Median(ratios);
  state.counters["ratio"] = ratio;
  state.counters["goal"] = goal;
  state.counters["met"] = ratio <= goal ? 1 : 0;
  state.counters["ours_ms"] = Median(ours_times) * 1e3;
  state.counters["floor_ms"] = Median(floor_times) * 1e3;
}

}  // namespace kv::bench
