// Opening the properties dialog on a 5 MB demo whose level shot is the last
// member of a 5,000-member pak0.pk3: the fill (without the fade) beside its
// parts measured alone (ScanDemo, BuildRoster, LoadArchivePicture), and the
// level shot's cross-fade. FillVersusParts reports, in thread CPU time, the
// fill and the sum of the parts of the same round, their ratio and its goal.

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "analysis/DemoScan.h"
#include "analysis/Roster.h"
#include "app/ArchiveHooks.h"
#include "bench/gui_bench_support.h"
#include "bench/paired_ratio.h"
#include "core/DemoListing.h"
#include "core/GameInstall.h"
#include "tools/DemoBuilder.h"
#include "tests/archive/JpegWriter.h"
#include "tests/archive/ZipWriter.h"
#include "views/TPropForm.h"

namespace kv {
namespace {

// Counts the level shot too: Setup writes kMembers - 1 textures and adds the picture after them.
constexpr int kMembers = 5000;
constexpr std::size_t kDemoBytes = 5u << 20;
// Spelled with a backslash, while Setup stores the member as levelshots/q3dm17.jpg; both spellings
// must reach the same member, or no picture is loaded.
constexpr const char* kLevelShot = "levelshots\\q3dm17.jpg";
// The fill may cost this many times its parts measured alone.
constexpr double kFillGoal = 1.5;

// Builds the demo in memory: the settings and eight players first, then filler up to the wanted
// size, and the final scores last.
std::string DemoBytes() {
  test::DemoBuilder demo;
  demo.Filler().String(
      "\\sv_hostname\\Bench Arena\\g_gametype\\0\\gamename\\baseq3\\timelimit\\15\\fraglimit\\20"
      "\\sv_referencedPakNames\\baseq3/pak0");
  demo.Music("music/fla22k02.wav").Message("The Longest Yard");
  // Colours run from 1 to 7 and skills from 1 to 5, so player 7 gets colour 1 again and skill 3.
  for (int i = 0; i < 8; ++i)
    demo.Player("^" + std::to_string(i % 7 + 1) + "Player" + std::to_string(i) +
                "\\model\\sarge\\skill\\" + std::to_string(i % 5 + 1) + "\\t\\0");
  // Three leading numbers, then six for each player: "8 0 0 0 20 0 0 0 0 1 19 0 0 0 0" and so on.
  std::string scores = "8 0 0";
  for (int i = 0; i < 8; ++i) scores += " " + std::to_string(i) + " " + std::to_string(20 - i) + " 0 0 0 0";
  // Game traffic: strings the scan passes over, with a score line now and then.
  int n = 0;
  // The size is checked before each addition and the ending comes after the loop, so the demo ends
  // up somewhat longer than kDemoBytes.
  while (demo.Bytes().size() < kDemoBytes) {
    demo.Filler(40);
    if (++n % 200 == 0) demo.Scores(scores);
  }
  demo.Intermission().Scores(scores);
  return demo.Bytes();
}

// A gradient with grain from a fixed seed, so each run encodes the same picture.
Picture Noise(int width, int height) {
  Picture picture{width, height, std::vector<std::uint32_t>(std::size_t(width) * height)};
  std::uint32_t seed = 99;
  for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
    // The unsigned arithmetic wraps at 32 bits, which is well defined.
    seed = seed * 1103515245 + 12345;
    const std::uint32_t grain = (seed >> 24) & 31;
    // Here i % width is the column and i / width the row. The mask keeps each channel in a byte:
    // in row 479, 239 plus a grain of 31 gives 270, which wraps to 14.
    picture.pixels[i] = Argb(255, (i % width / 3 + grain) & 255, (i / width / 2 + grain) & 255, 90);
  }
  return picture;
}

// Stands in for the main window: it gives the dialog fixed answers and ignores its requests to
// change anything.
struct Host : PropertiesHost {
  const Settings& CurrentSettings() const override { return settings; }
  const GamePaths& Paths() const override { return paths; }
  AssetLoader& Assets() override { return assets; }
  MessageBoxes& Messages() override { return quiet; }
  std::optional<DemoEntry> FirstSelectedEntry(ListKind) const override { return entry; }
  void MoveToOtherList(ListKind, const std::string&) override {}
  void SetAutoDrag(bool) override {}
  void PropertiesClosed() override {}

  Settings settings;
  GamePaths paths;
  bench::Quiet quiet;
  // Built from settings and quiet, so it must stay declared below both.
  AssetLoader assets{settings, quiet};
  DemoEntry entry{"bench", "q3dm17", "01:04:40"};
};

// The game folder with the demo and the archive, and a shown dialog on it.
struct Setup {
  Setup() {
    bench::App();
    // A function-local static, so the hooks go in once per process although each benchmark makes
    // its own Setup.
    static bool hooks = (InstallArchiveHooks(bench::App()), true);
    (void)hooks;
    root = (std::filesystem::temp_directory_path() / ("kv-bench-properties-" + std::to_string(::getpid()))).string();
    host.settings.q3a_dir = root + "/game";
    host.settings.demos_dir = host.settings.q3a_dir + "/baseq3/demos";
    const std::string program = root + "/program";
    // Needs both settings above; the archive is later written to the pak0_path derived here.
    host.paths = DeriveGamePaths({program, program, program, true}, InstallFromSettings(host.settings));
    std::filesystem::create_directories(host.settings.demos_dir);
    std::filesystem::create_directories(program);
    CreateDescriptionDirs(host.paths);
    demo_path = DemoFilePath(host.settings.demos_dir, "bench");
    test::WriteBytes(demo_path, DemoBytes());
    test::ZipWriter zip;
    for (int i = 0; i < kMembers - 1; ++i) {
      char name[64];
      std::snprintf(name, sizeof name, "textures/base_wall/tile%04d.tga", i);
      zip.Add({.name = name, .data = std::string(64, char(i))});
    }
    const std::vector<std::uint8_t> jpeg = test::EncodeJpeg(Noise(640, 480), false, 90);
    // Added last, behind 4,999 textures. Method 8 is deflate, so loading the picture means
    // inflating it before the JPEG is decoded.
    zip.Add({.name = "levelshots/q3dm17.jpg", .data = std::string(jpeg.begin(), jpeg.end()), .method = 8});
    zip.WriteTo(host.paths.pak0_path);
    dialog = std::make_unique<TPropForm>(host);
  }
  ~Setup() {
    // The dialog goes before the folder it reads from is deleted.
    dialog.reset();
    // With an error code, remove_all reports a failed deletion without throwing out of the
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
  }

  std::string root, demo_path;
  Host host;
  // Declared after host, which it is built on, so it would also be destroyed first.
  std::unique_ptr<TPropForm> dialog;
};

void ScanDemoAlone(benchmark::State& state) {
  Setup setup;
  for (auto _ : state) benchmark::DoNotOptimize(ScanDemo(setup.demo_path));
}

void BuildRosterAlone(benchmark::State& state) {
  Setup setup;
  // Scanned once outside the loop, so only BuildRoster is timed.
  const DemoInfo info = ScanDemo(setup.demo_path);
  for (auto _ : state) benchmark::DoNotOptimize(BuildRoster(info));
}

void LoadArchivePictureAlone(benchmark::State& state) {
  Setup setup;
  for (auto _ : state) {
    Picture picture;
    benchmark::DoNotOptimize(setup.host.assets.LoadArchivePicture(setup.host.paths.pak0_path, kLevelShot, picture));
  }
}

void FillWithoutFade(benchmark::State& state) {
  Setup setup;
  for (auto _ : state) setup.dialog->FillProperties(ListKind::DemoList);
}

// Each round measures the parts and then the fill, so a slow spell of the machine tends to touch
// both. For example, 30 ms against 24 ms gives a ratio of 1.25, within the goal.
void FillVersusParts(benchmark::State& state) {
  Setup setup;
  double fill = 0, parts = 0;
  for (auto _ : state) {
    double start = bench::ThreadSeconds();
    const DemoInfo info = ScanDemo(setup.demo_path);
    benchmark::DoNotOptimize(BuildRoster(info));
    // Like info, it lives until the round ends, so freeing either counts in neither sum.
    Picture picture;
    setup.host.assets.LoadArchivePicture(setup.host.paths.pak0_path, kLevelShot, picture);
    parts += bench::ThreadSeconds() - start;
    start = bench::ThreadSeconds();
    setup.dialog->FillProperties(ListKind::DemoList);
    fill += bench::ThreadSeconds() - start;
  }
  // Turns the sums into means per round.
  const double rounds = double(state.iterations());
  bench::ReportRatio(state, "fill", fill / rounds, "parts", parts / rounds, kFillGoal);
}

// Wall time of the level shot's cross-fade of 250 steps on a shown dialog.
void Fade(benchmark::State& state) {
  Setup setup;
  // Fills the dialog once, untimed, before the fades.
  setup.dialog->FillProperties(ListKind::DemoList);
  for (auto _ : state) {
    QElapsedTimer clock;
    clock.start();
    setup.dialog->Image1->SetPicFrom(QImage());
    setup.dialog->Image1->StartFade();
    // Nanoseconds become the seconds that SetIterationTime expects: 2,500,000,000 gives 2.5.
    state.SetIterationTime(double(clock.nsecsElapsed()) * 1e-9);
  }
}

BENCHMARK(ScanDemoAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BuildRosterAlone)->Unit(benchmark::kMicrosecond);
BENCHMARK(LoadArchivePictureAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(FillWithoutFade)->Unit(benchmark::kMillisecond);
BENCHMARK(FillVersusParts)->Unit(benchmark::kMillisecond)->Iterations(20);
// UseManualTime makes the report use the time that Fade sets itself.
BENCHMARK(Fade)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

}  // namespace
}  // namespace kv
