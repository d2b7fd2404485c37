// The message reader of the later protocols' demos: the game's code, the bit
// stream's limits in coded and plain messages, the framing and the walk
// through one message.
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "protocol/DemoMessages.h"
#include "protocol/DemoProtocol.h"
#include "protocol/FirstMessage.h"
#include "protocol/HuffmanCode.h"
#include "protocol/MessageBits.h"
#include "protocol/ServerMessage.h"
#include "protocol/SnapshotOpenings.h"
#include "tests/analysis/ProtocolDemoWriter.h"

namespace kv::protocol {
namespace {

using test::MessageWriter;
using ::testing::ElementsAre;

TEST(HuffmanCode, EverySymbolHasAPrefixFreeCodeAndDecodesBack) {
  const HuffmanCode& code = HuffmanCode::Messages();
  MessageWriter writer;
  for (int symbol = 0; symbol <= kNotYetTransmitted; ++symbol) {
    ASSERT_GT(code.CodeOf(symbol).second, 0) << symbol;
    writer.Symbol(symbol);
  }
  // Frequent symbols get short codes: 0 is the most frequent of the table.
  EXPECT_LE(code.CodeOf(0).second, 3);
  EXPECT_GT(code.CodeOf(kNotYetTransmitted).second, code.CodeOf(0).second);

  writer.Byte(0);  // keeps the last read off the final bit
  const std::string bytes = writer.Bytes();
  MessageBits bits(bytes);
  for (int symbol = 0; symbol < 256; ++symbol) ASSERT_EQ(bits.ReadByte(), symbol);
  // The empty leaf reads as 256, which a byte read cuts to 0.
  EXPECT_EQ(bits.ReadBits(8), 256u);
  EXPECT_FALSE(bits.PastEnd());
}

TEST(MessageBits, ValuesOfEveryWidthReadBack) {
  MessageWriter writer;
  writer.Long(-123456789).Short(-2).Short(40000).Bits(5, 3).Bits(0x3FF, 10).Byte(200).Long(0x7FFFFFFF).Byte(1);
  const std::string bytes = writer.Bytes();
  MessageBits bits(bytes);
  EXPECT_EQ(bits.ReadLong(), -123456789);
  EXPECT_EQ(bits.ReadShort(), -2);
  EXPECT_EQ(bits.ReadShort(), static_cast<std::int16_t>(40000));
  EXPECT_EQ(bits.ReadBits(3), 5u);
  EXPECT_EQ(bits.ReadBits(10), 0x3FFu);
  EXPECT_EQ(bits.ReadByte(), 200);
  EXPECT_EQ(bits.ReadLong(), 0x7FFFFFFF);
  EXPECT_EQ(bits.ReadByte(), 1);

  // Every pair of bytes, as the shorts and longs that decode two codes per lookup see them.
  MessageWriter pairs;
  for (int value = 0; value < 0x10000; ++value) pairs.Short(value).Bits(value & 7, 3).Long(value << 12 | value >> 4);
  const std::string pair_bytes = pairs.Bytes();
  MessageBits all(pair_bytes);
  for (int value = 0; value < 0x10000; ++value) {
    ASSERT_EQ(all.ReadShort(), static_cast<std::int16_t>(value)) << value;
    ASSERT_EQ(all.ReadBits(3), static_cast<std::uint32_t>(value & 7)) << value;
    ASSERT_EQ(all.ReadLong(), value << 12 | value >> 4) << value;
  }
}

TEST(MessageBits, PastTheEndEveryReadGivesMinusOne) {
  // One coded byte in a message of one byte: the read ends inside the byte.
  MessageWriter writer;
  writer.Byte(0);
  const std::string one = writer.Bytes();
  ASSERT_EQ(one.size(), 1u);
  MessageBits bits(one);
  EXPECT_EQ(bits.ReadByte(), 0);
  EXPECT_EQ(bits.ReadByte(), -1);  // the rest of the byte holds no whole code
  EXPECT_TRUE(bits.PastEnd());
  EXPECT_EQ(bits.ReadLong(), -1);
  EXPECT_EQ(bits.ReadShort(), -1);

  // A read that ends exactly on the last bit counts as past the end.
  const std::string zero(1, '\0');
  MessageBits exact(zero);
  EXPECT_EQ(exact.ReadBits(7), 0u);
  EXPECT_FALSE(exact.PastEnd());
  EXPECT_EQ(exact.ReadBits(1), 0u);
  EXPECT_TRUE(exact.PastEnd());

  MessageBits empty(std::string_view{});
  EXPECT_EQ(empty.ReadByte(), -1);
}

TEST(MessageBits, StringsKeepTheGameLimitsAndTranslations) {
  MessageWriter writer;
  writer.String("50% \x80off").String(std::string(30, 'x')).String("next").Byte(1);
  const std::string bytes = writer.Bytes();
  MessageBits bits(bytes);
  std::string text;
  bits.ReadString(text, kStringCapacity);
  EXPECT_EQ(text, "50. .off");
  // A full text ends the string: the character read at the cut is dropped and
  // the rest of the text reads as the next string, as in the game.
  bits.ReadString(text, 11);
  EXPECT_EQ(text, std::string(10, 'x'));
  bits.ReadString(text, kStringCapacity);
  EXPECT_EQ(text, std::string(19, 'x'));
  bits.ReadString(text, kStringCapacity);
  EXPECT_EQ(text, "next");
}

TEST(MessageBits, PlainMessagesCarryEveryBitAsItStands) {
  // A protocol-48 message opens with its reliable acknowledge and a command
  // byte as plain little-endian bytes.
  MessageBits opening(std::string_view("\x0d\x00\x00\x00\x02\x7b\x00\x00\x00", 9), MessageCoding::kPlainBytes);
  EXPECT_EQ(opening.ReadLong(), 13);
  EXPECT_EQ(opening.ReadByte(), 2);
  EXPECT_EQ(opening.ReadLong(), 123);

  MessageWriter writer(MessageCoding::kPlainBytes);
  writer.Long(-123456789).Short(-2).Bits(5, 3).Bits(0x3FF, 10).Byte(200).Bits(0, 3).Long(0x7FFFFFFF);
  const std::string bytes = writer.Bytes();
  ASSERT_EQ(bytes.size(), 13u);
  MessageBits bits(bytes, MessageCoding::kPlainBytes);
  EXPECT_EQ(bits.ReadLong(), -123456789);
  EXPECT_EQ(bits.ReadShort(), -2);
  EXPECT_EQ(bits.ReadBits(3), 5u);
  EXPECT_EQ(bits.ReadBits(10), 0x3FFu);
  EXPECT_EQ(bits.ReadByte(), 200);
  EXPECT_EQ(bits.ReadBits(3), 0u);
  // A plain message ends on a whole byte: a read may end on its last bit.
  EXPECT_EQ(bits.ReadLong(), 0x7FFFFFFF);
  EXPECT_FALSE(bits.PastEnd());
  EXPECT_EQ(bits.ReadByte(), -1);
  EXPECT_TRUE(bits.PastEnd());
  EXPECT_EQ(bits.ReadBits(1), 0u);

  MessageBits text(std::string_view("50% \x80off\0", 10), MessageCoding::kPlainBytes);
  std::string read;
  text.ReadString(read, kStringCapacity);
  EXPECT_EQ(read, "50. .off");
  MessageBits cut(std::string_view("\x01\x02\x03", 3), MessageCoding::kPlainBytes);
  EXPECT_EQ(cut.ReadLong(), -1);
}

TEST(MessageBits, QuakeLivesUtf8StringsKeepTheirHighBytes) {
  MessageWriter writer;
  writer.String("50% J\xC3\xBCrgen").Byte(1);
  const std::string bytes = writer.Bytes();
  std::string text;
  MessageBits(bytes).ReadString(text, kStringCapacity, HighBytes::kKept);
  EXPECT_EQ(text, "50. J\xC3\xBCrgen");
}

// Records what a walk sees.
class Recorder : public MessageVisitor {
 public:
  bool ServerCommand(std::string_view text) override { return Add("cmd " + std::string(text)); }
  bool GameStateStart() override { return Add("gamestate"); }
  bool ConfigString(int index, std::string_view text) override {
    return Add("cs " + std::to_string(index) + " " + std::string(text));
  }
  bool Snapshot(std::int32_t time) override { return Add("snapshot " + std::to_string(time)); }

  std::vector<std::string> seen;
  std::size_t stop_after = 1000;

 private:
  bool Add(std::string item) {
    seen.push_back(std::move(item));
    return seen.size() < stop_after;
  }
};

WalkEnd Walk(const std::string& message, Recorder& recorder, MessageCoding coding = MessageCoding::kHuffman) {
  std::string text;
  return WalkServerMessage(message, recorder, text, coding);
}

TEST(WalkServerMessage, GameStateCommandsAndSnapshotInOrder) {
  MessageWriter game_state;
  game_state.Long(0).Byte(test::kSvcServerCommand).Long(1).String("print \"hi\"");
  game_state.Byte(test::kSvcGameState).Long(1);
  game_state.Byte(test::kSvcConfigString).Short(0).String("\\mapname\\q3dm17");
  game_state.Byte(test::kSvcConfigString).Short(544).String("n\\A");
  game_state.Byte(test::kSvcBaseline).Bits(5, 10).Byte(test::kSvcConfigString);
  Recorder recorder;
  EXPECT_EQ(Walk(game_state.Bytes(), recorder), WalkEnd::kFinished);
  // The walk stops at the baseline: the byte after it is never taken for a command.
  EXPECT_THAT(recorder.seen, ElementsAre("cmd print \"hi\"", "gamestate", "cs 0 \\mapname\\q3dm17", "cs 544 n\\A"));

  MessageWriter snapshot;
  snapshot.Long(0).Byte(1).Byte(test::kSvcServerCommand).Long(2).String("cs 22 \"1\"");
  snapshot.Byte(test::kSvcSnapshot).Long(41000).Byte(99);
  Recorder second;
  EXPECT_EQ(Walk(snapshot.Bytes(), second), WalkEnd::kFinished);
  EXPECT_THAT(second.seen, ElementsAre("cmd cs 22 \"1\"", "snapshot 41000"));
}

TEST(WalkServerMessage, PlainMessagesOfProtocol48) {
  constexpr MessageCoding kPlain = MessageCoding::kPlainBytes;
  MessageWriter game_state(kPlain);
  game_state.Long(13).Byte(test::kSvcGameState).Long(123);
  game_state.Byte(test::kSvcConfigString).Short(0).String("\\mapname\\ztn3tourney1\\protocol\\48");
  game_state.Byte(test::kSvcConfigString).Short(544).String("n\\cK-fatal1ty");
  game_state.Byte(test::kSvcEnd).Long(0).Long(0);
  game_state.Byte(test::kSvcServerCommand).Long(124).String("print \"hi\"").Byte(test::kSvcEnd);
  Recorder recorder;
  EXPECT_EQ(Walk(game_state.Bytes(), recorder, kPlain), WalkEnd::kFinished);
  EXPECT_THAT(recorder.seen, ElementsAre("gamestate", "cs 0 \\mapname\\ztn3tourney1\\protocol\\48",
                                         "cs 544 n\\cK-fatal1ty", "cmd print \"hi\""));

  MessageWriter snapshot(kPlain);
  snapshot.Long(13).Byte(test::kSvcSnapshot).Long(37291550).Byte(0).Byte(0);
  Recorder second;
  EXPECT_EQ(Walk(snapshot.Bytes(), second, kPlain), WalkEnd::kFinished);
  EXPECT_THAT(second.seen, ElementsAre("snapshot 37291550"));
  // Read as coded, the same bytes give no game state.
  Recorder coded;
  Walk(game_state.Bytes(), coded);
  EXPECT_TRUE(coded.seen.empty() || coded.seen.front() != "gamestate");
}

TEST(WalkServerMessage, RefusesWhatTheGameRefuses) {
  const struct {
    const char* what;
    MessageWriter message;
  } cases[] = {
      {"unknown command", MessageWriter().Long(0).Byte(42)},
      {"configstring index 1024", MessageWriter().Long(0).Byte(test::kSvcGameState).Long(0)
                                      .Byte(test::kSvcConfigString).Short(1024).String("x")},
      {"negative configstring index", MessageWriter().Long(0).Byte(test::kSvcGameState).Long(0)
                                          .Byte(test::kSvcConfigString).Short(-1).String("x")},
      {"command cut by the end", MessageWriter().Long(0).Byte(test::kSvcServerCommand).Long(1).Byte('a')},
      {"no end of message", MessageWriter().Long(0).Byte(1).Byte(1)},
  };
  for (const auto& c : cases) {
    Recorder recorder;
    EXPECT_EQ(Walk(c.message.Bytes(), recorder), WalkEnd::kBroken) << c.what;
    EXPECT_TRUE(recorder.seen.empty() || recorder.seen == std::vector<std::string>{"gamestate"}) << c.what;
  }
}

TEST(WalkServerMessage, EndlessStreamsStopAtTheMessageEnd) {
  // Ones all through: whatever codes they make, the walk ends with the bytes.
  Recorder recorder;
  EXPECT_NE(Walk(std::string(kMaxMessageLength, '\xFF'), recorder), WalkEnd::kStopped);
  MessageWriter nops;
  nops.Long(0);
  for (int i = 0; i < 5000; ++i) nops.Byte(1);
  EXPECT_EQ(Walk(nops.Bytes(), recorder), WalkEnd::kBroken);
}

TEST(WalkServerMessage, AVisitorCanStopTheWalk) {
  MessageWriter message;
  message.Long(0);
  for (int i = 0; i < 3; ++i) message.Byte(test::kSvcServerCommand).Long(i).String("cmd");
  message.Byte(test::kSvcEnd);
  Recorder recorder;
  recorder.stop_after = 2;
  EXPECT_EQ(Walk(message.Bytes(), recorder), WalkEnd::kStopped);
  EXPECT_EQ(recorder.seen.size(), 2u);
}

TEST(SnapshotOpenings, MessagesOpeningWithASnapshotGiveTheWalksTimeAndNoOtherDoes) {
  const auto snapshot = [](std::int32_t ack, std::int32_t time) {
    return MessageWriter().Long(ack).Byte(test::kSvcSnapshot).Long(time).Byte(0).Byte(99).Bytes();
  };
  std::string cut = snapshot(5, 41000);
  cut.resize(cut.size() - 3);
  const struct {
    const char* what;
    std::string message;
    std::optional<std::int32_t> time;
  } cases[] = {
      {"snapshot", snapshot(0, 41000), 41000},
      {"large acknowledge, negative time", snapshot(0x7FFFFFF0, -5), -5},
      {"snapshot cut short", cut, std::nullopt},
      {"command first", MessageWriter().Long(0).Byte(test::kSvcServerCommand).Long(1).String("x")
                            .Byte(test::kSvcSnapshot).Long(1).Byte(0).Bytes(), std::nullopt},
      {"nop first", MessageWriter().Long(0).Byte(1).Byte(test::kSvcSnapshot).Long(1).Byte(0).Bytes(), std::nullopt},
      {"empty", "", std::nullopt},
  };
  // In batches of every size, each message at every place.
  for (std::size_t count = 1; count <= kOpeningBatch; ++count) {
    for (std::size_t first = 0; first < std::size(cases); ++first) {
      std::vector<std::string_view> batch;
      for (std::size_t k = 0; k < count; ++k) batch.push_back(cases[(first + k) % std::size(cases)].message);
      std::vector<std::optional<std::int32_t>> times(count);
      SnapshotOpenings().Times(batch.data(), count, times.data());
      for (std::size_t k = 0; k < count; ++k) {
        const auto& c = cases[(first + k) % std::size(cases)];
        EXPECT_EQ(times[k], c.time) << c.what;
        if (!c.time) continue;
        Recorder recorder;
        EXPECT_EQ(Walk(c.message, recorder), WalkEnd::kFinished) << c.what;
        EXPECT_THAT(recorder.seen, ElementsAre("snapshot " + std::to_string(*c.time))) << c.what;
      }
    }
  }
}

// The time a message's opening gives, read code by code as the game reads it.
std::optional<std::int32_t> OpeningTime(std::string_view message) {
  MessageBits bits(message);
  bits.ReadLong();
  const bool snapshot = bits.ReadByte() == test::kSvcSnapshot;
  const std::int32_t time = bits.ReadLong();
  if (!snapshot || bits.PastEnd()) return std::nullopt;
  return time;
}

TEST(SnapshotOpenings, OpeningsThatRepeatOrChangeAnywhereInARunGiveTheirOwnTimes) {
  // A run as a recording client gets it: the acknowledge stays for a while,
  // the time climbs across the places where its upper half changes; now and
  // then a message opens with a command or is cut short, and some times carry
  // the empty leaf, alone or in runs.
  std::uint32_t seed = 7;
  const auto next = [&seed](std::uint32_t below) {
    seed = seed * 1103515245 + 12345;
    return (seed >> 16) % below;
  };
  std::vector<std::string> run;
  std::int32_t ack = 3;
  std::int32_t time = 0xFFFF - 40 * 25;
  int empty_leaf_runs = 0;
  for (int i = 0; i < 3000; ++i) {
    if (next(150) == 0) empty_leaf_runs = 20;
    if (next(100) == 0) ack += 1 + static_cast<std::int32_t>(next(3));
    time += next(50) == 0 ? 0x10000 - 30 : 25;
    MessageWriter message;
    message.Long(ack);
    switch (next(60)) {
      case 0: message.Byte(test::kSvcServerCommand).Long(i).String("x"); break;
      case 1:
        message.Byte(test::kSvcSnapshot).Symbol(time & 0xFF).Symbol(kNotYetTransmitted);
        message.Symbol((time >> 16) & 0xFF).Symbol((time >> 24) & 0xFF);
        break;
      default:
        message.Byte(test::kSvcSnapshot);
        if (empty_leaf_runs > 0) {
          --empty_leaf_runs;
          message.Symbol(time & 0xFF).Symbol((time >> 8) & 0xFF).Symbol(kNotYetTransmitted).Symbol(0);
        } else {
          message.Long(time);
        }
        break;
    }
    // Cut short anywhere, or where the opening's last byte ends: a read that
    // reaches the last bit of the message counts as past its end.
    const std::size_t opening_bytes = message.Bytes().size();
    std::string bytes = message.Byte(0).Byte(99).Bytes();
    if (next(80) == 0) bytes.resize(next(static_cast<std::uint32_t>(bytes.size())));
    if (next(40) == 0) bytes.resize(opening_bytes - 1);
    run.push_back(bytes);
  }
  // Fed in batches of every size, as a scan feeds them.
  SnapshotOpenings openings;
  for (std::size_t first = 0; first < run.size();) {
    const std::size_t count = std::min<std::size_t>(1 + next(kOpeningBatch), run.size() - first);
    std::vector<std::string_view> batch(run.begin() + static_cast<std::ptrdiff_t>(first),
                                        run.begin() + static_cast<std::ptrdiff_t>(first + count));
    std::vector<std::optional<std::int32_t>> times(count);
    openings.Times(batch.data(), count, times.data());
    for (std::size_t k = 0; k < count; ++k) ASSERT_EQ(times[k], OpeningTime(batch[k])) << "message " << first + k;
    first += count;
  }
}

TEST(DemoMessages, FramingEndsWhereThePlaybackEnds) {
  test::ProtocolDemoWriter demo;
  demo.Frame("ab").Frame("");
  std::string ended = demo.Bytes() + "trailing";
  DemoMessages messages(ended);
  EXPECT_EQ(messages.Next(), "ab");
  EXPECT_EQ(messages.Next(), "");
  EXPECT_EQ(messages.Next(), std::nullopt);
  EXPECT_EQ(messages.Next(), std::nullopt);

  const struct {
    const char* what;
    std::string file;
  } stops[] = {
      {"length over the maximum", test::ProtocolDemoWriter().Header(kMaxMessageLength + 1).BytesWithoutEnd() +
                                      std::string(kMaxMessageLength + 1, 'x')},
      {"negative length", test::ProtocolDemoWriter().Header(-2).BytesWithoutEnd() + "xx"},
      {"message cut short", test::ProtocolDemoWriter().Header(10).BytesWithoutEnd() + "xx"},
      {"header cut short", std::string("\x01\x00\x00\x00\x02\x00", 6)},
      {"empty file", ""},
  };
  for (const auto& c : stops) EXPECT_EQ(DemoMessages(c.file).Next(), std::nullopt) << c.what;

  const std::string longest = test::ProtocolDemoWriter().Header(kMaxMessageLength).BytesWithoutEnd() +
                              std::string(kMaxMessageLength, 'x');
  EXPECT_NE(DemoMessages(longest).Next(), std::nullopt);
}

TEST(ProtocolOfDemoName, KnownExtensionsInAnyCase) {
  EXPECT_EQ(ProtocolOfDemoName("duel.dm_68"), 68);
  EXPECT_EQ(ProtocolOfDemoName("DUEL.DM_71"), 71);
  EXPECT_EQ(ProtocolOfDemoName("a.Dm_48"), 48);
  EXPECT_EQ(ProtocolOfDemoName(".dm_66"), 66);
  EXPECT_EQ(ProtocolOfDemoName("x.dm_67"), 67);
  EXPECT_EQ(ProtocolOfDemoName("hektik.DM_73"), 73);
  EXPECT_EQ(ProtocolOfDemoName("x.dm_90"), 90);
  EXPECT_EQ(ProtocolOfDemoName("x.dm_91"), 91);
  for (const char* other : {"duel.dm3", "duel.dm_69", "duel.dm_89", "duel.dm_92", "duel.dm_6", "duel.dm_680", "duel.dm-68", "dm_68", "duel.dm_6x"}) {
    EXPECT_EQ(ProtocolOfDemoName(other), std::nullopt) << other;
  }
}

TEST(MapNameInHead, ReadsTheServerInfoOfTheFirstMessage) {
  const std::string demo = test::ProtocolDemoWriter()
                               .GameState({{0, "\\sv_hostname\\x\\MapName\\OA_DM1\\g_gametype\\0"}, {3, "Long"}})
                               .Bytes();
  EXPECT_EQ(MapNameInHead(demo), "oa_dm1");
  // Cut inside the server info: more bytes are needed.
  EXPECT_EQ(MapNameInHead(demo.substr(0, 20)), std::nullopt);

  const struct {
    const char* what;
    std::string demo;
  } none[] = {
      {"no mapname key", test::ProtocolDemoWriter().GameState({{0, "\\sv_hostname\\mapname"}}).Bytes()},
      {"key only inside a value", test::ProtocolDemoWriter().GameState({{0, "\\a\\mapname\\b\\c"}}).Bytes()},
      {"no server info", test::ProtocolDemoWriter().GameState({{1, "\\mapname\\x"}}).Bytes()},
      {"snapshot first", test::ProtocolDemoWriter().Snapshot(5).GameState({{0, "\\mapname\\x"}}).Bytes()},
      {"length over the maximum", test::ProtocolDemoWriter().Header(kMaxMessageLength + 1).Bytes()},
      {"empty file", ""},
  };
  for (const auto& c : none) EXPECT_EQ(MapNameInHead(c.demo), "-1") << c.what;

  // Protocol 48's plain messages.
  const std::string plain = test::ProtocolDemoWriter(MessageCoding::kPlainBytes)
                                .GameState({{0, "\\Score_Time\\Waiting\\mapname\\ztn3tourney1\\protocol\\48"}})
                                .Bytes();
  EXPECT_EQ(MapNameInHead(plain, MessageCoding::kPlainBytes), "ztn3tourney1");
  EXPECT_EQ(MapNameInHead(plain.substr(0, 30), MessageCoding::kPlainBytes), std::nullopt);
  EXPECT_EQ(InfoKeyValue("\\a\\mapname\\b\\c", "mapname"), std::nullopt);
  EXPECT_EQ(InfoKeyValue("\\a\\\\mapname\\", "mapname"), "");
}

}  // namespace
}  // namespace kv::protocol
