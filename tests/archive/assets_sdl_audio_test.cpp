#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "archive/SdlAudioOutput.h"
#include "tests/archive/WaveWriter.h"

namespace kv {
namespace {

using namespace std::chrono_literals;
using test::ImageOf;
using test::MakeWave;

// The back end on SDL's dummy driver, which mixes in real time without a device.
// The driver asked for does not exist, so the output has to fall back to it.
class SdlAudio : public testing::Test {
 protected:
  static void SetUpTestSuite() { setenv("SDL_AUDIODRIVER", "no-such-driver", 1); }

  // Waits until the output falls silent; false when it still plays after `limit`.
  bool FallsSilentWithin(std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (output.Playing()) {
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(10ms);
    }
    return true;
  }

  SdlAudioOutput output;
};

TEST_F(SdlAudio, FallsBackToTheDummyDriver) { EXPECT_EQ(output.DriverName(), "dummy"); }

// The lines written to the standard error stream while `run` runs.
template <typename Run>
std::vector<std::string> StandardErrorOf(Run run) {
  std::fflush(stderr);
  FILE* captured = std::tmpfile();
  const int saved = ::dup(STDERR_FILENO);
  ::dup2(::fileno(captured), STDERR_FILENO);
  run();
  std::fflush(stderr);
  ::dup2(saved, STDERR_FILENO);
  ::close(saved);
  std::rewind(captured);
  std::vector<std::string> lines;
  char line[4096];
  while (std::fgets(line, sizeof line, captured) != nullptr) lines.emplace_back(line);
  std::fclose(captured);
  return lines;
}

TEST(SdlAudioDriver, IsChosenQuietlyWithOneLineOnlyWhenNoDeviceWasFound) {
  // The drivers SDL tries by itself, as in a program started from a desktop.
  const char* asked = std::getenv("SDL_AUDIODRIVER");
  const std::string saved = asked != nullptr ? asked : "";
  ::unsetenv("SDL_AUDIODRIVER");
  std::string driver;
  const std::vector<std::string> lines = StandardErrorOf([&] { driver = SdlAudioOutput().DriverName(); });
  if (asked != nullptr) ::setenv("SDL_AUDIODRIVER", saved.c_str(), 1);

  if (driver == "dummy") {
    ASSERT_EQ(lines.size(), 1u) << testing::PrintToString(lines);
    EXPECT_NE(lines[0].find("No sound device"), std::string::npos) << lines[0];
  } else {
    EXPECT_TRUE(lines.empty()) << driver << ": " << testing::PrintToString(lines);
  }
}

TEST_F(SdlAudio, LeavesTerminationSignalsToTheProgram) {
  for (int signal : {SIGINT, SIGTERM}) {
    struct sigaction action {};
    sigaction(signal, nullptr, &action);
    EXPECT_EQ(action.sa_handler, SIG_DFL) << signal;
  }
}

TEST_F(SdlAudio, SoundPlaysOnceThenStaysKeptUntilStopped) {
  // Long enough that a busy machine still finds it playing right after the start.
  output.Play(ImageOf(MakeWave(600)), false);
  EXPECT_TRUE(output.Playing());
  EXPECT_TRUE(FallsSilentWithin(10s));
  EXPECT_TRUE(output.HoldsSound());
  output.Stop();
  EXPECT_FALSE(output.HoldsSound());
}

TEST_F(SdlAudio, LoopedSoundRepeatsUntilStopped) {
  output.Play(ImageOf(MakeWave(50)), true);
  std::this_thread::sleep_for(400ms);
  EXPECT_TRUE(output.Playing());
  output.Stop();
  EXPECT_FALSE(output.Playing());
  EXPECT_FALSE(output.HoldsSound());
}

TEST_F(SdlAudio, SecondStartReplacesTheFirst) {
  output.Play(ImageOf(MakeWave(50)), true);
  output.Play(ImageOf(MakeWave(600)), false);
  EXPECT_TRUE(output.Playing());
  EXPECT_TRUE(FallsSilentWithin(10s)) << "the looped sound went on";
}

TEST_F(SdlAudio, UnplayableImagesGiveSilence) {
  output.Play(ImageOf(MakeWave(50)), true);
  output.Play(ImageOf("RIFF\x10\0\0\0WAVEjunk"), true);
  EXPECT_FALSE(output.Playing());
  EXPECT_FALSE(output.HoldsSound());
  output.Play(ImageOf(""), false);
  EXPECT_FALSE(output.Playing());
}

}  // namespace
}  // namespace kv
