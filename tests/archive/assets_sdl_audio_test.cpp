#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>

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
