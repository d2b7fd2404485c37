// The recorded length of the later formats' demos, as the demo list reads it
// from the file's two ends and as the full scan reads it from every message:
// the two must agree, whatever shape the file's start and end have.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "analysis/DemoScan.h"
#include "analysis/ProtocolScan.h"
#include "core/DemoListing.h"
#include "core/ProtocolListing.h"
#include "tests/analysis/ProtocolDemoWriter.h"
#include "tests/core/ScratchFolder.h"

namespace kv {
namespace {

using test::ProtocolDemoWriter;

// A demo from 1000 to `last` ms in steps of `step`, each message with
// `padding` bytes of server commands before its snapshot.
ProtocolDemoWriter Match(std::int32_t last, std::int32_t step = 500, std::size_t padding = 0) {
  ProtocolDemoWriter demo;
  demo.GameState({{0, "\\mapname\\q3dm6"}, {3, "Lost World"}});
  const std::vector<std::string> commands(padding / 500, "print \"" + std::string(490, 'p') + "\"");
  for (std::int32_t time = 1000; time <= last; time += step) demo.Commands(commands, time);
  return demo;
}

TEST(RecordedLength, TheListAndThePropertiesAgreeOnEveryShape) {
  const std::string whole = Match(62400).BytesWithoutEnd();
  ProtocolDemoWriter trailing = Match(62400);
  trailing.Commands({"print \"bye\""}).Commands({"print \"bye again\""});
  // The game state, then messages of commands alone that go on past the
  // list's first read, before the first snapshot.
  ProtocolDemoWriter late_first;
  late_first.GameState({{0, "\\mapname\\q3dm6"}});
  while (late_first.BytesWithoutEnd().size() < 20000) {
    late_first.Commands(std::vector<std::string>(10, "print \"" + std::string(490, 'w') + "\""));
  }
  late_first.Snapshot(7000).Snapshot(9400);
  // A last message longer than the few kilobytes read first from the end.
  ProtocolDemoWriter long_last = Match(62400);
  long_last.Commands(std::vector<std::string>(16, "print \"" + std::string(900, 'q') + "\""), 63400);
  ASSERT_GT(long_last.BytesWithoutEnd().size() - Match(62400).BytesWithoutEnd().size(), 4096u);

  const struct {
    const char* what;
    std::string file;
    const char* length;
  } cases[] = {
      {"end marker", Match(62400).Bytes(), "00:01:01"},
      {"no end marker", whole, "00:01:01"},
      {"cut inside the last message", whole.substr(0, whole.size() - 3), "00:01:01"},
      {"cut inside the last header", whole + std::string("\x50\x00\x00", 3), "00:01:01"},
      {"commands after the last snapshot", trailing.Bytes(), "00:01:01"},
      {"head and tail far apart", Match(200000, 500, 1000).Bytes(), "00:03:19"},
      {"the first snapshot past the first read", late_first.Bytes(), "00:00:02"},
      {"halves rounded up", Match(2500, 1500).Bytes(), "00:00:02"},
      {"a last message longer than the first read from the end", long_last.Bytes(), "00:01:02"},
  };
  test::ScratchFolder dir;
  for (const auto& c : cases) {
    const std::string path = dir.Write("a.dm_68", c.file);
    const std::vector<DemoEntry> list = ListDemoDirectory(dir.path());
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].length_text, c.length) << c.what;
    EXPECT_FALSE(list[0].length_estimated) << c.what;
    EXPECT_EQ(list[0].map_name, "q3dm6") << c.what;
    EXPECT_EQ(RecordedLengthText(ScanDemo(path)), c.length) << c.what;
  }
}

// Where the ends do not tell the recorded length, the list shows the size's
// estimate, marked; so does the properties dialog when the scan finds no
// snapshot at all.
TEST(RecordedLength, TheListEstimatesWhatTheEndsDoNotTell) {
  // The first map's clock stood at 100 s when the recording began; the new
  // map's clock starts afresh.
  ProtocolDemoWriter map_change;
  map_change.GameState({{0, "\\mapname\\q3dm6"}});
  for (std::int32_t time = 100000; time <= 700000; time += 10000) map_change.Snapshot(time);
  map_change.GameState({{0, "\\mapname\\q3dm7"}}).Snapshot(400).Snapshot(30400);
  ProtocolDemoWriter no_snapshot;
  no_snapshot.GameState({{0, "\\mapname\\q3dm6"}}).Commands({"print \"hi\""});

  const struct {
    const char* what;
    std::string file;
    const char* scanned;
  } cases[] = {
      {"a map change whose clock ends below the first", map_change.Bytes(), "00:10:30"},
      {"no snapshot", no_snapshot.Bytes(), "N/A"},
      {"not a demo", std::string(70000, 'x'), "N/A"},
  };
  test::ScratchFolder dir;
  for (const auto& c : cases) {
    const std::string path = dir.Write("a.dm_66", c.file);
    const std::vector<DemoEntry> list = ListDemoDirectory(dir.path());
    ASSERT_EQ(list.size(), 1u);
    EXPECT_TRUE(list[0].length_estimated) << c.what;
    EXPECT_EQ(list[0].length_text, FormatClock(EstimateProtocolSeconds(c.file.size(), 66))) << c.what;
    EXPECT_EQ(ShownLength(list[0]), "~" + list[0].length_text) << c.what;
    EXPECT_EQ(RecordedLengthText(ScanDemo(path)), c.scanned) << c.what;
  }
  EXPECT_EQ(ShownLength({"a.dm_68", "q3dm6", "00:01:01", false}), "00:01:01");
}

}  // namespace
}  // namespace kv
