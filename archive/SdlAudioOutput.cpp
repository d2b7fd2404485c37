#include "archive/SdlAudioOutput.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <fcntl.h>
#include <unistd.h>

#include <climits>
#include <cstdio>

namespace kv {
namespace {

constexpr int kChannel = 0;  // one sound at a time

// Sends everything written to the standard error stream to /dev/null for as
// long as it lives: the sound libraries report every device they fail to open
// there (ALSA alone gives eight lines on a machine without a sound card).
class QuietStandardError {
 public:
  QuietStandardError() {
    std::fflush(stderr);
    saved_ = ::dup(STDERR_FILENO);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
    if (null >= 0) ::close(null);
  }
  ~QuietStandardError() {
    std::fflush(stderr);
    if (saved_ < 0) return;
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
  }
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

 private:
  int saved_ = -1;
};

bool OpenDevice() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, MIX_DEFAULT_CHANNELS, 2048) != 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Mix_AllocateChannels(1);
  return true;
}

}  // namespace

SdlAudioOutput::SdlAudioOutput() {
  // SDL would otherwise turn SIGINT and SIGTERM into quit events that nobody
  // reads, and the program could no longer be ended by them.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  bool real_device = false;
  {
    const QuietStandardError quiet;
    real_device = OpenDevice();
    open_ = real_device;
    if (!open_) {
      SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
      open_ = OpenDevice();
      // The choice holds for this output only; a later one tries the devices again.
      SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    }
  }
  if (!real_device) std::fputs("No sound device found: sounds and music stay silent.\n", stderr);
}

SdlAudioOutput::~SdlAudioOutput() {
  Stop();
  if (open_) {
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

void SdlAudioOutput::Play(MemberImage image, bool looped) {
  Stop();
  if (!open_ || image.size == 0 || image.size > INT_MAX) return;
  SDL_RWops* source = SDL_RWFromConstMem(image.bytes.get(), static_cast<int>(image.size));
  if (source == nullptr) return;
  sound_ = Mix_LoadWAV_RW(source, 1);
  if (sound_ == nullptr) return;  // not a sound SDL can play: silence
  Mix_PlayChannel(kChannel, sound_, looped ? -1 : 0);
}

void SdlAudioOutput::Stop() {
  if (sound_ == nullptr) return;
  Mix_HaltChannel(kChannel);
  Mix_FreeChunk(sound_);
  sound_ = nullptr;
}

bool SdlAudioOutput::Playing() const { return open_ && Mix_Playing(kChannel) != 0; }

bool SdlAudioOutput::HoldsSound() const { return sound_ != nullptr; }

std::string SdlAudioOutput::DriverName() const {
  const char* name = open_ ? SDL_GetCurrentAudioDriver() : nullptr;
  return name != nullptr ? name : "";
}

}  // namespace kv
