// The demo library. Indexing 10,000 demos of protocol 68 into an empty
// database, against the least it must do: the full scan of each. Goal: 1.15
// times the scans. One keystroke of the filter over 100,000 indexed demos,
// against a floor that runs memmem over the same texts held in one buffer.
// Goal: 2 times the floor. The memory of 100,000 indexed demos held as the
// window holds them (their facts and their search texts). Goal: 200 MB.
//
// The worker scans on a thread of its own, so the indexing pair is timed in
// the process's processor time (the worker's and the waiting thread's); the
// wall-clock times are shown beside them.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <string.h>  // memmem
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include "analysis/ColourText.h"
#include "analysis/DemoScan.h"
#include "bench/paired_ratio.h"
#include "bench/protocol_demo_files.h"
#include "library/DemoFilter.h"
#include "library/DemoIndex.h"
#include "library/IndexScan.h"
#include "library/IndexWorker.h"

namespace {

namespace fs = std::filesystem;

constexpr int kIndexedDemos = 10'000;
constexpr std::size_t kDemoBytes = 100 * 1024;  // about three minutes of play
constexpr int kDistinctDemos = 16;
constexpr double kIndexingGoal = 1.15;
constexpr int kFilteredDemos = 100'000;
constexpr double kFilterGoal = 2.0;
constexpr double kMemoryGoalBytes = 200.0 * 1000 * 1000;

// A fresh folder under the temporary directory, removed with the object.
class TempFolder {
 public:
  explicit TempFolder(const std::string& name)
      : path_(fs::temp_directory_path() / ("kv-bench-" + name + "-" + std::to_string(::getpid()))) {
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  std::string Path() const { return path_.string(); }

 private:
  fs::path path_;
};

double ProcessSeconds() {
  timespec now{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double WallSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// 10,000 demo files: a few distinct ones of different lengths, linked under
// many names (the scans read the same bytes either way).
struct DemoFolder {
  TempFolder folder{"library-demos"};
  std::vector<std::string> names;

  DemoFolder() {
    std::vector<std::string> originals;
    for (int i = 0; i < kDistinctDemos; ++i) {
      originals.push_back(folder.Path() + "/original" + std::to_string(i));
      std::ofstream(originals.back(), std::ios::binary)
          << kv::bench::LongProtocolDemo(kDemoBytes / 2 + kDemoBytes * static_cast<std::size_t>(i) / kDistinctDemos);
    }
    for (int i = 0; i < kIndexedDemos; ++i) {
      names.push_back("demo" + std::to_string(i) + ".dm_68");
      fs::create_hard_link(originals[static_cast<std::size_t>(i % kDistinctDemos)], folder.Path() + "/" + names.back());
    }
  }
};

// The folder's files as the window's listing gives them to the worker, with
// the states it takes of them.
std::vector<kv::ListedDemoFile> ListedFiles(const DemoFolder& demos) {
  std::vector<kv::ListedDemoFile> files;
  for (const std::string& name : demos.names) {
    kv::ListedDemoFile& file = files.emplace_back();
    file.file_name = name;
    if (const std::optional<kv::DemoFileKey> key = kv::FileKeyOf(demos.folder.Path(), name))
      file.state = {true, key->size, key->modified_ns, key->inode};
    file.entry = {name, "q3dm6", "00:10:00", false};
  }
  return files;
}

// Indexes the listed files into an empty database and waits for the end; the
// number of demos indexed.
std::size_t IndexFolder(const DemoFolder& demos, std::vector<kv::ListedDemoFile> files, const std::string& database) {
  std::size_t indexed = 0;
  std::promise<void> finished;
  kv::IndexWorker worker(database, demos.folder.Path(), std::move(files),
                         {[&](const kv::IndexedDemo&) { ++indexed; }, nullptr, [&](bool) { finished.set_value(); }});
  finished.get_future().wait();
  return indexed;
}

void BM_IndexingAgainstScans(benchmark::State& state) {
  const DemoFolder demos;
  const TempFolder data("library-data");
  const std::string database = kv::DemoIndexPath(data.Path());
  const auto fresh_database = [&] {
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(database + suffix);
  };
  // The listing takes the files' states before the worker starts, so the
  // copy the worker takes is made before the clock starts.
  const std::vector<kv::ListedDemoFile> listed = ListedFiles(demos);
  std::vector<kv::ListedDemoFile> files;
  const auto index = [&] {
    if (IndexFolder(demos, std::move(files), database) != demos.names.size()) state.SkipWithError("demos left out");
  };
  const auto scans = [&] {
    for (const std::string& name : demos.names) {
      benchmark::DoNotOptimize(kv::ScanDemo(demos.folder.Path() + "/" + name));
    }
  };
  std::vector<double> ours, floor, ours_wall, floor_wall;
  bool floor_first = false;
  for (auto _ : state) {
    floor_first = !floor_first;
    for (int turn = 0; turn < 2; ++turn) {
      fresh_database();
      files = listed;
      const bool run_floor = (turn == 0) == floor_first;
      const double cpu = ProcessSeconds(), wall = WallSeconds();
      run_floor ? scans() : index();
      (run_floor ? floor : ours).push_back(ProcessSeconds() - cpu);
      (run_floor ? floor_wall : ours_wall).push_back(WallSeconds() - wall);
    }
    state.SetIterationTime(ours.back());
  }
  kv::bench::ReportRatio(state, "indexing", kv::bench::Median(ours), "scans", kv::bench::Median(floor),
                         kIndexingGoal);
  state.counters["indexing_wall_ms"] = kv::bench::Median(ours_wall) * 1e3;
  state.counters["scans_wall_ms"] = kv::bench::Median(floor_wall) * 1e3;
}
BENCHMARK(BM_IndexingAgainstScans)->Iterations(9)->UseManualTime()->Unit(benchmark::kMillisecond);

// Facts of an indexed demo as players name their demos and themselves.
kv::IndexedDemo IndexedSample(int i) {
  static const char* const kMaps[] = {"q3dm17", "q3dm6", "pro-q3tourney4", "cpm22", "ztn3tourney1", "oa_dm1"};
  static const char* const kNames[] = {"^1Fata^7l1ty", "^4Terifire^7", "rat", "myT", "^2c58^3|^2PELE", "Cooller",
                                       "^xfff000^7ic-^4TOXIC", "Sarge", "Grunt", "Major", "UnnamedPlayer", "Anarki"};
  kv::IndexedDemo demo;
  const std::string map = kMaps[i % 6];
  demo.key = {"/home/player/.q3a/baseq3/demos", "", 1'000'000 + i, 1'700'000'000'000'000'000 + i, 4'000'000u + i};
  demo.key.file_name = "2024-0" + std::to_string(1 + i % 9) + "-1" + std::to_string(i % 10) + "_" + map + "_" +
                       std::to_string(i) + ".dm_68";
  demo.demo_name = demo.key.file_name;
  demo.protocol = 68;
  demo.map = map;
  demo.game_type_number = i % 2;
  demo.game_type = i % 2 ? "Tournament" : "Free for All";
  demo.game_name = "baseq3";
  demo.server_name = "Clan Arena Server #" + std::to_string(i % 40);
  const int players = i % 2 ? 2 : 6;
  for (int p = 0; p < players; ++p) {
    const char* name = kNames[(i + p * 5) % 12];
    demo.players.push_back({name, kv::StripColourCodes(name, kv::ColourCodes::kOsp), 0, 20 - p * 3});
  }
  demo.score_text = i % 2 ? "20 \u2013 17" : "20";
  demo.length_ms = 600'000 + i;
  demo.recorded = 1'700'000'000 + i;
  return demo;
}

kv::DemoEntry EntryOf(const kv::IndexedDemo& demo) { return {demo.demo_name, demo.map, "00:10:00", false}; }

// The demos' search texts as the window makes them: after the index gave
// every demo's facts.
std::vector<kv::DemoSearchText> SearchTexts(const std::vector<kv::IndexedDemo>& demos) {
  std::vector<kv::DemoSearchText> texts;
  texts.reserve(demos.size());
  for (const kv::IndexedDemo& demo : demos) texts.push_back(kv::SearchTextOf(EntryOf(demo), &demo));
  return texts;
}

void BM_FilterKeystrokeAgainstMemmem(benchmark::State& state) {
  std::vector<kv::IndexedDemo> demos;
  for (int i = 0; i < kFilteredDemos; ++i) demos.push_back(IndexedSample(i));
  const std::vector<kv::DemoSearchText> texts = SearchTexts(demos);
  std::string buffer;
  for (const kv::DemoSearchText& text : texts) buffer += text.name + "\n" + text.words;
  const std::string word = "coolle";
  const kv::DemoFilter filter(word);
  std::size_t shown = 0, found = 0;
  kv::bench::RunPaired(
      state, kFilterGoal,
      [&] {
        shown = 0;
        for (const kv::DemoSearchText& text : texts) shown += filter.Matches(text) ? 1 : 0;
      },
      [&] {
        found = 0;
        for (const char* at = buffer.data(), *end = at + buffer.size();;) {
          const void* hit = ::memmem(at, static_cast<std::size_t>(end - at), word.data(), word.size());
          if (hit == nullptr) break;
          ++found;
          at = static_cast<const char*>(hit) + word.size();
        }
      },
      [] {}, "filter", "memmem");
  if (shown == 0 || shown > found) state.SkipWithError("the filter found other demos than memmem");
  state.counters["shown"] = static_cast<double>(shown);
}
BENCHMARK(BM_FilterKeystrokeAgainstMemmem)->Iterations(40)->UseManualTime()->Unit(benchmark::kMillisecond);

// The window's part: each demo's facts as the index gives them, and its
// search text; the heap bytes they hold once the index is closed, against
// the goal of 200 MB.
void BM_IndexedDemosMemory(benchmark::State& state) {
  const TempFolder data("library-memory");
  const std::string database = kv::DemoIndexPath(data.Path());
  {
    kv::DemoIndex index(database);
    std::vector<kv::IndexedDemo> demos;
    for (int i = 0; i < kFilteredDemos; ++i) demos.push_back(IndexedSample(i));
    if (!index.Store(demos)) state.SkipWithError("the demos were not stored");
  }
  double held = 0;
  for (auto _ : state) {
    const std::size_t before = ::mallinfo2().uordblks;
    std::vector<kv::IndexedDemo> demos = kv::DemoIndex(database).FolderDemos("/home/player/.q3a/baseq3/demos");
    const std::vector<kv::DemoSearchText> texts = SearchTexts(demos);
    held = static_cast<double>(::mallinfo2().uordblks - before);
    if (texts.size() != static_cast<std::size_t>(kFilteredDemos)) state.SkipWithError("the demos were not read");
  }
  state.counters["held_MB"] = held / 1e6;
  state.counters["goal_MB"] = kMemoryGoalBytes / 1e6;
  state.counters["met"] = held <= kMemoryGoalBytes ? 1 : 0;
}
BENCHMARK(BM_IndexedDemosMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
