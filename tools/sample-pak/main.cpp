// make-sample-pak <folder>: writes level shots of the sample maps, a player icon
// and the about box's two sounds under <folder>, laid out as inside pak0.pk3.

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "archive/Picture.h"
#include "tests/archive/JpegWriter.h"
#include "tests/archive/TgaWriter.h"
#include "tests/archive/WaveWriter.h"

namespace {

// A 640 x 480 level shot: a sky-to-floor gradient in the map's colour with a
// row of pillars, so each map looks different.
kv::Picture LevelShot(int red, int green, int blue, int pillars) {
  kv::Picture p{640, 480, {}};
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      const double light = 0.35 + 0.65 * (1.0 - std::abs(y - 300) / 300.0);
      const bool pillar = y > 120 && y < 420 && (x * pillars / 640) % 2 == 1;
      const double shade = pillar ? 0.45 : light;
      p.pixels.push_back(kv::Argb(255, static_cast<std::uint32_t>(red * shade),
                                  static_cast<std::uint32_t>(green * shade),
                                  static_cast<std::uint32_t>(blue * shade)));
    }
  return p;
}

kv::Picture Icon() {
  kv::Picture p{64, 64, {}};
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const int dx = x - 32, dy = y - 32;
      const bool inside = dx * dx + dy * dy < 28 * 28;
      p.pixels.push_back(inside ? kv::Argb(255, 200 - y * 2, 120, 40 + x) : kv::Argb(0, 0, 0, 0));
    }
  return p;
}

bool Write(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

std::string Text(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make-sample-pak <folder>\n");
    return 2;
  }
  const std::filesystem::path root = argv[1];
  struct Map {
    const char* name;
    int red, green, blue, pillars;
  };
  const Map maps[] = {{"q3dm1", 170, 120, 80, 8}, {"q3dm6", 90, 150, 90, 12},
                      {"q3tourney2", 160, 90, 60, 6}, {"q3ctf1", 80, 110, 190, 16}};
  bool written = true;
  for (const Map& map : maps)
    written &= Write(root / "levelshots" / (std::string(map.name) + ".jpg"),
                     Text(kv::test::EncodeJpeg(LevelShot(map.red, map.green, map.blue, map.pillars), false, 80)));
  written &= Write(root / "models/players/sarge/icon_default.tga",
                   Text(kv::test::EncodeTga(Icon(), kv::test::TgaLayout{})));
  written &= Write(root / "sound/misc/nightmare.wav", kv::test::MakeWave(400));
  written &= Write(root / "sound/player/slash/taunt.wav", kv::test::MakeWave(250));
  if (!written) {
    std::fprintf(stderr, "make-sample-pak: cannot write under %s\n", argv[1]);
    return 1;
  }
  return 0;
}
