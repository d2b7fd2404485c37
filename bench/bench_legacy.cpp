// The older methods (shrunk, imploded, reduced) as a user's system meets them:
// a whole process that takes one member out of an archive whose members lie in
// a tree of folders, ours (tools/extract, kv-extract) against Info-ZIP's
// `unzip -p` (output to /dev/null for both), on a text member and a binary one
// of 2.4 MB each. Info-ZIP cannot read reduced members; those are held against
// our own earlier figure. Ratios are medians of paired runs' CPU times.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "archive/ArchiveMember.h"
#include "bench/archive_bench_ratio.h"
#include "bench/shader_text.h"
#include "tests/archive/LegacyStreamWriters.h"
#include "tests/archive/ZipWriter.h"

namespace {

using kv::test::Bytes;

constexpr std::size_t kMemberSize = 2400 * 1024;
constexpr const char* kTextMember = "scripts/base/gothic_trim.shader";
constexpr const char* kBinaryMember = "textures/gothic_block/blocks18_c.tga";
constexpr double kGoal = 0.6;
// Whole-process CPU milliseconds of reduced members (factor 4) before this
// engine's decoders were reworked, measured with this benchmark on the same
// machine kind: the reference for reduced members.
constexpr double kEarlierReducedTextMs = 39.5;
constexpr double kEarlierReducedBinaryMs = 37.3;

// Shader-like text with numbers, as in the game's scripts.
Bytes ShaderText() {
  const std::string text = kv::bench::ShaderLikeText(kMemberSize);
  return Bytes(text.begin(), text.end());
}

// A 24-bit TGA-like picture: smooth gradients with grain, as textures are.
Bytes PictureBytes() {
  Bytes bytes(kMemberSize);
  std::mt19937 random(11);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const std::size_t pixel = i / 3;
    const std::size_t x = pixel % 1024;
    const std::size_t y = pixel / 1024;
    const unsigned base = i % 3 == 0 ? x / 5 : i % 3 == 1 ? y / 4 : (x + y) / 9;
    bytes[i] = static_cast<std::uint8_t>(base + random() % 6);
  }
  return bytes;
}

kv::test::ZipMember Member(const char* name, const Bytes& data, std::uint16_t method) {
  kv::test::ZipMember m;
  m.name = name;
  m.data.assign(data.begin(), data.end());
  m.method = method;
  if (method == 1) {
    m.payload = [&] { const Bytes p = kv::test::Shrink(data); return std::string(p.begin(), p.end()); }();
  } else if (method == 6) {
    const kv::test::ImplodeOptions options{.large_dictionary = true, .literal_tree = true};
    m.flags = kv::test::ImplodeFlags(options);
    const Bytes p = kv::test::Implode(data, options);
    m.payload = std::string(p.begin(), p.end());
  } else {
    kv::test::ReduceInner inner(method - 1);
    inner.Literals(data);
    std::array<Bytes, 256> followers;
    for (auto& set : followers) set = {'e', ' ', 't', '\n', 'a', 0, 1, 2, 3};
    const Bytes p = kv::test::ReduceOuter(inner.bytes(), followers);
    m.payload = std::string(p.begin(), p.end());
  }
  return m;
}

// One archive per method: small members in a tree of folders around the two measured ones.
struct Fixture {
  std::string dir = (std::filesystem::temp_directory_path() / ("kv-bench-legacy-" + std::to_string(getpid()))).string();
  std::string extract_tool = KV_EXTRACT_TOOL;

  Fixture() {
    std::filesystem::create_directories(dir);
    const Bytes text = ShaderText();
    const Bytes picture = PictureBytes();
    for (const std::uint16_t method : {1, 5, 6}) {
      kv::test::ZipWriter zip;
      for (int i = 0; i < 120; ++i) {
        char name[96];
        std::snprintf(name, sizeof name, "models/players/model%02d/%s%d", i / 6,
                      i % 2 == 0 ? "head_default.skin" : "animation.cfg", i);
        zip.Add({.name = name, .data = std::string(40 + i, static_cast<char>('a' + i % 26))});
      }
      zip.Add(Member(kTextMember, text, method));
      zip.Add({.name = "sound/world/hum.wav", .data = std::string(5000, '\x80')});
      zip.Add(Member(kBinaryMember, picture, method));
      zip.WriteTo(Archive(method));
    }
  }
  ~Fixture() {
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
  std::string Archive(int method) const { return dir + "/method" + std::to_string(method) + ".pk3"; }
};

const Fixture& Data() {
  static const Fixture fixture;
  return fixture;
}

double Ours(int method, const char* member) {
  return kv::bench::ProcessCpu({Data().extract_tool, Data().Archive(method), member});
}

double InfoZip(int method, const char* member) {
  return kv::bench::ProcessCpu({"unzip", "-p", Data().Archive(method), member});
}

void AgainstInfoZip(benchmark::State& state, int method, const char* member) {
  kv::bench::RunPaired(state, [=] { return Ours(method, member); }, [=] { return InfoZip(method, member); }, kGoal);
}

void AgainstEarlierFigure(benchmark::State& state, const char* member, double earlier_ms) {
  kv::bench::RunPaired(state, [=] { return Ours(5, member); }, [=] { return earlier_ms / 1e3; }, kGoal);
}

void BM_ShrunkTextProcessVsUnzip(benchmark::State& state) { AgainstInfoZip(state, 1, kTextMember); }
void BM_ShrunkBinaryProcessVsUnzip(benchmark::State& state) { AgainstInfoZip(state, 1, kBinaryMember); }
void BM_ImplodedTextProcessVsUnzip(benchmark::State& state) { AgainstInfoZip(state, 6, kTextMember); }
void BM_ImplodedBinaryProcessVsUnzip(benchmark::State& state) { AgainstInfoZip(state, 6, kBinaryMember); }
void BM_ReducedTextProcessVsEarlier(benchmark::State& state) {
  AgainstEarlierFigure(state, kTextMember, kEarlierReducedTextMs);
}
void BM_ReducedBinaryProcessVsEarlier(benchmark::State& state) {
  AgainstEarlierFigure(state, kBinaryMember, kEarlierReducedBinaryMs);
}

BENCHMARK(BM_ShrunkTextProcessVsUnzip)->Iterations(15)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShrunkBinaryProcessVsUnzip)->Iterations(15)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImplodedTextProcessVsUnzip)->Iterations(15)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImplodedBinaryProcessVsUnzip)->Iterations(15)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReducedTextProcessVsEarlier)->Iterations(15)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReducedBinaryProcessVsEarlier)->Iterations(15)->Unit(benchmark::kMillisecond);

// The text member in process, for profiling a decoder alone (callgrind, perf).
void BM_TextInProcess(benchmark::State& state) {
  const int method = static_cast<int>(state.range(0));
  std::string member = kTextMember;
  for (char& c : member) c = c == '/' ? '\\' : c;
  for (auto _ : state) {
    if (!kv::ExtractArchiveMember(Data().Archive(method), member)) {
      state.SkipWithError("extraction failed");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kMemberSize));
}
BENCHMARK(BM_TextInProcess)->Arg(1)->Arg(5)->Arg(6)->Unit(benchmark::kMillisecond);

}  // namespace
