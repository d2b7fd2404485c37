#pragma once

// The peak memory of one piece of work, measured in a child process so that
// nothing the benchmark itself holds counts, and the goal every full scan
// meets: the file's size plus 16 MiB.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <string>

#include <benchmark/benchmark.h>

namespace kv::bench {

inline constexpr double kScanMemoryAllowance = 16.0 * (1 << 20);

// Runs `work` (which returns true on success) in a child process; its peak
// resident size in bytes, or no value when the work failed.
template <typename Work>
std::optional<double> PeakResidentBytes(Work work) {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(work() ? 0 : 1);
  int status = 0;
  rusage usage{};
  ::wait4(child, &status, 0, &usage);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return static_cast<double>(usage.ru_maxrss) * 1024;
}

// Shows the peak in MiB beside the file's size and the goal (size + 16 MiB).
inline void ReportScanMemory(benchmark::State& state, double peak_bytes, double file_bytes) {
  constexpr double kMiBytes = 1 << 20;
  state.counters["peak_MiB"] = peak_bytes / kMiBytes;
  state.counters["file_MiB"] = file_bytes / kMiBytes;
  state.counters["goal_MiB"] = (file_bytes + kScanMemoryAllowance) / kMiBytes;
  state.counters["met"] = peak_bytes <= file_bytes + kScanMemoryAllowance ? 1 : 0;
}

}  // namespace kv::bench
