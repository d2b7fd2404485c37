// Listing a demo folder of 10,000 files against the least any listing must
// do: open each file, read its first 200 bytes and close it. The floor visits
// the files in the order the directory gives them, as every listing must;
// the files' creation order is faster only because the kernel's records of
// files made one after another lie close together in memory.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/listing_floor.h"
#include "core/DemoListing.h"

namespace {

constexpr int kDemoCount = 10000;

// The folder of demos, made once for the whole run and removed at exit.
class DemoFolder {
 public:
  DemoFolder() {
    std::setlocale(LC_ALL, "");
    std::string pattern = (std::filesystem::temp_directory_path() / "kv-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
    for (int i = 0; i < kDemoCount; ++i) {
      const std::string name = "Demo " + std::to_string(i * 7919 % kDemoCount) + ".dm3";
      const std::string header = std::string(20, '\0') + "\\sv_hostname\\bench\\mapname\\Q3DM" +
                                 std::to_string(i % 19) + "\\" + std::string(300, 'x');
      std::ofstream(path_ + "/" + name, std::ios::binary) << header;
    }
    files_ = kv::bench::FilesInDirectoryOrder(path_);
  }
  ~DemoFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }

  const std::string& path() const { return path_; }
  const std::vector<std::string>& files() const { return files_; }

 private:
  std::string path_;
  std::vector<std::string> files_;
};

const DemoFolder& Folder() {
  static const DemoFolder folder;
  return folder;
}

void BM_Floor_OpenRead200Close(benchmark::State& state) {
  kv::bench::RunOpenRead200CloseFloor(state, Folder().files());
}
BENCHMARK(BM_Floor_OpenRead200Close)->Unit(benchmark::kMillisecond);

void BM_ListDemoDirectory(benchmark::State& state) {
  const std::string& dir = Folder().path();
  for (auto _ : state) {
    auto entries = kv::ListDemoDirectory(dir);
    if (entries.size() != kDemoCount) state.SkipWithError("wrong number of demos");
    benchmark::DoNotOptimize(entries);
  }
  state.SetItemsProcessed(state.iterations() * kDemoCount);
}
BENCHMARK(BM_ListDemoDirectory)->Unit(benchmark::kMillisecond);

}  // namespace
