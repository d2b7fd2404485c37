// Shrunk, reduced and imploded members extracted through UnzipToMemory: the
// real samples made by other tools, members from the test writers (checked
// once against Info-ZIP where it can read them), and the engine's decisions
// for these methods.

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

#include "archive/Unzip.h"
#include "tests/archive/ArchiveTestSupport.h"
#include "tests/archive/LegacyStreamWriters.h"
#include "tests/archive/UnzipTestSupport.h"
#include "tests/archive/ZipWriter.h"

namespace kv::test {
namespace {

std::string AsString(const Bytes& b) { return std::string(b.begin(), b.end()); }

class LegacyUnzipTest : public UnzipHooksTest {
 protected:
  // Writes a one-member archive and gives its path.
  std::string Archive(const std::string& name, ZipMember member) {
    const std::string path = dir_ / (name + ".zip");
    ZipWriter().Add(std::move(member)).WriteTo(path);
    return path;
  }
  static ZipMember Member(std::uint16_t method, const Bytes& data, const Bytes& payload, std::uint16_t flags = 0) {
    ZipMember m;
    m.name = "M.BIN";
    m.data = AsString(data);
    m.method = method;
    m.payload = AsString(payload);
    m.flags = flags;
    return m;
  }
  static ZipMember Reduced(const Bytes& data, int factor) {
    ReduceInner inner(factor);
    inner.Literals(data);
    std::array<Bytes, 256> followers;
    for (int b = 0; b < 256; ++b) followers[b] = {'e', ' ', 't', 'a', 's', 'r', 'o'};
    return Member(static_cast<std::uint16_t>(1 + factor), data, ReduceOuter(inner.bytes(), followers));
  }

  ScratchDir dir_;
};

TEST_F(LegacyUnzipTest, ExtractsTheSamplesMadeByOtherTools) {
  std::string first;
  for (const char* name : {"shrunk.zip", "reduced.zip", "imploded.zip"}) {
    SCOPED_TRACE(name);
    const Extracted out = Extract(std::string(KV_TEST_DATA_DIR) + "/legacy-zip/" + name, 0, 2048);
    EXPECT_EQ(out.result, kUnzipOk);
    ASSERT_EQ(out.written, 2048);
    EXPECT_EQ(Crc32Of(out.bytes), 0x8314ddd9u);
    if (first.empty()) first = out.bytes;
    EXPECT_TRUE(out.bytes == first);
  }
}

TEST_F(LegacyUnzipTest, ExtractsWrittenMembersOfEveryMethod) {
  const Bytes text = SampleText(150000, 4);
  struct Case {
    std::string name;
    ZipMember member;
    bool info_zip_reads;
  };
  std::vector<Case> cases;
  cases.push_back({"shrunk", Member(1, text, Shrink(text)), true});
  cases.push_back({"shrunk_cleared", Member(1, text, Shrink(text, {.clear_every = 500})), true});
  for (const bool large : {false, true}) {
    for (const bool literal_tree : {false, true}) {
      const ImplodeOptions options{.large_dictionary = large, .literal_tree = literal_tree};
      cases.push_back({"imploded_" + std::to_string(ImplodeFlags(options)),
                       Member(6, text, Implode(text, options), ImplodeFlags(options)), true});
    }
  }
  for (int factor = 1; factor <= 4; ++factor) {
    cases.push_back({"reduced_" + std::to_string(factor), Reduced(text, factor), false});
  }
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Archive(c.name, c.member);
    const Extracted out = Extract(path, 0, static_cast<std::int32_t>(text.size()));
    EXPECT_EQ(out.result, kUnzipOk);
    KV_EXPECT_SAME_BYTES(AsString(text), out.bytes);
    if (c.info_zip_reads) ExpectUnzipTestPasses(path);
  }
}

// Output goes into the destination as far as it fits; a full destination ends
// the member with success and no CRC check, whichever way the output was written.
TEST_F(LegacyUnzipTest, ShrunkAndImplodedMembersFillASmallerDestination) {
  const Bytes text = SampleText(150000, 12);
  const ImplodeOptions options{.large_dictionary = true, .literal_tree = true};
  const std::pair<const char*, ZipMember> members[] = {
      {"shrunk", Member(1, text, Shrink(text))},
      {"shrunk_cleared", Member(1, text, Shrink(text, {.clear_every = 400}))},
      {"imploded", Member(6, text, Implode(text, options), ImplodeFlags(options))},
  };
  for (const auto& [name, member] : members) {
    const std::string path = Archive(name, member);
    for (const std::int32_t capacity : {1, 767, 768, 40000, 149999}) {
      SCOPED_TRACE(std::string(name) + " into " + std::to_string(capacity));
      const Extracted out = Extract(path, 0, capacity);
      EXPECT_EQ(out.result, kUnzipOk);
      KV_EXPECT_SAME_BYTES(AsString(text).substr(0, static_cast<std::size_t>(capacity)), out.bytes);
    }
  }
}

// Imploded and reduced output is written in place and copies run in whole
// words, which may reach past a copy's end: nothing may land past the member's
// own end, even when the destination has room there and the member ends in a
// long copy.
TEST_F(LegacyUnzipTest, InPlaceOutputLeavesTheDestinationPastTheMemberAlone) {
  Bytes data = SampleText(40000, 5);
  const Bytes tail(data.end() - 300, data.end());
  data.insert(data.end(), tail.begin(), tail.end());  // ends in a copy of 300 bytes
  const ImplodeOptions options{.large_dictionary = true, .literal_tree = true};
  const std::pair<const char*, ZipMember> members[] = {
      {"imploded", Member(6, data, Implode(data, options), ImplodeFlags(options))},
      {"reduced", Reduced(data, 4)},
  };
  for (const auto& [name, member] : members) {
    SCOPED_TRACE(name);
    constexpr std::size_t kSpare = 64;
    std::string destination(data.size() + kSpare, '\xA5');
    std::int32_t written = static_cast<std::int32_t>(destination.size());
    EXPECT_EQ(UnzipToMemory(Archive(name, member), reinterpret_cast<std::uint8_t*>(destination.data()), written,
                            0, nullptr, 0),
              kUnzipOk);
    ASSERT_EQ(written, static_cast<std::int32_t>(data.size()));
    KV_EXPECT_SAME_BYTES(AsString(data), destination.substr(0, data.size()));
    EXPECT_EQ(destination.substr(data.size()), std::string(kSpare, '\xA5'));
  }
}

TEST_F(LegacyUnzipTest, ShrunkMemberWithItsSizeInADescriptorIsUnsupportedUnlessEncrypted) {
  const Bytes text = SampleText(3000);
  ZipMember member = Member(1, text, Shrink(text));
  member.descriptor = true;
  Extracted out = Extract(Archive("shrunk_descriptor", member), 0, 3000);
  EXPECT_EQ(out.result, kUnzipUnsupported);
  EXPECT_EQ(out.written, 0);
  // The encryption test comes first.
  member.flags = 1;
  out = Extract(Archive("shrunk_descriptor_encrypted", member), 0, 3000);
  EXPECT_EQ(out.result, kUnzipEncrypted);
  EXPECT_EQ(out.written, 0);
}

// A damaged header claims far more compressed bytes than the file holds: once
// the file is read to its end the member ends as exhausted input, instead of
// the last block being decoded again and again into made-up output.
TEST_F(LegacyUnzipTest, ShrunkMemberClaimingMoreInputThanTheFileHoldsEndsExhausted) {
  const Bytes text = SampleText(20000, 9);
  ZipMember member = Member(1, text, Shrink(text));
  std::string bytes = ZipWriter().Add(member).Build();
  bytes.resize(30 + member.name.size() + member.payload->size());  // the file ends with the data
  for (int i = 0; i < 4; ++i) bytes[18 + i] = i == 3 ? '\x7F' : '\x00';
  const std::string path = dir_ / "shrunk_claims_2gib.zip";
  WriteBytes(path, bytes);
  const Extracted out = Extract(path, 0, static_cast<std::int32_t>(4 * text.size()));
  EXPECT_EQ(out.result, kUnzipInputError);
  ASSERT_LE(out.bytes.size(), text.size()) << "made-up output";
  KV_EXPECT_SAME_BYTES(AsString(text).substr(0, out.bytes.size()), out.bytes);
}

TEST_F(LegacyUnzipTest, ReducedMemberWithAlteredCrcIsDeliveredWholeAsFarAsItFits) {
  const Bytes text = SampleText(80000, 6);
  ZipMember member = Reduced(text, 3);
  member.crc = Crc32Of(member.data) ^ 1;
  const std::string path = Archive("reduced_bad_crc", member);
  for (const std::int32_t capacity : {80000, 50000}) {
    SCOPED_TRACE(capacity);
    const Extracted out = Extract(path, 0, capacity);
    EXPECT_EQ(out.result, kUnzipCrcError);
    EXPECT_EQ(out.written, capacity);
    KV_EXPECT_SAME_BYTES(AsString(text).substr(0, static_cast<std::size_t>(capacity)), out.bytes);
  }
  // Intact, a reduced member that does not fit still has its CRC checked over all of it.
  const Extracted intact = Extract(Archive("reduced_good_crc", Reduced(text, 3)), 0, 50000);
  EXPECT_EQ(intact.result, kUnzipOk);
  EXPECT_EQ(intact.written, 50000);
}

TEST_F(LegacyUnzipTest, ImplodedMemberWithAShortLiteralTreeIsMalformed) {
  BitWriter out;
  TreeCode(std::vector<int>(255, 8)).WriteDescription(out);
  TreeCode(std::vector<int>(64, 6)).WriteDescription(out);
  TreeCode(std::vector<int>(64, 6)).WriteDescription(out);
  out.Put(0, 32);
  const Extracted extracted = Extract(Archive("imploded_short_tree", Member(6, Bytes(100, 'x'), out.Finish(), 4)), 0, 100);
  EXPECT_EQ(extracted.result, kUnzipBadData);
}

TEST_F(LegacyUnzipTest, AbortKeyStopsShrunkAndImplodedMembersButNotReduced) {
  SetUnzipHooks({.process_events = {}, .key_down = [](std::uint16_t key) { return key == kEscapeKey; }});
  // Noise-like text keeps several hundred kilobytes of compressed data.
  const Bytes data = SampleText(600000, 8);
  struct Case {
    const char* name;
    ZipMember member;
    int expected;
  };
  const ImplodeOptions literal_only{.literal_tree = true, .matches = false};
  const Case cases[] = {
      {"shrunk", Member(1, data, Shrink(data, {.clear_every = 50})), kUnzipAborted},
      {"imploded", Member(6, data, Implode(data, literal_only), ImplodeFlags(literal_only)), kUnzipAborted},
      {"reduced", Reduced(data, 2), kUnzipOk},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_GT(c.member.payload->size(), 300000u);
    const Extracted out = Extract(Archive(std::string("abort_") + c.name, c.member), 0,
                                  static_cast<std::int32_t>(data.size()), kEscapeKey);
    EXPECT_EQ(out.result, c.expected);
    if (c.expected == kUnzipAborted) {
      EXPECT_LT(out.written, static_cast<std::int32_t>(data.size()));
    }
  }
}

}  // namespace
}  // namespace kv::test
