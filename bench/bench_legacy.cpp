// Extraction of a 2 MB text member, shrunk and imploded, with UnzipToMemory in
// process, beside Info-ZIP's `unzip -p` of the same member as a whole process
// (its output sent to /dev/null). Ours must not be slower than the peer.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "archive/Unzip.h"
#include "tests/archive/LegacyStreamWriters.h"
#include "tests/archive/ZipWriter.h"

extern char** environ;

namespace {

constexpr std::size_t kMemberSize = 2 * 1024 * 1024;
const char* const kMemberName = "MAPS.TXT";

const kv::test::Bytes& Text() {
  static const kv::test::Bytes text = kv::test::SampleText(kMemberSize, 42);
  return text;
}

// A one-member archive in /tmp, removed at exit.
class TempArchive {
 public:
  TempArchive(const std::string& name, std::uint16_t method, std::uint16_t flags, const kv::test::Bytes& payload)
      : path_("/tmp/bench_legacy_" + std::to_string(getpid()) + "_" + name + ".zip") {
    kv::test::ZipMember member;
    member.name = kMemberName;
    member.data.assign(Text().begin(), Text().end());
    member.method = method;
    member.flags = flags;
    member.payload = std::string(payload.begin(), payload.end());
    kv::test::ZipWriter().Add(std::move(member)).WriteTo(path_);
  }
  ~TempArchive() { unlink(path_.c_str()); }
  TempArchive(const TempArchive&) = delete;
  TempArchive& operator=(const TempArchive&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

const std::string& ShrunkArchive() {
  static const TempArchive archive("shrunk", 1, 0, kv::test::Shrink(Text()));
  return archive.path();
}

const std::string& ImplodedArchive() {
  static const kv::test::ImplodeOptions options{.large_dictionary = true, .literal_tree = true};
  static const TempArchive archive("imploded", 6, kv::test::ImplodeFlags(options), kv::test::Implode(Text(), options));
  return archive.path();
}

void Ours(benchmark::State& state, const std::string& archive) {
  std::vector<std::uint8_t> destination(kMemberSize);
  for (auto _ : state) {
    std::int32_t written = static_cast<std::int32_t>(destination.size());
    const int result = kv::UnzipToMemory(archive, destination.data(), written, 0, nullptr, 0);
    if (result != kv::kUnzipOk || written != static_cast<std::int32_t>(kMemberSize)) {
      state.SkipWithError("extraction failed");
      break;
    }
    benchmark::DoNotOptimize(destination.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kMemberSize));
}

// One run of `unzip -p archive member > /dev/null`.
bool RunInfoZip(const std::string& archive) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::string program = "unzip";
  std::string option = "-p";
  std::string path = archive;
  std::string member = kMemberName;
  char* argv[] = {program.data(), option.data(), path.data(), member.data(), nullptr};
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, "unzip", &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return false;
  int status = 0;
  return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void InfoZip(benchmark::State& state, const std::string& archive) {
  for (auto _ : state) {
    if (!RunInfoZip(archive)) {
      state.SkipWithError("unzip -p failed or is not installed");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kMemberSize));
}

void BM_ShrunkOurs(benchmark::State& state) { Ours(state, ShrunkArchive()); }
void BM_ShrunkInfoZipProcess(benchmark::State& state) { InfoZip(state, ShrunkArchive()); }
void BM_ImplodedOurs(benchmark::State& state) { Ours(state, ImplodedArchive()); }
void BM_ImplodedInfoZipProcess(benchmark::State& state) { InfoZip(state, ImplodedArchive()); }

BENCHMARK(BM_ShrunkOurs)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ShrunkInfoZipProcess)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ImplodedOurs)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ImplodedInfoZipProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
