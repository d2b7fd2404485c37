/*
 * Extracts a named archive member into memory and either passes it to the audio output or decodes
 * it into the caller's picture. Sounds and music share one playback path and one output, so
 * starting either ends the other.
 */
#include "archive/Assets.h"

#include <optional>
#include <utility>

#include "archive/ArchiveMember.h"
#include "archive/JpegDecoder.h"
#include "archive/TgaDecoder.h"

namespace kv {

std::string PictureExtension(const std::string& member_name) {
  // Whichever separator comes last decides, so a dot in a folder name does not count: "a.b\c"
  // stops at the '\' and gives an empty string, while "a.b.jpg" gives ".jpg".
  const std::size_t last = member_name.find_last_of(".\\:");
  if (last == std::string::npos || member_name[last] != '.') return {};
  return member_name.substr(last);
}

bool AssetLoader::PlayArchiveSound(const std::string& archive_path, const std::string& member_name) {
  // Tested before Play, whose first step would silence whatever is playing, music included.
  if (!settings_.play_sounds) return false;
  return Play(archive_path, member_name, false);
}

bool AssetLoader::PlayArchiveMusic(const std::string& archive_path, const std::string& member_name) {
  if (!settings_.play_musics) return false;
  return Play(archive_path, member_name, true);
}

bool AssetLoader::Play(const std::string& archive_path, const std::string& member_name, bool looped) {
  StopPlayback();  // stays stopped when the member cannot be had
  std::optional<MemberImage> image = ExtractArchiveMember(archive_path, member_name);
  if (!image) return false;
  audio_.Play(std::move(*image), looped);
  return true;
}

bool AssetLoader::LoadArchivePicture(const std::string& archive_path, const std::string& member_name,
                                     Picture& holder, PictureNeed need) {
  const std::optional<MemberImage> image = ExtractArchiveMember(archive_path, member_name);
  if (!image) return false;
  // Only the lower-case ".jpg" goes to the JPEG decoder; every other name,
  // ".JPG" included, is read as a TGA picture.
  Picture decoded = PictureExtension(member_name) == ".jpg" ? DecodeJpeg(image->View(), need)
                                                            : DecodeTga(image->View(), need);
  // Replaced only once decoding has succeeded, so a decoder that throws leaves the caller's
  // earlier picture intact.
  holder = std::move(decoded);
  return true;
}

void AssetLoader::StopPlayback() { audio_.Stop(); }

}  // namespace kv
