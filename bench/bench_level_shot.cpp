// Loading a 640 x 480 JPEG level shot from a 5,000-entry archive, split into
// the directory lookup, the extraction and the decoding, beside the whole load.
// libzip does the same lookup and extraction as the peer. The level shot is
// the directory's last entry, so every lookup walks all of it.

#include <benchmark/benchmark.h>
#include <unistd.h>
#include <zip.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "archive/Assets.h"
#include "archive/JpegDecoder.h"
#include "archive/Unzip.h"
#include "archive/ZipRead.h"
#include "tests/archive/JpegWriter.h"
#include "tests/archive/ZipWriter.h"

namespace kv {
namespace {

constexpr const char* kMember = "levelshots\\q3dm17.jpg";
constexpr const char* kStoredName = "levelshots/q3dm17.jpg";
constexpr int kEntries = 5000;

Picture LevelShotPicture() {
  Picture p{640, 480, {}};
  p.pixels.reserve(640 * 480);
  std::uint32_t noise = 12345;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      noise = noise * 1103515245 + 12345;
      const std::uint32_t grain = (noise >> 24) & 31;
      p.pixels.push_back(Argb(255, (x / 3 + grain) & 255, (y / 2 + grain) & 255, ((x + y) / 5) & 255));
    }
  return p;
}

// The archive, written once for the whole run and removed at its end.
struct Archive {
  Archive() {
    path = (std::filesystem::temp_directory_path() / ("kv-bench-level-shot-" + std::to_string(getpid()) + ".pk3"))
               .string();
    const std::vector<std::uint8_t> jpeg = test::EncodeJpeg(LevelShotPicture(), false, 90);
    jpeg_bytes = jpeg.size();
    test::ZipWriter zip;
    for (int i = 0; i < kEntries - 1; ++i) {
      test::ZipMember filler;
      char name[64];
      std::snprintf(name, sizeof name, "textures/base_wall/tile%04d.tga", i);
      filler.name = name;
      filler.data = std::string(64, static_cast<char>(i));
      zip.Add(std::move(filler));
    }
    test::ZipMember shot;
    shot.name = kStoredName;
    shot.data = std::string(jpeg.begin(), jpeg.end());
    shot.method = 8;
    zip.Add(std::move(shot));
    zip.WriteTo(path);

    ZipSearch search;
    FindZipMember(path, kMember, search);
    size = search.Size;
    header_offset = search.HeaderOffset;
    CloseZipSearch(search);
  }
  ~Archive() { std::filesystem::remove(path); }

  std::string path;
  std::size_t jpeg_bytes = 0;
  std::int32_t size = 0;
  std::int32_t header_offset = 0;
};

const Archive& TheArchive() {
  static const Archive archive;
  return archive;
}

class SilentAudio : public AudioOutput {
 public:
  void Play(MemberImage, bool) override {}
  void Stop() override {}
};

void BM_Lookup(benchmark::State& state) {
  const Archive& archive = TheArchive();
  for (auto _ : state) {
    ZipSearch search;
    benchmark::DoNotOptimize(FindZipMember(archive.path, kMember, search));
    CloseZipSearch(search);
  }
}
BENCHMARK(BM_Lookup)->Unit(benchmark::kMicrosecond);

void BM_Extraction(benchmark::State& state) {
  const Archive& archive = TheArchive();
  std::vector<std::uint8_t> image(static_cast<std::size_t>(archive.size));
  for (auto _ : state) {
    std::int32_t written = archive.size;
    benchmark::DoNotOptimize(
        UnzipToMemory(archive.path, image.data(), written, kEscapeKey, nullptr, archive.header_offset));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * archive.size);
}
BENCHMARK(BM_Extraction)->Unit(benchmark::kMicrosecond);

void BM_Decoding(benchmark::State& state) {
  const std::vector<std::uint8_t> jpeg = test::EncodeJpeg(LevelShotPicture(), false, 90);
  for (auto _ : state) benchmark::DoNotOptimize(DecodeJpeg(jpeg));
}
BENCHMARK(BM_Decoding)->Unit(benchmark::kMicrosecond);

void BM_LoadArchivePicture(benchmark::State& state) {
  const Archive& archive = TheArchive();
  Settings settings;
  SilentAudio audio;
  AssetLoader loader(settings, audio);
  Picture holder;
  for (auto _ : state) benchmark::DoNotOptimize(loader.LoadArchivePicture(archive.path, kMember, holder));
}
BENCHMARK(BM_LoadArchivePicture)->Unit(benchmark::kMicrosecond);

// The peer: libzip opens the archive, reads its directory and finds the name.
void BM_LibzipLookup(benchmark::State& state) {
  const Archive& archive = TheArchive();
  for (auto _ : state) {
    zip_t* zip = zip_open(archive.path.c_str(), ZIP_RDONLY, nullptr);
    benchmark::DoNotOptimize(zip_name_locate(zip, kStoredName, ZIP_FL_NOCASE));
    zip_discard(zip);
  }
}
BENCHMARK(BM_LibzipLookup)->Unit(benchmark::kMicrosecond);

// The peer's extraction of the located member (directory reading excluded, as
// UnzipToMemory starts from the known local-header offset).
void BM_LibzipExtraction(benchmark::State& state) {
  const Archive& archive = TheArchive();
  zip_t* zip = zip_open(archive.path.c_str(), ZIP_RDONLY, nullptr);
  const zip_int64_t index = zip_name_locate(zip, kStoredName, 0);
  std::vector<std::uint8_t> image(static_cast<std::size_t>(archive.size));
  for (auto _ : state) {
    zip_file_t* file = zip_fopen_index(zip, static_cast<zip_uint64_t>(index), 0);
    benchmark::DoNotOptimize(zip_fread(file, image.data(), image.size()));
    zip_fclose(file);
  }
  zip_discard(zip);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * archive.size);
}
BENCHMARK(BM_LibzipExtraction)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kv
