#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "archive/Unzip.h"
#include "tests/archive/ArchiveTestSupport.h"
#include "tests/archive/UnzipTestSupport.h"
#include "tests/archive/ZipWriter.h"

namespace kv {
namespace {

using test::Extract;
using test::Extracted;
using test::ScratchDir;
using test::ZipLayout;
using test::ZipWriter;

std::size_t OpenFileCount() {
  return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                                                std::filesystem::directory_iterator()));
}

// One archive with members of every size class these tests need.
class UnzipEventsTest : public test::UnzipHooksTest {
 protected:
  void SetUp() override {
    test::UnzipHooksTest::SetUp();
    ZipWriter writer;
    writer.Add({.name = "big", .data = noise_, .method = 8});
    writer.Add({.name = "small", .data = small_, .method = 8});
    writer.Add({.name = "stored100", .data = small_.substr(0, 100), .method = 0});
    writer.Add({.name = "stored", .data = noise_, .method = 0});
    const ZipLayout layout = writer.WriteTo(archive_);
    for (std::uint32_t offset : layout.local_header_offsets) offsets_.push_back(static_cast<std::int32_t>(offset));
    test::ExpectUnzipTestPasses(archive_);
  }

  Extracted Member(int index, std::int32_t capacity, std::uint16_t abort_key = kEscapeKey,
                   ProgressReceiver* progress = nullptr) {
    return Extract(archive_, offsets_[static_cast<std::size_t>(index)], capacity, abort_key, progress);
  }

  ScratchDir dir_;
  const std::string archive_ = dir_ / "a.zip";
  const std::string noise_ = test::NoiseOf(400000);  // several hundred kilobytes compressed
  const std::string small_ = test::TextOf(4000);     // well under 2048 bytes compressed
  std::vector<std::int32_t> offsets_;
};

TEST_F(UnzipEventsTest, HeldAbortKeyStopsAtTheNextChangeOfPercentage) {
  std::vector<std::uint16_t> keys_asked;
  int events = 0;
  SetUnzipHooks({.process_events = [&] { ++events; },
                 .key_down = [&](std::uint16_t key) {
                   keys_asked.push_back(key);
                   return true;
                 }});
  const Extracted big = Member(0, 400000);
  EXPECT_EQ(kUnzipAborted, big.result);
  EXPECT_LT(big.written, 400000);
  ASSERT_EQ(1u, keys_asked.size());  // only at the first change of percentage
  EXPECT_EQ(kEscapeKey, keys_asked[0]);
  EXPECT_LE(events, 4);  // once before decoding, then once per block: stopped after the third block

  const Extracted stored = Member(3, 400000);
  EXPECT_EQ(kUnzipAborted, stored.result);
  EXPECT_EQ(32768, stored.written);  // the first piece went out before the key was seen

  // A deflated member in one input block never sees a change of percentage;
  // a stored one reaches 100 % after its only piece.
  const Extracted small = Member(1, 4000);
  EXPECT_EQ(0, small.result);
  KV_EXPECT_SAME_BYTES(small_, small.bytes);
  EXPECT_EQ(kUnzipAborted, Member(2, 100).result);

  keys_asked.clear();
  EXPECT_EQ(0, Member(0, 400000, 0).result);  // no abort key: the key is never asked about
  EXPECT_TRUE(keys_asked.empty());
}

TEST_F(UnzipEventsTest, UnheldKeyAndUnsetHooksLetExtractionsComplete) {
  SetUnzipHooks({.process_events = {}, .key_down = [](std::uint16_t) { return false; }});
  const Extracted big = Member(0, 400000);
  EXPECT_EQ(0, big.result);
  KV_EXPECT_SAME_BYTES(noise_, big.bytes);
  SetUnzipHooks({});
  EXPECT_EQ(0, Member(3, 400000).result);
  EXPECT_EQ(0, Member(2, 100).result);
}

TEST_F(UnzipEventsTest, NestedCallFromAnEventHandlerIsRefusedAndTheOuterOneCompletes) {
  std::vector<int> nested_results;
  SetUnzipHooks({.process_events =
                     [&] {
                       std::uint8_t byte = 0;
                       std::int32_t capacity = 1;
                       nested_results.push_back(UnzipToMemory(archive_, &byte, capacity, 0, nullptr, offsets_[1]));
                       EXPECT_EQ(0, capacity);
                     },
                 .key_down = {}});
  const Extracted big = Member(0, 400000);
  EXPECT_EQ(0, big.result);
  KV_EXPECT_SAME_BYTES(noise_, big.bytes);
  ASSERT_GT(nested_results.size(), 100u);  // before decoding and before each 2048-byte block
  for (int result : nested_results) EXPECT_EQ(kUnzipBusy, result);

  SetUnzipHooks({});
  EXPECT_EQ(0, Member(1, 4000).result);  // idle again
}

class RecordingReceiver : public ProgressReceiver {
 public:
  explicit RecordingReceiver(std::uint16_t abort_at = 0xFFFF) : abort_at_(abort_at) {}
  std::uint16_t Progress(std::uint16_t percent) override {
    reports.push_back(percent);
    return percent == abort_at_ ? kAbortAnswer : 0;
  }
  std::vector<std::uint16_t> reports;

 private:
  std::uint16_t abort_at_;
};

TEST_F(UnzipEventsTest, ProgressReceiverIsToldEveryChangeAndMayAbort) {
  int keys_asked = 0;
  SetUnzipHooks({.process_events = {}, .key_down = [&](std::uint16_t) { return ++keys_asked, true; }});

  RecordingReceiver watcher;
  EXPECT_EQ(0, Member(0, 400000, kEscapeKey, &watcher).result);
  EXPECT_EQ(0, keys_asked);  // a receiver takes the place of the key
  ASSERT_GT(watcher.reports.size(), 50u);
  EXPECT_EQ(0, watcher.reports.front());
  EXPECT_EQ(100, watcher.reports.back());
  for (std::size_t i = 1; i + 1 < watcher.reports.size(); ++i) {
    EXPECT_LT(watcher.reports[i - 1], watcher.reports[i]) << i;
  }

  RecordingReceiver ignored_first(0);  // the first report cannot abort
  EXPECT_EQ(0, Member(1, 4000, 0, &ignored_first).result);

  RecordingReceiver midway(40);
  const Extracted stopped = Member(0, 400000, 0, &midway);
  EXPECT_EQ(kUnzipAborted, stopped.result);
  EXPECT_LT(stopped.written, 400000);

  RecordingReceiver at_the_end(100);
  const Extracted refused = Member(1, 4000, 0, &at_the_end);
  EXPECT_EQ(kUnzipAborted, refused.result);
  KV_EXPECT_SAME_BYTES(small_, refused.bytes);  // the member was delivered before the answer
}

TEST_F(UnzipEventsTest, EveryWayOutReleasesTheArchiveAndTheBusyMark) {
  // A damaged header: the compressed data claims to run past the end of the file.
  std::string bytes = test::ReadBytes(archive_);
  for (int i = 0; i < 4; ++i) bytes[static_cast<std::size_t>(offsets_[1] + 18 + i)] = i == 3 ? '\x7F' : '\xFF';
  bytes.resize(static_cast<std::size_t>(offsets_[1] + 30 + 5 + 100));
  test::WriteBytes(dir_ / "cut.zip", bytes);

  const std::size_t files_before = OpenFileCount();
  EXPECT_EQ(kUnzipInputError, Extract(dir_ / "cut.zip", offsets_[1], 4000).result);
  EXPECT_EQ(files_before, OpenFileCount());

  SetUnzipHooks({.process_events = {}, .key_down = [](std::uint16_t) { return true; }});
  EXPECT_EQ(kUnzipAborted, Member(0, 400000).result);
  EXPECT_EQ(kUnzipBadData, Extract(archive_, offsets_[0] + 1, 10).result);
  EXPECT_EQ(files_before, OpenFileCount());
  SetUnzipHooks({});
  EXPECT_EQ(0, Member(1, 4000).result);  // not left busy
  EXPECT_EQ(files_before, OpenFileCount());
}

}  // namespace
}  // namespace kv
