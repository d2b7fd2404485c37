// Extraction of a 4 MiB deflated member against zlib inflating the same bytes
// in memory (the floor), and the lookup of the last member of a 5,000-entry
// archive against reading the central directory in one piece and comparing
// each name with the wanted one (the floor), and against libzip opening the
// archive and locating the name (a peer). The *Vs* benchmarks give the median
// ratio of paired runs' thread CPU times beside its goal.

#include <benchmark/benchmark.h>
#include <zip.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cstring>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "archive/Unzip.h"
#include "archive/ZipRead.h"
#include "bench/archive_bench_ratio.h"
#include "bench/shader_text.h"
#include "tests/archive/ZipWriter.h"

namespace {

constexpr std::size_t kMemberSize = 4 << 20;
constexpr int kEntryCount = 5000;

// Text-like content that deflates about three to one, like the game's scripts and shaders.
std::string MemberContent() { return kv::bench::ShaderLikeText(kMemberSize); }

std::string EntryName(int i) {
  char name[64];
  std::snprintf(name, sizeof name, "textures/gothic_block/blocks%05d_c.jpg", i);
  return name;
}

struct Fixture {
  std::string dir = (std::filesystem::temp_directory_path() / "kv-bench-unzip").string();
  std::string member_archive = dir + "/member.zip";
  std::string directory_archive = dir + "/directory.zip";
  std::string content = MemberContent();
  std::string compressed = kv::test::RawDeflate(content);
  std::int32_t member_offset = 0;

  Fixture() {
    std::filesystem::create_directories(dir);
    kv::test::ZipWriter member;
    member.Add({.name = "scripts/shaders.shader", .data = content, .method = 8, .payload = compressed});
    member.WriteTo(member_archive);
    kv::test::ZipWriter directory;
    for (int i = 0; i < kEntryCount; ++i) directory.Add({.name = EntryName(i), .data = "jpeg"});
    directory.WriteTo(directory_archive);
  }
  ~Fixture() {
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
};

const Fixture& Data() {
  static const Fixture fixture;
  return fixture;
}

// zlib alone inflating the member into memory: the floor of our own inflate.
bool ZlibInflate(const Fixture& data, std::vector<std::uint8_t>& out) {
  z_stream z{};
  inflateInit2(&z, -MAX_WBITS);
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.compressed.data()));
  z.avail_in = static_cast<uInt>(data.compressed.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  const bool done = inflate(&z, Z_FINISH) == Z_STREAM_END;
  inflateEnd(&z);
  return done;
}

void BM_FloorZlibInflateInMemory(benchmark::State& state) {
  const Fixture& data = Data();
  std::vector<std::uint8_t> out(kMemberSize);
  for (auto _ : state) {
    if (!ZlibInflate(data, out)) state.SkipWithError("inflate failed");
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kMemberSize));
}
BENCHMARK(BM_FloorZlibInflateInMemory)->Unit(benchmark::kMillisecond);

void BM_UnzipToMemory(benchmark::State& state) {
  const Fixture& data = Data();
  kv::SetUnzipHooks({.process_events = [] {}, .key_down = {}});
  std::vector<std::uint8_t> out(kMemberSize);
  for (auto _ : state) {
    std::int32_t capacity = static_cast<std::int32_t>(kMemberSize);
    if (kv::UnzipToMemory(data.member_archive, out.data(), capacity, kv::kEscapeKey, nullptr,
                          data.member_offset) != kv::kUnzipOk) {
      state.SkipWithError("extraction failed");
    }
    benchmark::DoNotOptimize(out.data());
  }
  kv::SetUnzipHooks({});
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kMemberSize));
}
BENCHMARK(BM_UnzipToMemory)->Unit(benchmark::kMillisecond);

void BM_PeerLibzipLocateLast(benchmark::State& state) {
  const Fixture& data = Data();
  const std::string last = EntryName(kEntryCount - 1);
  for (auto _ : state) {
    int error = 0;
    zip_t* archive = zip_open(data.directory_archive.c_str(), ZIP_RDONLY, &error);
    if (archive == nullptr || zip_name_locate(archive, last.c_str(), 0) != kEntryCount - 1) {
      state.SkipWithError("libzip lookup failed");
    }
    if (archive != nullptr) zip_discard(archive);
  }
}
BENCHMARK(BM_PeerLibzipLocateLast)->Unit(benchmark::kMicrosecond);

void BM_FindZipMemberLast(benchmark::State& state) {
  const Fixture& data = Data();
  std::string last = EntryName(kEntryCount - 1);
  for (char& c : last) c = c == '/' ? '\\' : c;
  for (auto _ : state) {
    kv::ZipSearch search;
    if (kv::FindZipMember(data.directory_archive, last, search) != 0) state.SkipWithError("lookup failed");
    kv::CloseZipSearch(search);
  }
}
BENCHMARK(BM_FindZipMemberLast)->Unit(benchmark::kMicrosecond);


bool OursInflate(const Fixture& data, std::vector<std::uint8_t>& out) {
  std::int32_t capacity = static_cast<std::int32_t>(out.size());
  return kv::UnzipToMemory(data.member_archive, out.data(), capacity, kv::kEscapeKey, nullptr, data.member_offset) ==
         kv::kUnzipOk;
}

void BM_DeflatedInMemoryVsZlib(benchmark::State& state) {
  const Fixture& data = Data();
  kv::SetUnzipHooks({.process_events = [] {}, .key_down = {}});
  std::vector<std::uint8_t> out(kMemberSize);
  kv::bench::RunPaired(
      state, [&] { return kv::bench::InProcessCpu([&] { return OursInflate(data, out); }); },
      [&] { return kv::bench::InProcessCpu([&] { return ZlibInflate(data, out); }); }, 1.05);
  kv::SetUnzipHooks({});
}
BENCHMARK(BM_DeflatedInMemoryVsZlib)->Iterations(31)->Unit(benchmark::kMillisecond);

// The least a lookup must do: open the archive, read its end record (the
// archive has no comment) and its central directory in one piece each, and
// compare each entry's name with the wanted one until it matches.
bool ReadAndCompareLookup(const std::string& archive, const std::string& wanted) {
  const int fd = open(archive.c_str(), O_RDONLY);
  if (fd < 0) return false;
  struct stat status;
  std::uint8_t end[22];
  bool found = false;
  if (fstat(fd, &status) == 0 && pread(fd, end, sizeof end, status.st_size - 22) == 22) {
    const auto u16 = [](const std::uint8_t* p) { return static_cast<std::size_t>(p[0] | p[1] << 8); };
    const auto u32 = [](const std::uint8_t* p) {
      return static_cast<std::size_t>(p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24);
    };
    std::vector<std::uint8_t> directory(u32(end + 12));
    if (pread(fd, directory.data(), directory.size(), static_cast<off_t>(u32(end + 16))) ==
        static_cast<ssize_t>(directory.size())) {
      for (std::size_t at = 0; at + 46 <= directory.size() && !found;) {
        const std::uint8_t* entry = directory.data() + at;
        const std::size_t n = u16(entry + 28);
        found = n == wanted.size() && std::memcmp(entry + 46, wanted.data(), n) == 0;
        at += 46 + n + u16(entry + 30) + u16(entry + 32);
      }
    }
  }
  close(fd);
  return found;
}

void BM_FindLastVsReadAndCompare(benchmark::State& state) {
  const Fixture& data = Data();
  const std::string stored = EntryName(kEntryCount - 1);
  std::string wanted = stored;
  for (char& c : wanted) c = c == '/' ? '\\' : c;
  constexpr int kLookups = 20;  // per measurement, so each lasts well above the clock's resolution
  kv::bench::RunPaired(
      state,
      [&] {
        return kv::bench::InProcessCpu([&] {
          for (int i = 0; i < kLookups; ++i) {
            kv::ZipSearch search;
            if (kv::FindZipMember(data.directory_archive, wanted, search) != 0) return false;
          }
          return true;
        });
      },
      [&] {
        return kv::bench::InProcessCpu([&] {
          for (int i = 0; i < kLookups; ++i) {
            if (!ReadAndCompareLookup(data.directory_archive, stored)) return false;
          }
          return true;
        });
      },
      2.0);
}
BENCHMARK(BM_FindLastVsReadAndCompare)->Iterations(31)->Unit(benchmark::kMillisecond);

}  // namespace
