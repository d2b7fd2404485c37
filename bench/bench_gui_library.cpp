// The demo library in the main window (offscreen).
// Start: RefreshDemoList on a folder of 10,000 demos that the library holds
// whole (every fact column filled at once, the worker finding each demo
// stored), until the worker is done, against today's plain listing of the
// same folder (the listing into a list model shown by a report view); goal
// 1.3 times, in the window thread's processor time, the wall times beside.
// Stall: the longest time the event loop does not turn while the worker
// indexes 10,000 small demos from cold; goal 50 ms.

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QTimer>
#include <QTreeView>
#include <filesystem>
#include <fstream>
#include <vector>

#include "app/DemoListModel.h"
#include "bench/gui_bench_support.h"
#include "bench/paired_ratio.h"
#include "core/DemoListing.h"
#include "core/DemoNames.h"
#include "library/DemoIndex.h"
#include "library/IndexScan.h"
#include "tests/analysis/ProtocolDemoWriter.h"

namespace {

constexpr int kDemos = 10000;

// Turns the event loop, sleeping while it has nothing to do, until the
// window's worker is done.
void WaitIndexed(kv::TForm1& window) {
  while (window.Indexing()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// Stores facts for every demo of the window's folder, as a full scan of a
// team game with eight players would find them.
void FillIndex(kv::TForm1& window, const std::string& dir) {
  WaitIndexed(window);  // the window's own first indexing ends before
  kv::DemoIndex index(kv::DemoIndexPath(window.Paths().data_dir));
  for (const kv::DemoEntry& entry : kv::ListDemoDirectory(dir)) {
    const std::string file = kv::DemoFileName(entry.demo_name);
    kv::IndexedDemo demo;
    demo.key = *kv::FileKeyOf(dir, file);
    demo.demo_name = entry.demo_name;
    demo.protocol = 68;
    demo.map = entry.map_name;
    demo.game_type_number = 4;
    demo.game_type = "Capture the Flag";
    demo.game_name = "baseq3";
    demo.server_name = "Bench Server";
    for (int i = 0; i < 8; ++i) {
      const std::string name = "Player" + std::to_string((i * 37 + int(demo.key.inode)) % 500);
      demo.players.push_back({"^" + std::to_string(i % 8) + name, name, 1 + i % 2, 20 - i});
    }
    demo.score_text = "8 \u2013 5";
    demo.recorded = 1'600'000'000 + std::int64_t(demo.key.inode % 100000) * 60;
    index.Store(demo);
  }
}

void BM_StartOnIndexedFolderAgainstPlainListing(benchmark::State& state) {
  kv::bench::GameWithDemos& game = kv::bench::Game(kDemos);
  kv::TForm1& window = game.Window();
  const std::string dir = game.DemoDir();
  FillIndex(window, dir);
  window.RefreshDemoList();
  WaitIndexed(window);

  kv::DemoListModel plain(kv::ListKind::DemoList);
  QTreeView report;
  report.setModel(&plain);
  report.setUniformRowHeights(true);
  report.resize(348, 560);
  report.show();
  // The ratio is of the window thread's processor time; the wall time of
  // both, which counts the library's threads too, is shown beside it.
  std::vector<double> start_wall, plain_wall;
  const auto wall_timed = [](std::vector<double>& times, auto run) {
    QElapsedTimer clock;
    clock.start();
    run();
    times.push_back(double(clock.nsecsElapsed()) / 1e6);
  };
  kv::bench::RunPaired(
      state, 1.3,
      [&] {
        wall_timed(start_wall, [&] {
          window.RefreshDemoList();
          QCoreApplication::processEvents();  // the views lay out and paint
          WaitIndexed(window);
        });
      },
      [&] {
        wall_timed(plain_wall, [&] {
          plain.Edit([&](kv::DemoList& entries) { entries = kv::ListDemoDirectory(dir); });
          QCoreApplication::processEvents();
        });
      },
      [] {}, "start_indexed", "plain_listing");
  state.counters["start_indexed_wall_ms"] = kv::bench::Median(start_wall);
  state.counters["plain_listing_wall_ms"] = kv::bench::Median(plain_wall);
  const kv::DemoListModel& model = *window.ListView1->Model();
  state.counters["facts_shown"] = double(model.FactsOf(model.Entries().front().demo_name) != nullptr);
}
BENCHMARK(BM_StartOnIndexedFolderAgainstPlainListing)->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);

// A small demo of a duel with two players, as the library's worker scans it.
std::string SmallDemo(int i) {
  kv::test::ProtocolDemoWriter demo;
  demo.GameState({{0, "\\sv_hostname\\Bench\\g_gametype\\1\\gamename\\baseq3\\mapname\\q3dm" +
                          std::to_string(i % 19) + "\\g_timestamp\\2020-01-01 10:00:00"},
                  {544, "n\\Anna" + std::to_string(i % 97) + "\\t\\0"},
                  {545, "n\\Bert" + std::to_string(i % 89) + "\\t\\0"}});
  demo.Commands({"scores 2 0 0 0 " + std::to_string(i % 30) + " 50 3 0 0 0 0 0 0 0 0 0 0 1 " +
                 std::to_string(i % 17) + " 50 3 0 0 0 0 0 0 0 0 0 0"},
                1000);
  return demo.Bytes();
}

void BM_LongestStallWhileIndexing(benchmark::State& state) {
  kv::bench::GameWithDemos& game = kv::bench::Game(kDemos);
  kv::TForm1& window = game.Window();
  WaitIndexed(window);
  const std::string folder = std::filesystem::path(game.DemoDir()).parent_path().string() + "/protocol demos";
  std::filesystem::create_directories(folder);
  for (int i = 0; i < kDemos; ++i)
    std::ofstream(folder + "/duel" + std::to_string(i) + ".dm_68", std::ios::binary) << SmallDemo(i);

  for (auto _ : state) {
    std::filesystem::remove(kv::DemoIndexPath(window.Paths().data_dir));  // from cold
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longest = 0;
    QTimer tick;
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, [&] {
      const qint64 now = clock.elapsed();
      longest = std::max(longest, now - last);
      last = now;
    });
    clock.start();
    window.OpenDemoFiles(folder, "");
    tick.start();
    last = clock.elapsed();
    const qint64 listed = last;
    WaitIndexed(window);
    state.SetIterationTime(double(clock.elapsed()) / 1e3);
    state.counters["listing_ms"] = double(listed);
    state.counters["indexing_ms"] = double(clock.elapsed() - listed);
    state.counters["longest_stall_ms"] = double(longest);
    state.counters["goal"] = 50;
    state.counters["met"] = longest <= 50 ? 1 : 0;
  }
  window.OpenDemoFiles(game.DemoDir(), "");
  WaitIndexed(window);
}
BENCHMARK(BM_LongestStallWhileIndexing)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
