#pragma once

// The audio player the asset loading hands its sounds to: one sound at a time,
// played in the background from a WAVE image in memory.

#include "archive/MemberImage.h"

namespace kv {

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;

  // Ends what plays, then starts the image once, or looped until stopped or
  // replaced, and returns at once. The output keeps what it plays until then.
  // An image it cannot play gives silence, never an error.
  virtual void Play(MemberImage image, bool looped) = 0;

  // Ends what plays and releases it; nothing happens when all is silent.
  virtual void Stop() = 0;
};

}  // namespace kv
