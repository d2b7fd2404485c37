// The shrink, reduce and implode decoders driven directly through an
// extraction stream over memory: round trips through the test writers, the
// format's corner cases, malformed data, a full destination and the marks.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "archive/LegacyMethods.h"
#include "archive/Unzip.h"
#include "tests/archive/LegacyDecoderHarness.h"
#include "tests/archive/LegacyStreamWriters.h"

namespace kv::test {
namespace {

using unzip_detail::ExtractionStream;
using unzip_detail::kDestinationFull;

Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// The setup may be left out because the shrink cases run without a stated uncompressed size.
// Explode and reduce callers each have to give one, so their runners have no default.
DecodeRun RunUnshrink(const Bytes& compressed, DecodeSetup setup = {}) {
  return RunDecoder(compressed, setup, [](ExtractionStream& s) { return unzip_detail::Unshrink(s); });
}
DecodeRun RunExplode(const Bytes& compressed, DecodeSetup setup) {
  return RunDecoder(compressed, setup, [](ExtractionStream& s) { return unzip_detail::Explode(s); });
}
// The harness calls a decoder with the stream alone, so the factor travels in the capture. It must
// equal the factor the stream was written with, as nothing in the stream tells it.
DecodeRun RunUnreduce(const Bytes& compressed, int factor, DecodeSetup setup) {
  return RunDecoder(compressed, setup, [factor](ExtractionStream& s) { return unzip_detail::Unreduce(s, factor); });
}

// Codes of 9 bits, as a shrink stream starts.
Bytes NineBitCodes(std::initializer_list<int> codes) {
  // Holds for values up to 511 and only while the width stays at 9: after the control pair 256, 1
  // the decoder reads wider codes, and the rest of such a list would be misread.
  BitWriter out;
  for (const int c : codes) out.Put(static_cast<std::uint32_t>(c), 9);
  return out.Finish();
}

// ---- shrink -------------------------------------------------------------------

TEST(Unshrink, RoundTripsThroughWideningAndPartialClears) {
  struct Case {
    const char* name;
    Bytes data;
    ShrinkOptions options;
  };
  const Case cases[] = {
      {"empty", {}, {}},
      {"one byte", Text("q"), {}},
      {"repeating pair", Text("abababababababababababa"), {}},
      {"run of one byte", Bytes(5000, 'z'), {}},
      {"text filling the table", SampleText(300000), {}},
      {"text with frequent clears", SampleText(60000, 7), {.clear_every = 300}},
      {"all byte values", [] {
         Bytes b;
         // Row r steps through the byte values by r + 1, so the neighbours differ from row to row:
         // the first row runs 0, 1, 2, the second 0, 2, 4 and wraps past 255 to 0.
         for (int r = 0; r < 40; ++r)
           for (int v = 0; v < 256; ++v) b.push_back(static_cast<std::uint8_t>(v * (r + 1)));
         return b;
       }(), {}},
  };
  for (const Case& c : cases) {
    for (const bool in_place : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.name << (in_place ? " in place" : ""));
      const DecodeRun run = RunUnshrink(Shrink(c.data, c.options), {.in_place = in_place});
      EXPECT_EQ(run.result, kUnzipOk);
      EXPECT_EQ(run.output, c.data);
    }
  }
}

// Hand-written code sequences; the writer itself never needs these cases.
TEST(Unshrink, DecodesTheFormatsSpecialCases) {
  // In the first case the output grows as a, aa, aaa. In the third, a second clear that did look
  // at the table again would free 262, since 264, the only code built on it, is already gone; the
  // final 262 could then no longer give abx.
  const struct {
    const char* name;
    Bytes stream;
    std::string expected;
  } cases[] = {
      // 257 and 258 are read while still free: each repeats the previous
      // string followed by that string's first byte.
      {"code not yet assigned", NineBitCodes({'a', 257, 258}), "aaaaaa"},
      // a b (257 = ab) | the clear frees 257 | c: 257 = bc | 257 -> bc
      {"entry added after a clear", NineBitCodes({'a', 'b', 256, 2, 'c', 257}), "abcbc"},
      // 257 ab, 262 abx, 264 abxy; the first clear keeps 257 and 262, and
      // the second looks at no code at all, none being assigned in between.
      {"clear right after a clear", NineBitCodes({'a', 'b', 'c', 'd', 'e', 257, 'x', 262, 'y', 256, 2, 256, 2, 'z', 262}),
       "abcdeabxabxyzabx"},
      // The clear frees 258, the code just read, so the code added next has a
      // free prefix, and its string changes when 258 is assigned again.
      {"clear freeing the code just read", NineBitCodes({'c', 'c', 'a', 258, 259, 256, 2, 258, 'c', 257, 259}),
       "ccacaaccaccacccac"},
  };
  for (const auto& c : cases) {
    for (const bool in_place : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.name << (in_place ? " in place" : ""));
      const DecodeRun run = RunUnshrink(c.stream, {.in_place = in_place});
      EXPECT_EQ(run.result, kUnzipOk);
      EXPECT_EQ(run.output, Text(c.expected));
    }
  }
}

TEST(Unshrink, StopsWhenTheBitBudgetIsShorterThanACode) {
  // Three codes take 27 bits: a budget of 3 bytes holds only two of them.
  const DecodeRun run = RunUnshrink(NineBitCodes({'x', 'y', 'z'}), {.compressed_size = 3});
  // The 6 bits left after two codes are no error: a remainder shorter than one code is the
  // ordinary end of a shrink stream.
  EXPECT_EQ(run.result, kUnzipOk);
  EXPECT_EQ(run.output, Text("xy"));
}

TEST(Unshrink, RejectsMalformedCodes) {
  BitWriter too_wide;
  // Each pair 256, 1 asks for codes one bit wider and has to be written at the width then in
  // force. The pairs at 9 to 12 bits are valid and lead to 13; the fifth, written at 13, asks for
  // 14 and must be refused.
  for (int width = 9; width <= 13; ++width) {
    too_wide.Put(256, width);
    too_wide.Put(1, width);
  }
  // A code that is still free is legal only when it is the one about to be added. After a, b, c, d
  // the codes 257 to 259 are taken, so 260 could be read next but 261 could not. A first code has
  // no previous string to build on and has to be a plain byte.
  const struct {
    const char* name;
    Bytes stream;
  } cases[] = {
      {"unknown control value", NineBitCodes({'a', 256, 3, 'b'})},
      {"widening beyond 13 bits", too_wide.Finish()},
      {"first code not a byte", NineBitCodes({300, 'a'})},
      {"free code other than the next one", NineBitCodes({'a', 'b', 'c', 'd', 261})},
      // 257 = ab, 258 = bc, 259 = ca; the clear frees all; 257 = (257, x) loops on itself.
      {"code whose string refers to itself", NineBitCodes({'a', 'b', 'c', 257, 256, 2, 'x', 257})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RunUnshrink(c.stream).result, kUnzipBadData);
  }
}

TEST(Unshrink, StopsWhenTheDestinationIsFull) {
  const Bytes data = SampleText(5000);
  const DecodeRun run = RunUnshrink(Shrink(data), {.capacity = 1000});
  // The decoder reports a full destination with a result of its own, distinct from a finished
  // member; extraction through UnzipToMemory turns it into kUnzipOk for shrunk and imploded
  // members.
  EXPECT_EQ(run.result, kDestinationFull);
  EXPECT_EQ(run.output, Bytes(data.begin(), data.begin() + 1000));
}

TEST(Unshrink, StopsOnAbortBeforeTheFirstCode) {
  const DecodeRun run = RunUnshrink(Shrink(SampleText(5000)), {.abort = true});
  EXPECT_EQ(run.result, kUnzipAborted);
  EXPECT_TRUE(run.output.empty());
}

// ---- implode ------------------------------------------------------------------

TEST(Explode, RoundTripsEveryDictionaryAndTreeSetting) {
  const Bytes text = SampleText(100000, 3);
  Bytes runs(3000 + 2000, 0xFF);  // long matches and the longest literal codes, then text
  std::copy(text.begin(), text.begin() + 2000, runs.begin() + 3000);
  for (const bool large : {false, true}) {
    for (const bool literal_tree : {false, true}) {
      for (const bool matches : {false, true}) {
        for (const Bytes* data : std::initializer_list<const Bytes*>{&text, &runs}) {
          // Three bools given by position: swapping two would still compile and test another
          // setting than the trace names.
          const ImplodeOptions options{large, literal_tree, matches};
          const Bytes compressed = Implode(*data, options);
          for (const bool in_place : {false, true}) {
            SCOPED_TRACE(testing::Message() << "8K " << large << " literal tree " << literal_tree << " matches "
                                            << matches << " size " << data->size() << " in place " << in_place);
            // An imploded stream does not say how large its dictionary is, whether it has a
            // literal tree or where it ends. The decoder depends on the flags and the uncompressed
            // size for that, so both must match what the writer was given.
            const DecodeRun run = RunExplode(compressed, {.uncompressed_size = static_cast<std::int32_t>(data->size()),
                                                          .flags = ImplodeFlags(options),
                                                          .in_place = in_place});
            EXPECT_EQ(run.result, kUnzipOk);
            EXPECT_EQ(run.output, *data);
          }
        }
      }
    }
  }
}

// Two trees of 64 lengths of 6 bits, as the writer makes them.
void UniformTrees(BitWriter& out) {
  // 64 codes of 6 bits fill the code space exactly, 64 / 64, which makes the tree complete. The
  // length and distance trees take the same form, so one description serves for both.
  const TreeCode uniform(std::vector<int>(64, 6));
  uniform.WriteDescription(out);
  uniform.WriteDescription(out);
}

TEST(Explode, CopiesZerosFromBeforeTheFirstByte) {
  BitWriter out;
  UniformTrees(out);
  // Must be the same code that UniformTrees describes, or the symbols written below would decode
  // to others.
  const TreeCode uniform(std::vector<int>(64, 6));
  out.Put(1, 1);  // literal 'k'
  out.Put('k', 8);
  // The low 6 distance bits come first, then the tree symbols for the high bits and the length: 0
  // * 64 + 2 + 1 = 3, and 2 + 2 = 4. At position 1 the copy starts two bytes before the output, so
  // it reads 0, 0, k and then the first 0 it has just written.
  out.Put(0, 1);  // match: distance 3, length 2 + 2
  out.Put(2, 6);
  uniform.Write(out, 0);
  uniform.Write(out, 2);
  const Bytes compressed = out.Finish();
  for (const bool in_place : {false, true}) {
    SCOPED_TRACE(in_place ? "in place" : "through the window");
    const DecodeRun run = RunExplode(compressed, {.uncompressed_size = 5, .in_place = in_place});
    EXPECT_EQ(run.result, kUnzipOk);
    EXPECT_EQ(run.output, Bytes({'k', 0, 0, 'k', 0}));
  }
}

TEST(Explode, RejectsTreeDescriptionsThatAreNotExactAndComplete) {
  const auto stream_with_literal_tree = [](const std::vector<int>& lengths) {
    BitWriter out;
    TreeCode(lengths).WriteDescription(out);
    UniformTrees(out);
    // Spare zero bits after the trees, so that a rejection comes from the tree itself and not from
    // input running out, which has a different result.
    out.Put(0, 32);
    return out.Finish();
  };
  std::vector<int> fewer(255, 8);
  // 256 codes of 8 bits fill the code space exactly. Shortening one to 7 bits needs 257/256 of it,
  // and lengthening one to 9 bits, as below, leaves 1/512 unused.
  std::vector<int> oversubscribed(256, 8);
  oversubscribed[0] = 7;
  std::vector<int> incomplete(256, 8);
  incomplete[0] = 9;
  std::vector<int> more(257, 8);
  const struct {
    const char* name;
    Bytes stream;
  } cases[] = {
      {"literal tree of 255 lengths", stream_with_literal_tree(fewer)},
      {"literal tree of 257 lengths", stream_with_literal_tree(more)},
      {"oversubscribed literal tree", stream_with_literal_tree(oversubscribed)},
      {"incomplete literal tree", stream_with_literal_tree(incomplete)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RunExplode(c.stream, {.uncompressed_size = 10, .flags = 4}).result, kUnzipBadData);
  }
  // Run without the literal tree flag, so the first description read is the length tree. The
  // second one is valid, which leaves the short first tree as the only cause of the rejection.
  BitWriter short_lengths;  // a length tree of 63 lengths
  TreeCode(std::vector<int>(63, 6)).WriteDescription(short_lengths);
  TreeCode(std::vector<int>(64, 6)).WriteDescription(short_lengths);
  EXPECT_EQ(RunExplode(short_lengths.Finish(), {.uncompressed_size = 10}).result, kUnzipBadData);
}

TEST(Explode, ReportsInputRunningOut) {
  const Bytes data = SampleText(20000);
  Bytes compressed = Implode(data, {});
  compressed.resize(compressed.size() / 2);
  const DecodeRun run = RunExplode(compressed, {.uncompressed_size = static_cast<std::int32_t>(data.size())});
  // Unlike Unreduce, which ends with kUnzipOk when its input runs out, Explode reports the
  // shortage in its result.
  EXPECT_EQ(run.result, kUnzipInputError);
}

TEST(Explode, StopsWhenTheDestinationIsFullOrOnAbort) {
  const Bytes data = SampleText(50000);
  const Bytes compressed = Implode(data, {.literal_tree = true});
  const DecodeSetup setup{.uncompressed_size = 50000, .flags = 4};
  // Only the capacity changes; the uncompressed size stays at 50000, so the run can end early only
  // because the destination is full.
  DecodeSetup small = setup;
  small.capacity = 40000;
  const DecodeRun full = RunExplode(compressed, small);
  EXPECT_EQ(full.result, kDestinationFull);
  EXPECT_EQ(full.output, Bytes(data.begin(), data.begin() + 40000));
  DecodeSetup aborted = setup;
  aborted.abort = true;
  EXPECT_EQ(RunExplode(compressed, aborted).result, kUnzipAborted);
}

TEST(Explode, WideDistanceTableForLargeInputs) {
  const Bytes data = SampleText(500000, 9);
  const ImplodeOptions options{.large_dictionary = true, .literal_tree = true};
  const Bytes compressed = Implode(data, options);
  // Guards the premise of the test: a sample that compressed to less would still round-trip, but
  // without being the large input this test is about.
  ASSERT_GT(compressed.size(), 200000u);
  // Flags 6 join the two options set above, 2 for the 8K dictionary and 4 for the literal tree.
  const DecodeRun run =
      RunExplode(compressed, {.uncompressed_size = static_cast<std::int32_t>(data.size()), .flags = 6});
  EXPECT_EQ(run.result, kUnzipOk);
  EXPECT_EQ(run.output, data);
}

// ---- reduce -------------------------------------------------------------------

std::array<Bytes, 256> TextFollowers() {
  std::array<Bytes, 256> sets;
  for (int b = 0; b < 256; ++b) {
    if (b % 3 == 0) continue;  // some sets stay empty
    // Sizes run from 1 to 63, the most a set can hold, reached for example at b = 62. Past the 13
    // letters each further round adds one to them, so larger sets hold some bytes twice: index 18
    // gives 'n' + 1 = 'o', already at index 3.
    const std::size_t size = 1 + static_cast<std::size_t>(b) % 63;
    for (std::size_t i = 0; i < size; ++i) sets[b].push_back(static_cast<std::uint8_t>("etaoin shrdlu"[i % 13] + i / 13));
  }
  return sets;
}

TEST(Unreduce, RoundTripsLiteralsForEveryFactor) {
  const Bytes data = SampleText(70000, 5);
  for (int factor = 1; factor <= 4; ++factor) {
    SCOPED_TRACE(factor);
    // Reduce has two layers: the inner bytes, in which matches are coded according to the factor,
    // and the outer packing by follower sets. The same factor therefore goes to the writer and to
    // the decoder.
    ReduceInner inner(factor);
    inner.Literals(data);
    const DecodeRun run = RunUnreduce(ReduceOuter(inner.bytes(), TextFollowers()), factor,
                                      {.uncompressed_size = static_cast<std::int32_t>(data.size())});
    EXPECT_EQ(run.result, kUnzipOk);
    EXPECT_EQ(run.output, data);
  }
}

TEST(Unreduce, ExpandsMatchesOfEveryFactorWithZerosBeforeTheStart) {
  for (int factor = 1; factor <= 4; ++factor) {
    SCOPED_TRACE(factor);
    // The length field has 8 - factor bits; when full, one more byte adds up to 255, and 3 is the
    // shortest match. Factor 1 gives 127 + 255 + 3 = 385, factor 4 gives 15 + 255 + 3 = 273. The
    // distance takes the other bits, so its reach grows from 512 to 4096.
    const int longest = (0xFF >> factor) + 255 + 3;
    const int farthest = (1 << factor) * 256;
    ReduceInner inner(factor);
    Bytes expected;
    inner.Literals(Text("xy"));
    inner.Match(4, 4);  // reaches two bytes before the start
    expected = {'x', 'y', 0, 0, 'x', 'y'};
    // Exactly as long as the farthest distance, so the match after it starts at the first filler
    // byte and copies real data instead of zeros.
    Bytes filler = SampleText(static_cast<std::size_t>(farthest), 11);
    inner.Literals(filler);
    expected.insert(expected.end(), filler.begin(), filler.end());
    inner.Match(farthest, longest);
    // The vector grows with each step, so the index moves along and keeps reading at the same
    // distance, as the decoder does.
    for (int i = 0; i < longest; ++i) expected.push_back(expected[expected.size() - static_cast<std::size_t>(farthest)]);
    // The distance is shorter than the length, so the copy reads bytes it has just written and
    // repeats the last one five times.
    inner.Match(1, 5);
    expected.insert(expected.end(), 5, expected.back());
    // Byte 144 introduces a match in the inner stream, so a literal 144 needs its own escaped form
    // and must still come out as a single byte.
    inner.Literals({144, 'z'});
    expected.push_back(144);
    expected.push_back('z');
    for (const bool in_place : {false, true}) {
      SCOPED_TRACE(in_place ? "in place" : "through the window");
      // With no followers each inner byte is stored as it is, so a failure here points to the
      // matches and not to the follower sets.
      const DecodeRun run = RunUnreduce(
          ReduceOuter(inner.bytes(), {}), factor,
          {.uncompressed_size = static_cast<std::int32_t>(expected.size()), .in_place = in_place});
      EXPECT_EQ(run.result, kUnzipOk);
      EXPECT_EQ(run.output, expected);
    }
  }
}

TEST(Unreduce, RunsToTheEndPastAFullDestinationAndIgnoresAbort) {
  const Bytes data = SampleText(100000, 2);
  ReduceInner inner(2);
  inner.Literals(data);
  const Bytes compressed = ReduceOuter(inner.bytes(), TextFollowers());
  const DecodeRun run = RunUnreduce(compressed, 2, {.uncompressed_size = 100000, .capacity = 1000, .abort = true});
  EXPECT_EQ(run.result, kUnzipOk);
  EXPECT_EQ(run.output, Bytes(data.begin(), data.begin() + 1000));
  // All bytes are handed over although only 1000 are kept. The CRC of a reduced member covers its
  // whole output, even when the destination is smaller.
  EXPECT_EQ(run.handed_over, 100000);
}

TEST(Unreduce, EndsWhenTheInputRunsOut) {
  const Bytes data = SampleText(10000);
  ReduceInner inner(1);
  inner.Literals(data);
  Bytes compressed = ReduceOuter(inner.bytes(), {});
  compressed.resize(compressed.size() / 2);
  const DecodeRun run = RunUnreduce(compressed, 1, {.uncompressed_size = 10000});
  // The result alone does not prove the member complete: a caller has to look at whether the input
  // was exhausted.
  EXPECT_EQ(run.result, kUnzipOk);
  EXPECT_TRUE(run.input_exhausted);
  EXPECT_LT(run.output.size(), data.size());
}

}  // namespace
}  // namespace kv::test
