#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>

#include "archive/Unzip.h"
#include "archive/ZipRead.h"
#include "tests/archive/ArchiveTestSupport.h"
#include "tests/archive/LegacyStreamWriters.h"
#include "tests/archive/UnzipTestSupport.h"
#include "tests/archive/ZipWriter.h"

namespace kv {
namespace {

using test::Extract;
using test::Extracted;
using test::ExpectUnzipTestPasses;
using test::ScratchDir;
using test::TextOf;
using test::ZipLayout;
using test::ZipMember;
using test::ZipWriter;

// Finds a member as the asset loader does and extracts it into a buffer of its size.
Extracted FindAndExtract(const std::string& archive, const std::string& member, ZipSearch& search) {
  const int found = FindZipMember(archive, member, search);
  CloseZipSearch(search);
  if (found != 0) return {.result = 100 + found, .written = 0, .bytes = {}};
  return Extract(archive, search.HeaderOffset, search.Size);
}

TEST(UnzipTest, ExtractsInfoZipMembersStoredDeflatedAndStreamed) {
  ScratchDir dir;
  const std::string text = TextOf(300000);
  test::WriteBytes(dir / "text.txt", text);
  test::WriteBytes(dir / "noise.bin", test::NoiseOf(70000));
  test::WriteBytes(dir / "empty.txt", "");
  ASSERT_EQ(0, test::RunIn(dir, "zip -q9 a.zip text.txt noise.bin && zip -q0 a.zip empty.txt "
                                "&& zip -q0 b.zip text.txt && zip -fz- -q - - < text.txt | cat > piped.zip"));
  for (const char* name : {"a.zip", "b.zip", "piped.zip"}) ExpectUnzipTestPasses(dir / name);

  ZipSearch search;
  Extracted out = FindAndExtract(dir / "a.zip", "TEXT.TXT", search);
  EXPECT_EQ(8, search.Method);
  EXPECT_EQ(0, out.result);
  KV_EXPECT_SAME_BYTES(text, out.bytes);
  out = FindAndExtract(dir / "a.zip", "noise.bin", search);
  EXPECT_EQ(0, out.result);
  KV_EXPECT_SAME_BYTES(test::ReadBytes(dir / "noise.bin"), out.bytes);
  out = FindAndExtract(dir / "a.zip", "empty.txt", search);
  EXPECT_EQ(0, out.result);
  EXPECT_EQ(0, out.written);

  out = FindAndExtract(dir / "b.zip", "text.txt", search);
  EXPECT_EQ(0, search.Method);
  EXPECT_EQ(0, out.result);
  KV_EXPECT_SAME_BYTES(text, out.bytes);

  // Written to a pipe (without Zip64 fields): sizes and CRC follow the data in a descriptor.
  out = FindAndExtract(dir / "piped.zip", "-", search);
  EXPECT_NE(0, search.Flags & 8);
  EXPECT_EQ(0, out.result);
  KV_EXPECT_SAME_BYTES(text, out.bytes);
}

TEST(UnzipTest, DestinationCapacityAndCrcChecks) {
  ScratchDir dir;
  const std::string text = TextOf(100000);
  ZipWriter writer;
  writer.Add({.name = "good", .data = text, .method = 8});
  writer.Add({.name = "altered", .data = text, .method = 8, .crc = 0x12345678});
  writer.Add({.name = "stored", .data = text, .method = 0});
  const ZipLayout layout = writer.WriteTo(dir / "a.zip");
  const std::string archive = dir / "a.zip";
  const auto good = static_cast<std::int32_t>(layout.local_header_offsets[0]);
  const auto altered = static_cast<std::int32_t>(layout.local_header_offsets[1]);
  const auto stored = static_cast<std::int32_t>(layout.local_header_offsets[2]);
  const auto size = static_cast<std::int32_t>(text.size());

  Extracted out = Extract(archive, good, size);
  EXPECT_EQ(0, out.result);
  KV_EXPECT_SAME_BYTES(text, out.bytes);
  // A destination one byte short takes what fits; the CRC is not checked then.
  for (const std::int32_t offset : {good, altered}) {
    out = Extract(archive, offset, size - 1);
    EXPECT_EQ(0, out.result);
    KV_EXPECT_SAME_BYTES(text.substr(0, text.size() - 1), out.bytes);
  }
  out = Extract(archive, altered, size);
  EXPECT_EQ(kUnzipCrcError, out.result);
  EXPECT_EQ(size, out.written);
  KV_EXPECT_SAME_BYTES(text, out.bytes);

  out = Extract(archive, stored, size + 500);
  EXPECT_EQ(0, out.result);
  KV_EXPECT_SAME_BYTES(text, out.bytes);  // exactly the compressed size
  out = Extract(archive, stored, 40000);
  EXPECT_EQ(0, out.result);
  KV_EXPECT_SAME_BYTES(text.substr(0, 40000), out.bytes);
  out = Extract(archive, stored, -5);
  EXPECT_EQ(0, out.result);
  EXPECT_EQ(0, out.written);
}

TEST(UnzipTest, RefusesBadHeadersUnknownMethodsAndEncryption) {
  ScratchDir dir;
  ZipWriter writer;
  writer.Add({.name = "deflated", .data = "data", .method = 8});
  writer.Add({.name = "m7", .data = "data", .method = 7, .payload = "data"});
  writer.Add({.name = "m12", .data = "data", .method = 12, .payload = "data"});
  writer.Add({.name = "encrypted", .data = "data", .method = 8, .flags = 1});
  writer.Add({.name = "encrypted m7", .data = "data", .method = 7, .payload = "data", .flags = 1});
  writer.Add({.name = "encrypted shrunk", .data = "data", .method = 1, .payload = "data", .flags = 1,
              .descriptor = true});
  ZipLayout layout;
  std::string bytes = writer.Build(&layout);
  bytes[layout.local_header_offsets[0] + 3] = 0x05;  // damaged local signature
  test::WriteBytes(dir / "a.zip", bytes);
  const auto at = [&](int i) { return static_cast<std::int32_t>(layout.local_header_offsets[i]); };

  struct Case {
    const char* what;
    std::string archive;
    std::int32_t offset;
    int expected;
  } cases[] = {
      {"missing archive", dir / "missing.zip", 0, kUnzipInputError},
      {"folder as archive", dir.path().string(), 0, kUnzipInputError},
      {"wrong local signature", dir / "a.zip", at(0), kUnzipBadData},
      {"offset beyond the end", dir / "a.zip", static_cast<std::int32_t>(bytes.size()) + 10, kUnzipBadData},
      {"header cut by the end", dir / "a.zip", static_cast<std::int32_t>(bytes.size()) - 20, kUnzipBadData},
      {"negative offset", dir / "a.zip", -1, kUnzipBadData},
      {"method 7", dir / "a.zip", at(1), kUnzipUnsupported},
      {"method 12", dir / "a.zip", at(2), kUnzipUnsupported},
      {"encrypted", dir / "a.zip", at(3), kUnzipEncrypted},
      {"encrypted, method 7", dir / "a.zip", at(4), kUnzipUnsupported},
      {"encrypted, shrunk, sizes in a descriptor", dir / "a.zip", at(5), kUnzipEncrypted},
  };
  for (const Case& c : cases) {
    const Extracted out = Extract(c.archive, c.offset, 100);
    EXPECT_EQ(c.expected, out.result) << c.what;
    EXPECT_EQ(0, out.written) << c.what;
  }
}

TEST(UnzipTest, DataDescriptorSuppliesTheCrc) {
  ScratchDir dir;
  const std::string text = TextOf(5000);
  ZipWriter writer;
  writer.Add({.name = "signed", .data = text, .method = 8, .descriptor = true});
  writer.Add({.name = "unsigned", .data = text, .method = 8, .descriptor = true, .descriptor_signature = false});
  writer.Add({.name = "stored", .data = text, .method = 0, .descriptor = true, .local_sizes_with_descriptor = true});
  writer.Add({.name = "stored, bad crc", .data = text, .method = 0, .descriptor = true,
              .local_sizes_with_descriptor = true, .crc = 7});
  const ZipLayout layout = writer.WriteTo(dir / "a.zip");
  const auto at = [&](int i) { return static_cast<std::int32_t>(layout.local_header_offsets[i]); };

  EXPECT_EQ(0, Extract(dir / "a.zip", at(0), 5000).result);
  // Without its signature the descriptor is read four bytes off.
  EXPECT_EQ(kUnzipCrcError, Extract(dir / "a.zip", at(1), 5000).result);
  const Extracted stored = Extract(dir / "a.zip", at(2), 5000);
  EXPECT_EQ(0, stored.result);
  KV_EXPECT_SAME_BYTES(text, stored.bytes);
  EXPECT_EQ(kUnzipCrcError, Extract(dir / "a.zip", at(3), 5000).result);
}

// Sizes kept in the local header as well: the input limit (compressed size + 2)
// must not stop the descriptor from being read across a 2048-byte input block.
TEST(UnzipTest, DataDescriptorIsReadAcrossAnInputBlockBoundary) {
  ScratchDir dir;
  // One stored DEFLATE block: the compressed size is the data's size + 5, so the
  // descriptor starts anywhere from 14 bytes before the first block's end to just after it.
  for (std::size_t size = 2028; size <= 2044; ++size) {
    SCOPED_TRACE(size);
    const std::string text = TextOf(size, static_cast<unsigned>(size));
    ZipWriter()
        .Add({.name = "m", .data = text, .method = 8, .payload = test::RawDeflate(text, 0), .descriptor = true,
              .local_sizes_with_descriptor = true})
        .WriteTo(dir / "a.zip");
    ExpectUnzipTestPasses(dir / "a.zip");
    const Extracted out = Extract(dir / "a.zip", 0, static_cast<std::int32_t>(size));
    EXPECT_EQ(0, out.result);
    KV_EXPECT_SAME_BYTES(text, out.bytes);
  }
}

// Makes the local header at `offset` declare `size` compressed bytes.
void DeclareCompressedSize(std::string& bytes, std::size_t offset, std::size_t size) {
  for (int i = 0; i < 4; ++i) bytes[offset + 18 + i] = static_cast<char>((size >> (8 * i)) & 0xFF);
}

TEST(UnzipTest, DeflatedInputLimitsAndMalformedStreams) {
  ScratchDir dir;
  const std::string text = TextOf(200000);
  const std::string deflated = test::RawDeflate(text);
  ASSERT_GT(deflated.size(), 20000u);
  const auto size = static_cast<std::int32_t>(text.size());
  ZipWriter writer;
  writer.Add({.name = "m", .data = text, .method = 8});
  writer.Add({.name = "block type 3", .data = "x", .method = 8, .payload = std::string("\x07\x00", 2)});
  writer.Add({.name = "288+ codes", .data = "x", .method = 8, .payload = std::string("\xFD\xFF\xFF\xFF", 4)});
  ZipLayout layout;
  const std::string bytes = writer.Build(&layout);
  test::WriteBytes(dir / "a.zip", bytes);
  EXPECT_EQ(kUnzipBadData, Extract(dir / "a.zip", static_cast<std::int32_t>(layout.local_header_offsets[1]), 10).result);
  EXPECT_EQ(kUnzipCrcError, Extract(dir / "a.zip", static_cast<std::int32_t>(layout.local_header_offsets[2]), 10).result);

  // The whole stream stays in the file while the header declares another size.
  // Blocks are not cut at the declared end, so a few bytes short still complete;
  // reading stops once more than the declared size + 2 was read. A size beyond
  // the end of the file is harmless as long as the stream ends before it.
  // Blocks start at the data: the block that holds the stream's end is still
  // read when the bytes read so far are exactly the declared size + 2.
  const std::size_t before_last_block = (deflated.size() - 1) / 2048 * 2048;
  struct Case {
    std::size_t declared;
    int expected;
  } cases[] = {{deflated.size(), 0},
               {deflated.size() - 1, 0},
               {before_last_block - 2, 0},
               {before_last_block - 3, kUnzipInputError},
               {deflated.size() / 2, kUnzipInputError},
               {deflated.size() + 100000, 0}};
  for (const Case& c : cases) {
    std::string patched = bytes;
    DeclareCompressedSize(patched, 0, c.declared);
    test::WriteBytes(dir / "b.zip", patched);
    const Extracted out = Extract(dir / "b.zip", 0, size);
    EXPECT_EQ(c.expected, out.result) << c.declared;
    if (c.expected == 0) {
      KV_EXPECT_SAME_BYTES(text, out.bytes);
    } else {
      EXPECT_LT(out.written, size);
    }
  }
  test::WriteBytes(dir / "c.zip", bytes.substr(0, 31 + deflated.size() / 2));  // the file ends mid-stream
  EXPECT_EQ(kUnzipInputError, Extract(dir / "c.zip", 0, size).result);
}

TEST(UnzipTest, DistancesBeforeTheFirstOutputByteProduceZeros) {
  test::BitWriter w;
  w.Put(1, 1);               // final block
  w.Put(1, 2);               // fixed codes
  w.PutCode(0b0000001, 7);   // length 3 (code 257)
  w.PutCode(0, 5);           // distance 1, before the first byte
  w.PutCode(0x30 + 'A', 8);  // literal 'A'
  w.PutCode(0b0000010, 7);   // length 4 (code 258)
  w.PutCode(4, 5);           // distance 5 or 6 (code 4), one extra bit
  w.Put(1, 1);               // distance 6: from two bytes before the first
  w.PutCode(0, 7);           // end of block
  const test::Bytes stream = w.Finish();
  const std::string expected("\0\0\0A\0\0\0\0", 8);

  ScratchDir dir;
  ZipWriter()
      .Add({.name = "z", .data = expected, .method = 8, .payload = std::string(stream.begin(), stream.end())})
      .WriteTo(dir / "a.zip");
  const Extracted out = Extract(dir / "a.zip", 0, 8);
  EXPECT_EQ(0, out.result);
  KV_EXPECT_SAME_BYTES(expected, out.bytes);
}

TEST(UnzipTest, StoredMemberCutByTheEndOfTheFile) {
  ScratchDir dir;
  const std::string bytes = ZipWriter().Add({.name = "s", .data = TextOf(70000)}).Build();
  test::WriteBytes(dir / "a.zip", bytes.substr(0, 50000));
  const Extracted out = Extract(dir / "a.zip", 0, 70000);
  EXPECT_EQ(kUnzipInputError, out.result);
  EXPECT_EQ(32768, out.written);  // the first whole piece was delivered
}

// Sizes and offsets past 2 GiB are worked out in 64 bits: nothing overflows.
TEST(UnzipTest, MembersOffsetsAndSizesNear2GiBGiveResultsNotOverflows) {
  ScratchDir dir;
  const std::string text = TextOf(3000);
  std::string bytes = ZipWriter().Add({.name = "m", .data = text, .method = 8}).Build();
  for (int i = 0; i < 4; ++i) bytes[18 + i] = i == 3 ? '\x7F' : '\xFF';  // claims 2 GiB - 1 compressed bytes
  test::WriteBytes(dir / "claims.zip", bytes);
  Extracted out = Extract(dir / "claims.zip", 0, 3000);
  EXPECT_EQ(0, out.result);
  KV_EXPECT_SAME_BYTES(text, out.bytes);

  // A stored member whose local header lies just below 2 GiB and whose data lies past it.
  const std::string stored = ZipWriter().Add({.name = std::string(200, 'n'), .data = text}).Build();
  constexpr std::int32_t kHeader = 0x7FFFFF00;
  {
    std::ofstream sparse(dir / "large.zip", std::ios::binary);
    sparse.seekp(kHeader);
    sparse.write(stored.data(), static_cast<std::streamsize>(stored.size()));
    ASSERT_TRUE(sparse.good());
  }
  out = Extract(dir / "large.zip", kHeader, 3000);
  EXPECT_EQ(0, out.result);
  KV_EXPECT_SAME_BYTES(text, out.bytes);
}

}  // namespace
}  // namespace kv
