// The path a user's request takes through a game archive, on arbitrary archive
// bytes: each member looked up in the directory, extracted with the directory's
// sizes, then decoded (level shot, icon) or played (sound, music). Every load
// gives true or false, a picture that cannot be decoded throws
// std::runtime_error, and a load that gives true delivers a whole picture or a
// member no larger than the cap. A small timeout (5 s unless given) makes slow
// inputs count as findings.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "archive/ArchiveMember.h"
#include "archive/Assets.h"
#include "archive/Unzip.h"

namespace {

const std::string& ArchivePath() {
  static const std::string path = "/tmp/fuzz_archive_assets_" + std::to_string(getpid()) + ".pk3";
  return path;
}

// Reads every byte it is given, so a short or stale image shows under ASan.
class CheckingAudio : public kv::AudioOutput {
 public:
  void Play(kv::MemberImage image, bool) override {
    if (image.size > static_cast<std::size_t>(kv::kMaxMemberSize)) std::abort();
    std::uint8_t sum = 0;
    for (const std::uint8_t byte : image.View()) sum = static_cast<std::uint8_t>(sum + byte);
    last_sum_ = sum;
    playing_ = std::move(image);
  }
  void Stop() override { playing_ = {}; }

 private:
  kv::MemberImage playing_;
  volatile std::uint8_t last_sum_ = 0;
};

void LoadPicture(kv::AssetLoader& loader, const char* member) {
  kv::Picture holder{1, 1, {0x12345678}};
  try {
    if (!loader.LoadArchivePicture(ArchivePath(), member, holder)) {
      if (holder.width != 1 || holder.pixels.size() != 1) std::abort();  // the holder was left alone
      return;
    }
  } catch (const std::runtime_error&) {
    if (holder.width != 1 || holder.pixels.size() != 1) std::abort();
    return;
  }
  if (holder.width <= 0 || holder.height <= 0 ||
      holder.pixels.size() != static_cast<std::size_t>(holder.width) * static_cast<std::size_t>(holder.height)) {
    std::abort();
  }
}

}  // namespace

// Adds -timeout=5 to the command line unless a timeout is given there.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  for (int i = 1; i < *argc; ++i) {
    if (std::strncmp((*argv)[i], "-timeout=", 9) == 0) return 0;
  }
  static std::vector<char*> arguments;
  static char timeout[] = "-timeout=5";
  arguments.assign(*argv, *argv + *argc);
  arguments.push_back(timeout);
  arguments.push_back(nullptr);
  *argc += 1;
  *argv = arguments.data();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::ofstream(ArchivePath(), std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  kv::SetUnzipHooks({.process_events = [] {}, .key_down = [](std::uint16_t) { return false; }});

  kv::Settings settings;
  settings.play_sounds = true;
  settings.play_musics = true;
  CheckingAudio audio;
  kv::AssetLoader loader(settings, audio);
  loader.PlayArchiveSound(ArchivePath(), "sound\\misc\\s.wav");
  loader.PlayArchiveMusic(ArchivePath(), "music\\m.wav");
  LoadPicture(loader, "levelshots\\l.jpg");
  LoadPicture(loader, "models\\players\\p\\icon.tga");
  loader.StopPlayback();
  return 0;
}
