#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "analysis/DemoScan.h"
#include "analysis/FileStampText.h"
#include "analysis/InfoText.h"
#include "analysis/Roster.h"
#include "tools/DemoBuilder.h"
#include "tests/analysis/LocalTime.h"

namespace kv {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using test::DemoBuilder;
using test::LocalTime;

const std::string kDataDir = KV_TEST_DATA_DIR;

class ScanDemoFile : public ::testing::Test {
 protected:
  void SetUp() override {
    std::setlocale(LC_ALL, "C");
    dir_ = fs::temp_directory_path() /
           ("kv-scan-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string WriteFile(const std::string& name, std::size_t size, std::time_t mtime) {
    const fs::path path = dir_ / name;
    std::ofstream(path, std::ios::binary) << std::string(size, '\x7f');
    const struct timespec times[2] = {{mtime, 0}, {mtime, 0}};
    ::utimensat(AT_FDCWD, path.c_str(), times, 0);
    return path.string();
  }

  // Scans `bytes` as a file; the file texts are dropped so the rest can be
  // compared with what the same bytes give in one buffer.
  DemoInfo ScanAsFile(const std::string& bytes) {
    const fs::path path = dir_ / "demo.dm3";
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    DemoInfo info = ScanDemo(path.string());
    info.size_text.clear();
    info.recorded_text.clear();
    return info;
  }

  fs::path dir_;
};

constexpr std::size_t kMiB = std::size_t{1} << 20;

TEST_F(ScanDemoFile, FullMatchDemo) {
  const DemoInfo info = ScanDemo(kDataDir + "/full_match.dm3");
  ASSERT_TRUE(info.readable);
  EXPECT_EQ(info.size_text, "0 KB");
  EXPECT_EQ(ServerInfoValue(info, "sv_hostname"), "Kinoreel Arena");
  EXPECT_EQ(ServerInfoValue(info, "sv_serverid"), "4711");
  EXPECT_EQ(ServerInfoValue(info, "sv_pure"), "1");  // the server info comes first
  EXPECT_EQ(ServerInfoValue(info, "g_needpass"), "-1");
  EXPECT_EQ(info.music, "music/sonic1.wav music/sonic2.wav");
  EXPECT_EQ(info.real_map_name, "The Longest Yard");
  EXPECT_EQ(info.player_strings.size(), 4u);
  ASSERT_EQ(info.score_lines.size(), 1u);
  EXPECT_EQ(info.score_lines.back(),
            "3 0 0 1 12 50 100 0 0 0 8 60 120 0 0 2 -5 40 90 0 0");

  std::vector<std::string> rows;
  for (const RosterRow& row : BuildRoster(info).rows) rows.push_back(row.text);
  EXPECT_THAT(rows, ElementsAre("Visor ^1(12)", "^1Sarge ^1(8)", "Player ^1(-5)",
                                "^4Ob^7server"));

  // The contents alone: the same facts without the file texts.
  DemoInfo contents = ScanDemoContents(kDataDir + "/full_match.dm3");
  EXPECT_TRUE(contents.size_text.empty() && contents.recorded_text.empty());
  contents.size_text = info.size_text;
  contents.recorded_text = info.recorded_text;
  EXPECT_EQ(contents, info);
}

TEST_F(ScanDemoFile, StoppedDemoUsesItsLastScoreString) {
  const DemoInfo info = ScanDemo(kDataDir + "/stopped_early.dm3");
  ASSERT_TRUE(info.readable);
  EXPECT_THAT(info.score_lines, ElementsAre("2 3 5 0 7 0 0 0 0 1 9 0 0 0 0"));
  const Roster roster = BuildRoster(info);
  EXPECT_EQ(roster.players[0].score, 7);
  EXPECT_EQ(roster.players[1].score, 9);
}

TEST_F(ScanDemoFile, EmptyFile) {
  const DemoInfo info = ScanDemo(WriteFile("empty.dm3", 0, LocalTime(2026, 3, 5, 14, 7, 9)));
  EXPECT_TRUE(info.readable);
  EXPECT_EQ(info.size_text, "0 KB");
  EXPECT_EQ(info.recorded_text, "03/05/26 14:07:08");
  EXPECT_EQ(info.server_info, "\\");
  EXPECT_EQ(ServerInfoValue(info, "sv_hostname"), "-1");
  EXPECT_THAT(info.player_strings, IsEmpty());
  EXPECT_THAT(info.score_lines, IsEmpty());
}

TEST_F(ScanDemoFile, SizeAndMidnightTimeComeFromTheFile) {
  const DemoInfo info =
      ScanDemo(WriteFile("big.dm3", 1572864, LocalTime(2025, 12, 31, 0, 0, 0)));
  EXPECT_EQ(info.size_text, "1.50 MB");
  EXPECT_EQ(info.recorded_text, "12/31/25");
}

// The user's locale decides the decimal separator of the size and the forms of
// the date and time: German writes "1,50 MB" and "29.02.2024 14:07:08".
TEST_F(ScanDemoFile, SizeAndTimeTextsFollowTheLocale) {
  ::setenv("LOCPATH", KV_TEST_LOCALES_DIR, 1);  // glibc reads it at every setlocale
  bool german = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
  ::unsetenv("LOCPATH");
  if (!german) german = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
  if (!german) GTEST_SKIP() << "no de_DE.UTF-8 locale";
  const DemoInfo info =
      ScanDemo(WriteFile("big.dm3", 1572864, LocalTime(2024, 2, 29, 14, 7, 9)));
  std::setlocale(LC_ALL, "C");
  EXPECT_EQ(info.size_text, "1,50 MB");
  EXPECT_EQ(info.recorded_text, "29.02.2024 14:07:08");
}

// The file is read in pieces of a mebibyte: every marker, value and kept
// string of the run, wherever a piece ends inside it, gives what the bytes
// give in one buffer.
TEST_F(ScanDemoFile, StringsAcrossTheEndOfAPieceAreWalkedWhole) {
  const std::string run = DemoBuilder()
                              .SystemInfo("\\sv_serverid\\7")
                              .Music("music/a.wav")
                              .Message("The Longest Yard")
                              .String("\\sv_hostname\\Arena\\gamename\\baseq3")
                              .Player("Sarge\\t\\1")
                              .Scores("1 0 0 0 3")
                              .Intermission()
                              .Filler()
                              .Scores("1 0 0 0 9")
                              .Bytes();
  // One file: its first mebibyte is written once, then for each place of the
  // run only its own bytes, from the back of the file to the front.
  std::string bytes(kMiB, '\x80');
  const std::string path = (dir_ / "demo.dm3").string();
  std::ofstream(path, std::ios::binary) << bytes;
  for (std::size_t shift = 1; shift <= run.size(); ++shift) {
    bytes.resize(kMiB - shift - 1);
    bytes += '\0' + run;
    const int fd = ::open(path.c_str(), O_WRONLY);
    ASSERT_EQ(::pwrite(fd, bytes.data() + kMiB - shift - 1, run.size() + 1, off_t(kMiB - shift - 1)),
              ssize_t(run.size() + 1));
    ::ftruncate(fd, off_t(bytes.size()));
    ::close(fd);
    const DemoInfo whole = ScanDemoBytes(bytes);
    ASSERT_THAT(whole.score_lines, ElementsAre("1 0 0 0 9"));
    DemoInfo info = ScanDemo(path);
    info.size_text.clear();
    info.recorded_text.clear();
    EXPECT_EQ(info, whole) << "a piece ends " << shift << " bytes before the run does";
  }
}

// Strings longer than a piece: kept ones are kept whole, passed-over ones
// change nothing, and a last string that no NUL ends still counts.
TEST_F(ScanDemoFile, StringsLongerThanAPieceGiveWhatOneBufferGives) {
  const std::string long_text(3 * kMiB / 2, 'a');
  const std::string passed(3 * kMiB, '\x80');
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"kept player record", DemoBuilder().String(passed).Player(long_text).Scores("1 0 0 0 3").Bytes()},
      {"server info", DemoBuilder().Filler().String("\\x\\" + long_text + "\\gamename\\q").Bytes()},
      {"marker values", DemoBuilder().Music(long_text).SystemInfo("\\" + long_text).Player("V").Bytes()},
      {"after the intermission", DemoBuilder()
                                     .Intermission()
                                     .String(passed)
                                     .String("s" + long_text)
                                     .Scores(long_text)
                                     .Scores("1 0 0 0 9")
                                     .Bytes()},
      {"unterminated last string", DemoBuilder().String(passed).Raw("scores " + long_text).Bytes()},
  };
  for (const auto& c : cases) {
    const DemoInfo whole = ScanDemoBytes(c.bytes);
    EXPECT_EQ(ScanAsFile(c.bytes), whole) << c.name;
  }
}

TEST_F(ScanDemoFile, RefusesAFileLargerThanAnyDemo) {
  const std::string path = WriteFile("huge.dm3", 1, LocalTime(2026, 3, 5, 14, 7, 9));
  fs::resize_file(path, kMaxDemoBytes + 1);  // sparse: takes no room on the disk
  EXPECT_EQ(ScanDemo(path), DemoInfo{});
}

TEST_F(ScanDemoFile, UnreadablePathGivesAnEmptyUnreadableInfo) {
  EXPECT_EQ(ScanDemo((dir_ / "missing.dm3").string()), DemoInfo{});
  EXPECT_EQ(ScanDemo(dir_.string()), DemoInfo{});  // a folder is no demo
  EXPECT_FALSE(ScanDemo(dir_.string()).readable);
}

}  // namespace
}  // namespace kv
