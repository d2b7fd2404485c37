// The two ends of a Huffman-coded demo: the first snapshot from the file's
// start, and the chain of messages that leads to the file's end.
#include <string>

#include <gtest/gtest.h>

#include "protocol/DemoEnds.h"
#include "tests/analysis/ProtocolDemoWriter.h"

namespace kv::protocol {
namespace {

using test::ProtocolDemoWriter;

constexpr MessageCoding kCoded = MessageCoding::kHuffman;

// A header of any sequence number and length, with no body.
std::string RawHeader(std::int32_t sequence, std::int32_t length) {
  std::string bytes;
  for (const std::int32_t value : {sequence, length}) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((static_cast<std::uint32_t>(value) >> (8 * i)) & 0xFF));
  }
  return bytes;
}

TEST(FirstSnapshotInHead, PassesGameStatesAndCommandsAndAsksForMoreWhenCut) {
  ProtocolDemoWriter demo;
  demo.GameState({{0, "\\mapname\\q3dm6"}}).Commands({"print \"hi\""}).Commands({"cs 3 \"x\""}, 4200).Snapshot(4300);
  const std::string file = demo.Bytes();
  EXPECT_EQ(FirstSnapshotInHead(file, kCoded).server_time, 4200);

  // Cut before the snapshot's message is whole: more of the file may tell.
  const std::size_t snapshot_message_end = file.size() - 8 - ProtocolDemoWriter().Snapshot(4300).BytesWithoutEnd().size();
  const HeadSnapshot cut = FirstSnapshotInHead(std::string_view(file).substr(0, snapshot_message_end - 3), kCoded);
  EXPECT_EQ(cut.server_time, std::nullopt);
  EXPECT_TRUE(cut.needs_more);

  // The messages end for good before any snapshot.
  ProtocolDemoWriter no_snapshot;
  no_snapshot.GameState({{0, "\\mapname\\q3dm6"}}).Commands({"print \"hi\""});
  const HeadSnapshot ended = FirstSnapshotInHead(no_snapshot.Bytes(), kCoded);
  EXPECT_EQ(ended.server_time, std::nullopt);
  EXPECT_FALSE(ended.needs_more);
  EXPECT_FALSE(FirstSnapshotInHead(no_snapshot.BytesWithoutEnd() + RawHeader(9, 16385), kCoded).needs_more);
}

TEST(LastSnapshotInTail, FollowsTheMessagesToTheEndOfTheFile) {
  ProtocolDemoWriter demo;
  demo.GameState({{0, "\\mapname\\q3dm6"}});
  for (int time = 1000; time <= 3000; time += 50) demo.Commands({"print \"" + std::string(100, 'p') + "\""}, time);
  demo.Commands({"print \"after the last snapshot\""});
  const std::string whole = demo.BytesWithoutEnd();
  const std::string next = RawHeader(1000, 40) + std::string(10, 'x');  // a message the file cuts short

  const struct {
    const char* what;
    std::string file;
  } cases[] = {
      {"end marker", demo.Bytes()},
      {"no end marker", whole},
      {"cut inside the next message", whole + next},
      {"cut inside the next header", whole + next.substr(0, 6)},
  };
  for (const auto& c : cases) {
    for (const std::size_t tail_size : {c.file.size(), std::size_t{1000}, std::size_t{300}}) {
      const std::string_view tail = std::string_view(c.file).substr(c.file.size() - tail_size);
      EXPECT_EQ(LastSnapshotInTail(tail, kCoded), 3000) << c.what << ", tail of " << tail_size;
    }
  }
  // A chain of fewer whole messages than asked for is not taken.
  const std::string last_two = whole.substr(whole.size() - 300);
  EXPECT_EQ(LastSnapshotInTail(last_two, kCoded, 2), 3000);
  EXPECT_EQ(LastSnapshotInTail(last_two, kCoded, 1000), std::nullopt);
  // A game state after the last snapshot: the last game state has none.
  demo.GameState({{0, "\\mapname\\q3dm7"}});
  EXPECT_EQ(LastSnapshotInTail(demo.Bytes(), kCoded), std::nullopt);
}

TEST(FindMessageChain, TailsThatOnlyLookLikeMessages) {
  const std::string message_a = RawHeader(7, 4) + "aaaa";
  const std::string message_b = RawHeader(8, 2) + "bb";
  const struct {
    const char* what;
    std::string tail;
    std::optional<std::size_t> start;
  } cases[] = {
      {"a chain from the first byte", message_a + message_b, 0},
      {"the rest of an earlier message first", "zzz" + message_a + message_b, 3},
      // A header whose length lands inside the next message, where nothing valid follows.
      {"a false header pointing into a message", RawHeader(1, 3) + "q" + message_a + message_b, 9},
      {"lengths pointing past the end", RawHeader(1, 500) + "rest", std::nullopt},
      {"only an end marker", RawHeader(-1, -1), std::nullopt},
      {"a length over the maximum", RawHeader(1, 16385) + std::string(16385, 'x'), std::nullopt},
      // Sequence numbers must rise: from the second 7 on, they do.
      {"sequences that loop", message_a + message_b + message_a + message_b, 22},
      {"the same sequence twice", message_a + message_a, 12},
      {"a cut chain", message_a + message_b.substr(0, 9), 0},
      {"an end marker that does not close the file", message_a + RawHeader(-1, -1) + "x", std::nullopt},
      {"noise", std::string(5000, 'x'), std::nullopt},
      {"empty", "", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(FindMessageChain(c.tail), c.start) << c.what;

  // Thousands of headers that each look right and lead to one bad length at
  // the end: the chain is refused from every one of them.
  std::string ladder;
  for (int i = 0; i < 4000; ++i) ladder += RawHeader(i, 0);
  EXPECT_NE(FindMessageChain(ladder + RawHeader(5000, -5)), 0u);
  EXPECT_EQ(FindMessageChain(ladder), 0u);
}

}  // namespace
}  // namespace kv::protocol
