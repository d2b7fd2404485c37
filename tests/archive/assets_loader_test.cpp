/*
 * Drives AssetLoader against ZIP archives built on disk and checks which bytes reach a recording
 * audio player and which pixels reach the caller's Picture. The AssetLoading fixture writes one
 * archive before each test, holding sounds, level shots, icons in several TGA layouts, and broken
 * or damaged members. Member names are stored with '/', while the loader is asked for them with
 * backslashes. Some tests install the process-wide unzip hooks, which have to be cleared
 * afterwards. The later tests build their own archives with altered directory sizes, or call
 * PictureExtension directly.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "archive/ArchiveMember.h"
#include "archive/Assets.h"
#include "archive/Unzip.h"
#include "tests/archive/ArchiveTestSupport.h"
#include "tests/archive/JpegWriter.h"
#include "tests/archive/TgaWriter.h"
#include "tests/archive/WaveWriter.h"
#include "tests/archive/ZipWriter.h"

namespace kv {
namespace {

using test::TgaLayout;

// Records what the loader asks of the audio player.
class FakeAudio : public AudioOutput {
 public:
  // The bytes are copied out of the image, so a test can compare them after the MemberImage passed
  // to Play is gone.
  struct Sound {
    std::string bytes;
    bool looped;
  };

  void Play(MemberImage image, bool looped) override {
    calls.push_back(looped ? "loop" : "once");
    playing = Sound{std::string(image.View().begin(), image.View().end()), looped};
  }
  void Stop() override {
    calls.push_back("stop");
    playing.reset();
  }

  // Neither Play nor Stop clears this list, so it shows the order of calls over a whole test;
  // `playing` shows just the state they left behind.
  std::vector<std::string> calls;
  std::optional<Sound> playing;
};

std::string Text(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// 6 x 4 icon with alpha 0 or 255 and channel values that 5-bit colours hold
// exactly, so every depth gives back the same pixels.
Picture IconPicture() {
  // Each level survives the cut to 5 bits when the top bits are repeated below: 0x42 is 66, 66 >>
  // 3 is 8, and (8 << 3) | (8 >> 2) is 66 again. A level such as 0x40 would come back as 0x42 and
  // break the exact comparisons.
  constexpr std::uint32_t kLevels[] = {0x00, 0x42, 0x84, 0xC6, 0xFF};
  Picture p{6, 4, {}};
  // Red follows i % 5 and green i / 5, so all 24 pixels differ and a flipped or shifted picture
  // cannot compare equal. For i = 7 the pixel has alpha 255, red 0x84, green 0x42 and blue 0x42.
  // In a colour-mapped layout this gives 24 palette entries, with indices 3 to 26 at the default
  // map_first.
  for (int i = 0; i < 24; ++i)
    p.pixels.push_back(Argb(i % 4 == 0 ? 0 : 255, kLevels[i % 5], kLevels[(i / 5) % 5], kLevels[(i * 3) % 5]));
  return p;
}

// One flat colour, because JPEG is lossy and detail would come back altered by more than the small
// tolerance the test allows. The 64 x 48 size tells it apart from the 6 x 4 icons and the 1 x 1
// earlier picture.
Picture LevelShot() {
  Picture p{64, 48, {}};
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) p.pixels.push_back(Argb(255, 100, 150, 60));
  return p;
}

// `keeps_alpha` says what the decoded picture should hold: the alpha of IconPicture when true, 255
// in every pixel when false.
struct Icon {
  std::string member;  // as stored, with '/'
  TgaLayout layout;
  bool keeps_alpha;
};

std::vector<Icon> Icons() {
  const auto layout = [](int type, int bits, int map_bits, int alpha_bits, bool top) {
    TgaLayout l;
    l.image_type = type;
    l.pixel_bits = bits;
    l.map_entry_bits = map_bits;
    l.alpha_bits = alpha_bits;
    l.top_to_bottom = top;
    return l;
  };
  // The rows mix raw and run-length types, true colour and colour maps, and both row orders. The
  // 16-bit row declares one attribute bit and expects alpha back. PutColour sets the top bit from
  // alpha at 15 bits too, but that row declares no attribute bits and expects opaque pixels.
  return {
      {"models/players/sarge/icon_default.tga", layout(2, 32, 0, 8, false), true},
      {"models/players/sarge/icon_red.tga", layout(10, 24, 0, 0, true), false},
      {"models/players/sarge/icon_blue.tga", layout(1, 8, 24, 0, false), false},
      {"models/players/doom/icon_default.tga", layout(9, 8, 32, 8, true), true},
      {"models/players/doom/icon_red.tga", layout(10, 16, 0, 1, false), true},
      {"models/players/doom/icon_blue.tga", layout(2, 15, 0, 0, true), false},
  };
}

// EncodeTga takes grey from the red channel and stores no alpha at 8 bits, so the expected picture
// repeats red in all three channels and is opaque.
Picture GreyIcon() {
  Picture p = IconPicture();
  for (std::uint32_t& v : p.pixels) v = Argb(255, (v >> 16) & 255, (v >> 16) & 255, (v >> 16) & 255);
  return p;
}

class AssetLoading : public testing::Test {
 protected:
  void SetUp() override {
    test::ZipWriter zip;
    const auto add = [&](std::string name, std::string data, std::uint16_t method = 8) {
      test::ZipMember member;
      member.name = std::move(name);
      member.data = std::move(data);
      member.method = method;
      zip.Add(std::move(member));
    };
    add("levelshots/q3dm17.jpg", Text(test::EncodeJpeg(LevelShot())));
    // TGA data under a ".JPG" name, so a successful load shows which decoder the capital extension
    // selects.
    add("levelshots/tgashot.JPG", Text(test::EncodeTga(IconPicture(), TgaLayout{})));
    for (const Icon& icon : Icons()) add(icon.member, Text(test::EncodeTga(IconPicture(), icon.layout)));
    TgaLayout grey;
    grey.image_type = 11;
    grey.pixel_bits = 8;
    add("models/players/grey/icon_default.tga", Text(test::EncodeTga(GreyIcon(), grey)));
    TgaLayout grey_raw = grey;
    grey_raw.image_type = 3;
    add("models/players/grey/icon_red.tga", Text(test::EncodeTga(GreyIcon(), grey_raw)));
    // Two names that differ only in case: the first in the directory is the one found.
    add("sound/player/sarge/taunt.wav", taunt);
    // At 10 ms this has 220 samples against 882 for the 40 ms taunt, so the bytes played tell
    // which of the two members was found.
    add("sound/player/SARGE/TAUNT.WAV", test::MakeWave(10));
    // Method 0 stores the music uncompressed; the Escape test relies on that to have the key
    // polled.
    add("music/sonic1.wav", music, 0);
    add("sound/misc/empty.wav", "", 0);
    add("models/players/broken/icon_default.tga", "not a picture");
    // The JPEG itself is valid and just its recorded CRC is wrong, so a failed load can be put
    // down to the checksum and not to the decoder.
    test::ZipMember damaged;
    damaged.name = "levelshots/damaged.jpg";
    damaged.data = Text(test::EncodeJpeg(LevelShot()));
    damaged.method = 8;
    damaged.crc = 0x12345678;
    zip.Add(std::move(damaged));
    zip.WriteTo(pak0);
  }
  // The hooks outlive a test, and the lambdas installed here capture its locals by reference.
  // Clearing them in TearDown also covers a test that leaves early through a failed ASSERT.
  void TearDown() override { SetUnzipHooks({}); }

  // The holder as the dialogs leave it: showing an earlier picture.
  static Picture EarlierPicture() { return Picture{1, 1, {Argb(255, 1, 2, 3)}}; }

  test::ScratchDir dir;
  // Members are initialised in declaration order: `dir` has to come before this path, and
  // `settings` and `audio` before the loader that is built from them.
  const std::string pak0 = dir / "pak0.pk3";
  const std::string taunt = test::MakeWave(40);
  const std::string music = test::MakeWave(60, 11025);
  Settings settings;
  FakeAudio audio;
  AssetLoader loader{settings, audio};
};

TEST_F(AssetLoading, MusicLoopsAndSoundPlaysOnceOverIt) {
  EXPECT_TRUE(loader.PlayArchiveMusic(pak0, "music\\sonic1.wav"));
  ASSERT_TRUE(audio.playing);
  EXPECT_EQ(audio.playing->bytes, music);
  EXPECT_TRUE(audio.playing->looped);

  EXPECT_TRUE(loader.PlayArchiveSound(pak0, "sound\\player\\sarge\\taunt.wav"));
  ASSERT_TRUE(audio.playing);
  EXPECT_EQ(audio.playing->bytes, taunt);
  EXPECT_FALSE(audio.playing->looped);
  EXPECT_THAT(audio.calls, testing::ElementsAre("stop", "loop", "stop", "once"));
}

// A switched-off option makes the call return false before it touches the player, so the music
// goes on and no further "stop" is recorded. The settings are changed after the loader was built,
// which shows that it does not work from a copy.
TEST_F(AssetLoading, OptionsOffLeavePlaybackAloneAndAreReadAtEveryCall) {
  ASSERT_TRUE(loader.PlayArchiveMusic(pak0, "music\\sonic1.wav"));
  settings.play_sounds = false;
  EXPECT_FALSE(loader.PlayArchiveSound(pak0, "sound\\player\\sarge\\taunt.wav"));
  settings.play_musics = false;
  EXPECT_FALSE(loader.PlayArchiveMusic(pak0, "music\\sonic1.wav"));
  ASSERT_TRUE(audio.playing);
  EXPECT_EQ(audio.playing->bytes, music);
  EXPECT_THAT(audio.calls, testing::ElementsAre("stop", "loop"));

  settings.play_sounds = true;
  EXPECT_TRUE(loader.PlayArchiveSound(pak0, "sound\\player\\sarge\\taunt.wav"));
}

// The player is stopped before the member is known to exist, so a missing member or archive ends
// in silence instead of the old music playing on. Each failed call adds a lone "stop" to the list.
TEST_F(AssetLoading, AbsentMemberStopsWhatPlaysAndStartsNothing) {
  ASSERT_TRUE(loader.PlayArchiveMusic(pak0, "music\\sonic1.wav"));
  EXPECT_FALSE(loader.PlayArchiveMusic(pak0, "music\\absent.wav"));
  EXPECT_FALSE(audio.playing);
  ASSERT_TRUE(loader.PlayArchiveMusic(pak0, "music\\sonic1.wav"));
  EXPECT_FALSE(loader.PlayArchiveSound(dir / "missing.pk3", "sound\\player\\sarge\\taunt.wav"));
  EXPECT_FALSE(audio.playing);
  EXPECT_THAT(audio.calls, testing::ElementsAre("stop", "loop", "stop", "stop", "loop", "stop"));
}

TEST_F(AssetLoading, NamesMatchWithoutCaseButOnlyWithBackslashes) {
  EXPECT_TRUE(loader.PlayArchiveSound(pak0, "SOUND\\Player\\SARGE\\taunt.WAV"));
  ASSERT_TRUE(audio.playing);
  EXPECT_EQ(audio.playing->bytes, taunt) << "the first of the names equal but for case";
  EXPECT_FALSE(loader.PlayArchiveSound(pak0, "sound/player/sarge/taunt.wav"));
  Picture holder;
  EXPECT_FALSE(loader.LoadArchivePicture(pak0, "levelshots/q3dm17.jpg", holder));
  // The extension stays in lower case here because it also chooses the decoder, and that choice
  // does depend on case.
  EXPECT_TRUE(loader.LoadArchivePicture(pak0, "LEVELSHOTS\\Q3DM17.jpg", holder));
}

// Zero bytes are a successful load, distinct from a missing member: the call returns true and the
// player still receives an empty image.
TEST_F(AssetLoading, EmptyMemberStillCountsAsStarted) {
  EXPECT_TRUE(loader.PlayArchiveSound(pak0, "sound\\misc\\empty.wav"));
  ASSERT_TRUE(audio.playing);
  EXPECT_EQ(audio.playing->bytes, "");
}

TEST_F(AssetLoading, StopPlaybackSilences) {
  ASSERT_TRUE(loader.PlayArchiveMusic(pak0, "music\\sonic1.wav"));
  loader.StopPlayback();
  EXPECT_FALSE(audio.playing);
}

TEST_F(AssetLoading, LevelShotDecodedAsJpeg) {
  Picture holder = EarlierPicture();
  ASSERT_TRUE(loader.LoadArchivePicture(pak0, "levelshots\\q3dm17.jpg", holder));
  ASSERT_EQ(holder.width, 64);
  ASSERT_EQ(holder.height, 48);
  for (std::uint32_t v : holder.pixels) {
    EXPECT_NEAR(static_cast<int>((v >> 16) & 255), 100, 3);
    EXPECT_NEAR(static_cast<int>((v >> 8) & 255), 150, 3);
    EXPECT_NEAR(static_cast<int>(v & 255), 60, 3);
  }
  EXPECT_TRUE(audio.calls.empty()) << "pictures leave playback alone";
}

TEST_F(AssetLoading, IconsOfEveryTgaTypeDecodedPixelForPixel) {
  std::vector<Icon> icons = Icons();
  // The layout is left empty because the archive is already written; the loop reads just the name
  // and `keeps_alpha`.
  icons.push_back({"models/players/grey/icon_default.tga", {}, false});
  icons.push_back({"models/players/grey/icon_red.tga", {}, false});
  for (const Icon& icon : icons) {
    SCOPED_TRACE(icon.member);
    std::string name = icon.member;
    std::replace(name.begin(), name.end(), '/', '\\');
    Picture holder;
    ASSERT_TRUE(loader.LoadArchivePicture(pak0, name, holder));
    Picture expected = name.find("grey") != std::string::npos ? GreyIcon() : IconPicture();
    // Forces alpha to 255 where the layout carries none, since IconPicture has alpha 0 in every
    // fourth pixel.
    if (!icon.keeps_alpha)
      for (std::uint32_t& v : expected.pixels) v |= 0xFF000000;
    EXPECT_EQ(holder.width, expected.width);
    EXPECT_EQ(holder.pixels, expected.pixels);
  }
}

TEST_F(AssetLoading, CapitalJpgGoesToTheTgaDecoder) {
  Picture holder;
  ASSERT_TRUE(loader.LoadArchivePicture(pak0, "levelshots\\tgashot.JPG", holder));
  EXPECT_EQ(holder.pixels, IconPicture().pixels);
  // The JPEG level shot asked for as ".JPG" is read as TGA, and fails.
  EXPECT_THROW(loader.LoadArchivePicture(pak0, "levelshots\\q3dm17.JPG", holder), std::runtime_error);
}

// Absent members, absent archives and CRC mismatches return false, while data that extracts but
// cannot be decoded throws. The holder must keep its old picture in both cases.
TEST_F(AssetLoading, FailedLoadsLeaveTheHolderAsItWas) {
  Picture holder = EarlierPicture();
  EXPECT_FALSE(loader.LoadArchivePicture(pak0, "levelshots\\absent.jpg", holder));
  EXPECT_FALSE(loader.LoadArchivePicture(dir / "missing.pk3", "levelshots\\q3dm17.jpg", holder));
  EXPECT_FALSE(loader.LoadArchivePicture(pak0, "levelshots\\damaged.jpg", holder)) << "CRC mismatch";
  try {
    loader.LoadArchivePicture(pak0, "models\\players\\broken\\icon_default.tga", holder);
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_THAT(error.what(), testing::HasSubstr("TGA"));
  }
  EXPECT_EQ(holder.width, 1);
  EXPECT_EQ(holder.pixels, EarlierPicture().pixels);
}

TEST_F(AssetLoading, EscapeHeldDownAbortsTheExtraction) {
  std::vector<std::uint16_t> keys_asked;
  // The second hook stands in for the keyboard: returning true reports the key as held down, which
  // makes the extraction give up and the load return false.
  SetUnzipHooks({nullptr, [&](std::uint16_t key) {
                   keys_asked.push_back(key);
                   return true;
                 }});
  EXPECT_FALSE(loader.PlayArchiveMusic(pak0, "music\\sonic1.wav"));  // stored: the key is polled
  EXPECT_THAT(keys_asked, testing::Each(kEscapeKey));
  // Each() also matches an empty list, so this line is what proves the key was polled at all.
  EXPECT_FALSE(keys_asked.empty());
}

TEST_F(AssetLoading, LoadStartedWhileAnotherExtractsGetsNothing) {
  std::optional<bool> nested;
  Picture nested_holder;
  SetUnzipHooks({[&] {
                   // The hook runs inside the outer extraction and may run more than once;
                   // `nested` limits it to one inner load.
                   if (!nested) nested = loader.LoadArchivePicture(pak0, "levelshots\\q3dm17.jpg", nested_holder);
                 },
                 nullptr});
  Picture holder;
  EXPECT_TRUE(loader.LoadArchivePicture(pak0, "levelshots\\q3dm17.jpg", holder));
  // An unset optional does not equal false, so this also fails if the hook did not run.
  EXPECT_EQ(nested, false);
  EXPECT_TRUE(nested_holder.Empty());
}

// The directory's size sets the member's buffer: a member is loaded only when
// that size is within the cap and its whole output fits it and matched its CRC.
TEST(MemberSizes, LoadedOnlyWhenTheDirectorySizeHoldsTheWholeCheckedOutputWithinTheCap) {
  // Each case alters just the uncompressed size in the central directory; data, CRC and local
  // header stay true. A stored sound and a deflated picture are both tried, so the two extraction
  // methods must agree.
  const std::string wave = test::MakeWave(40);
  const std::string shot = Text(test::EncodeJpeg(LevelShot()));
  struct Case {
    const char* what;
    std::uint32_t (*size)(std::uint32_t true_size);
    bool loads;
  } cases[] = {
      {"true size", [](std::uint32_t n) { return n; }, true},
      {"larger than the output, at the cap", [](std::uint32_t) { return std::uint32_t{kMaxMemberSize}; }, true},
      {"above the cap", [](std::uint32_t) { return std::uint32_t{kMaxMemberSize} + 1; }, false},
      {"2 GiB", [](std::uint32_t) { return 0x7FFFFFFFu; }, false},
      {"negative as 32-bit", [](std::uint32_t) { return 0xFFFFFFF0u; }, false},
      {"one byte short of the output", [](std::uint32_t n) { return n - 1; }, false},
      {"zero", [](std::uint32_t) { return 0u; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::ScratchDir dir;
    test::ZipWriter zip;
    zip.Add({.name = "sound/s.wav", .data = wave, .method = 0,
             .central_size = c.size(static_cast<std::uint32_t>(wave.size()))});
    zip.Add({.name = "levelshots/l.jpg", .data = shot, .method = 8,
             .central_size = c.size(static_cast<std::uint32_t>(shot.size()))});
    zip.WriteTo(dir / "pak0.pk3");
    Settings settings;
    FakeAudio audio;
    AssetLoader loader(settings, audio);
    EXPECT_EQ(c.loads, loader.PlayArchiveSound(dir / "pak0.pk3", "sound\\s.wav"));
    if (c.loads) {
      ASSERT_TRUE(audio.playing);
      EXPECT_EQ(audio.playing->bytes, wave);
    }
    Picture holder;
    EXPECT_EQ(c.loads, loader.LoadArchivePicture(dir / "pak0.pk3", "levelshots\\l.jpg", holder));
    // The holder starts out empty, so a refused load must leave its width at 0.
    EXPECT_EQ(c.loads ? 64 : 0, holder.width);
  }
}

// A dot counts when no backslash or colon comes after it: "a.b\icon" gives nothing, while "c:.jpg"
// gives ".jpg". The dot is part of the result, a trailing dot gives ".", and case is kept, which
// the choice of decoder depends on.
TEST(PictureExtension, TakesTheLastDotUnlessADirectoryOrDriveFollows) {
  const std::pair<const char*, const char*> cases[] = {
      {"levelshots\\q3dm17.jpg", ".jpg"}, {"a.b\\icon", ""},   {"c:name", ""},
      {"dir.x\\icon.JPG", ".JPG"},       {"noext", ""},       {"c:.jpg", ".jpg"},
      {"name.", "."},                    {"a.tar.gz", ".gz"}, {"dir\\.hidden", ".hidden"},
  };
  for (const auto& [name, extension] : cases) EXPECT_EQ(PictureExtension(name), extension) << name;
}

}  // namespace
}  // namespace kv
