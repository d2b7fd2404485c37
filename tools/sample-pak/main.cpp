// make-sample-pak <folder>: writes the sample installation's files under
// <folder>, each archive as a folder of its members:
//   pak0/    level shots of the standard maps, map music, player icons and
//            taunts, the about box's two sounds
//   kvdm1/   a custom map's own archive (its level shot, a model of its own)
//   demos/   the demo files

#include <QGuiApplication>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "tests/archive/JpegWriter.h"
#include "tests/archive/TgaWriter.h"
#include "tools/sample-pak/SampleArt.h"
#include "tools/sample-pak/SampleDemos.h"
#include "tools/sample-pak/SampleSounds.h"

namespace {

namespace fs = std::filesystem;
using namespace kv::sample;

// The model that only the custom map's archive holds.
constexpr char kCustomModel[] = "kvrunner";

bool Write(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

std::string Text(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

std::string Jpeg(const kv::Picture& picture) { return Text(kv::test::EncodeJpeg(picture, false, 88)); }

std::string Tga(const kv::Picture& picture) {
  kv::test::TgaLayout layout;
  layout.image_type = 10;  // run-length coded, as the game's own icons are
  return Text(kv::test::EncodeTga(picture, layout));
}

// Icons and taunts of every model the sample players use: icon_<skin>.tga
// for a "model/skin", icon_default.tga always.
bool WriteModels(const fs::path& pak0, const fs::path& custom) {
  std::set<std::string> written;
  bool ok = true;
  int seed = 0;
  for (const SampleDemo& demo : SampleDemos())
    for (const SamplePlayer& player : demo.players) {
      const auto slash = player.model.find('/');
      const std::string dir = player.model.substr(0, slash);
      const std::string skin = slash == std::string::npos ? "default" : player.model.substr(slash + 1);
      const fs::path root = dir == kCustomModel ? custom : pak0;
      for (const std::string& name : {std::string("default"), skin}) {
        const std::string member = "models/players/" + dir + "/icon_" + name + ".tga";
        if (!written.insert(member).second) continue;
        ok &= Write(root / member, Tga(PlayerIcon(static_cast<int>(dir.size()) + dir[0], name)));
      }
      const std::string taunt = "sound/player/" + dir + "/taunt.wav";
      if (written.insert(taunt).second) ok &= Write(root / taunt, TauntWave(++seed));
    }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make-sample-pak <folder>\n");
    return 2;
  }
  QGuiApplication app(argc, argv);
  const fs::path root = argv[1];
  const fs::path pak0 = root / "pak0";
  const fs::path custom = root / "kvdm1";
  bool ok = true;

  struct Shot {
    const char* map;
    int style, hue;
    fs::path archive;
  };
  const Shot shots[] = {{"q3dm6", 0, 30, pak0},   {"q3dm17", 1, 0, pak0},
                        {"q3ctf1", 2, 210, pak0}, {"q3tourney2", 0, 110, pak0},
                        {"q3dm1", 2, 20, pak0},   {"kvdm1", 3, 20, custom}};
  int seed = 0;
  for (const Shot& shot : shots)
    ok &= Write(shot.archive / "levelshots" / (std::string(shot.map) + ".jpg"),
                Jpeg(LevelShot(shot.style, shot.hue, ++seed)));

  std::set<std::string> music;
  for (const SampleDemo& demo : SampleDemos()) {
    std::string names = demo.music + " ";
    for (auto blank = names.find(' '); blank != std::string::npos; blank = names.find(' ')) {
      if (blank > 0 && music.insert(names.substr(0, blank)).second)
        ok &= Write(pak0 / names.substr(0, blank), MusicWave(static_cast<int>(music.size())));
      names.erase(0, blank + 1);
    }
  }
  ok &= WriteModels(pak0, custom);
  ok &= Write(pak0 / "sound/misc/nightmare.wav", NightmareWave());
  ok &= Write(pak0 / "sound/player/slash/taunt.wav", WhistleWave());

  for (const SampleDemo& demo : SampleDemos())
    ok &= Write(root / "demos" / (demo.file_name + ".dm3"), DemoBytes(demo));
  if (!ok) {
    std::fprintf(stderr, "make-sample-pak: cannot write under %s\n", argv[1]);
    return 1;
  }
  return 0;
}
