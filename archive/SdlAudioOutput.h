#pragma once

// The audio player on SDL2_mixer. SDL_mixer is process-wide, so a program makes
// one of these. Where no sound device can be opened (a machine without sound),
// SDL's dummy driver takes its place: everything behaves the same, silently.
// The sound libraries' reports of the devices they tried stay unprinted; one
// line on the standard error stream says when no device was found.

#include <string>

#include "archive/AudioOutput.h"

struct Mix_Chunk;

namespace kv {

class SdlAudioOutput final : public AudioOutput {
 public:
  SdlAudioOutput();
  ~SdlAudioOutput() override;
  SdlAudioOutput(const SdlAudioOutput&) = delete;
  SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

  // The image is decoded into a sound of SDL_mixer's own, which is what plays;
  // that sound is kept until Stop or the next Play.
  void Play(MemberImage image, bool looped) override;
  void Stop() override;

  bool Playing() const;     // a sound is being mixed right now
  bool HoldsSound() const;  // a played sound is still kept
  std::string DriverName() const;  // empty when no driver could be opened at all

 private:
  Mix_Chunk* sound_ = nullptr;
  bool open_ = false;
};

}  // namespace kv
