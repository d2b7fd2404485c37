#pragma once

// Level shots, player icons, sounds and map music read straight out of the
// game's archives; nothing is written to disk and nothing is cached.

#include <string>

#include "archive/AudioOutput.h"
#include "archive/Picture.h"
#include "core/Settings.h"

namespace kv {

// The extension of an archive member name: from its last '.' to the end, when
// no '\' or ':' follows that dot; otherwise empty.
std::string PictureExtension(const std::string& member_name);

class AssetLoader {
 public:
  // The options play_sounds and play_musics are read from settings at every call.
  AssetLoader(const Settings& settings, AudioOutput& audio) : settings_(settings), audio_(audio) {}

  // Plays a model or interface sound once. False when play_sounds is off (what
  // plays goes on) or the member cannot be extracted (what played is stopped).
  bool PlayArchiveSound(const std::string& archive_path, const std::string& member_name);

  // The same for map music, gated by play_musics and looped until stopped.
  bool PlayArchiveMusic(const std::string& archive_path, const std::string& member_name);

  // Decodes the member into holder: JPEG when its extension is ".jpg" exactly,
  // Truevision TGA otherwise, scaled down as far as `need` allows. False,
  // holder untouched, when the member cannot be extracted; a picture that
  // cannot be decoded throws std::runtime_error, the holder again untouched.
  bool LoadArchivePicture(const std::string& archive_path, const std::string& member_name,
                          Picture& holder, PictureNeed need = {});

  void StopPlayback();

 private:
  bool Play(const std::string& archive_path, const std::string& member_name, bool looped);

  const Settings& settings_;
  AudioOutput& audio_;
};

}  // namespace kv
