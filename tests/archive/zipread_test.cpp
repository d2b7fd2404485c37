/*
 * Exercises the search through a zip archive's central directory: open at the first entry, step to
 * the next, look a member up by name, close. Archives are made in a scratch folder by ZipWriter,
 * by the zip tool or by patching bytes, and the outcome is read from the result code and the
 * ZipSearch fields. Code 0 means an entry was decoded, 1 that there was none to give, and a
 * negative code that the file offered no usable end record. Small directories are held whole with
 * the file closed, while larger ones pass through a window of 128,000 bytes with the file kept
 * open.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "archive/ZipRead.h"
#include "tests/archive/ArchiveTestSupport.h"
#include "tests/archive/ZipWriter.h"

namespace kv {
namespace {

using test::ExpectUnzipTestPasses;
using test::ScratchDir;
using test::ZipLayout;
using test::ZipMember;
using test::ZipWriter;

// Five padded digits give every index below 100000 a name of 14 characters, so 7 becomes
// dir/f00007.dat and an entry without a comment takes 46 + 14 = 60 bytes of directory.
std::string NameOf(int i) {
  char name[32];
  std::snprintf(name, sizeof name, "dir/f%05d.dat", i);
  return name;
}

// Turns a name as ZipWriter was given it into the form the search decodes, which has backslashes
// for slashes. Expected names must pass through here before they are compared or looked up.
std::string BackslashName(std::string name) {
  for (char& c : name) c = c == '/' ? '\\' : c;
  return name;
}

// Every entry name of the directory, in order, as the walk decodes them.
std::vector<std::string> WalkNames(const std::string& path) {
  std::vector<std::string> names;
  ZipSearch search;
  // A failed open gives an empty list, so callers see it as a mismatch with the names they expect.
  if (OpenZipSearch(path, search) != 0) return names;
  // The open has already decoded the first entry, so the name is taken before the first step; a
  // plain while loop would lose it.
  do names.emplace_back(search.Name);
  while (NextZipEntry(search) == 0);
  CloseZipSearch(search);
  return names;
}

// Members with empty data whose central directory is exactly `directory_size`
// bytes; the last entry's comment takes up the slack. Entries are varied in
// size so that their boundaries fall anywhere in a window.
ZipWriter DirectoryOfSize(std::size_t directory_size, bool varied) {
  ZipWriter writer;
  // Stopping 1,200 bytes short leaves room for the last entry. A varied entry takes at most 60 +
  // 499 = 559 bytes, so the loop cannot overshoot, and the last comment gets between 583 and 1,140
  // bytes to fill.
  for (int i = 0; writer.DirectorySize() + 2 * 600 < directory_size; ++i) {
    ZipMember member{.name = NameOf(i), .data = "x"};
    // The lengths run 0, 37, 74 and so on, wrapping at 500: entry 14 gets 518 % 500 = 18 bytes.
    if (varied) member.comment.assign(static_cast<std::size_t>(i * 37 % 500), 'c');
    writer.Add(member);
  }
  // The index 90000 lies far above what the loop reaches for the sizes used here, so the last name
  // is unique and can be looked up by itself.
  writer.Add({.name = NameOf(90000), .data = "last"});
  // The size is taken after the last entry was added, with its comment still empty, so the
  // difference is exactly what is missing. The subtraction is unsigned and needs a directory_size
  // no smaller than what has been written.
  writer.members().back().comment.assign(directory_size - writer.DirectorySize(), 'c');
  return writer;
}

TEST(ZipReadTest, FindsMembersOfAnInfoZipArchiveWithCommentsInAnyAsciiCase) {
  ScratchDir dir;
  ASSERT_EQ(0, test::RunIn(dir, "mkdir -p levelshots sound/misc && printf 'jpeg bytes' > levelshots/q3dm17.jpg"
                                " && head -c 5000 /dev/zero > sound/misc/nightmare.wav && printf abc > tiny.txt"));
  // File comments for the first two members, and an archive comment of 10,000 bytes.
  ASSERT_EQ(0, test::RunIn(dir, "printf 'first comment\\nsecond comment\\n' | zip -qc a.zip tiny.txt "
                                "levelshots/q3dm17.jpg && zip -q0 a.zip sound/misc/nightmare.wav"
                                " && head -c 10000 /dev/zero | tr '\\0' 'z' > comment.txt"
                                " && zip -qz a.zip < comment.txt"));
  const std::string archive = dir / "a.zip";
  ExpectUnzipTestPasses(archive);
  // Without the archive comment the file would hold little more than the 5,000 stored bytes, so
  // this proves that the comment went in and that the end record lies far from the end of the
  // file.
  ASSERT_GT(std::filesystem::file_size(archive), 10000u + 4096u);

  ZipSearch search;
  ASSERT_EQ(0, FindZipMember(archive, "LEVELSHOTS\\Q3DM17.JPG", search));
  EXPECT_STREQ("levelshots\\q3dm17.jpg", search.Name);
  EXPECT_EQ(10, search.Size);
  EXPECT_EQ(test::Crc32Of("jpeg bytes"), search.Crc);
  // The same search is handed in again with no close between the lookups.
  ASSERT_EQ(0, FindZipMember(archive, "sound\\misc\\nightmare.wav", search));
  EXPECT_EQ(5000, search.Size);
  EXPECT_EQ(5000, search.CompressedSize);
  EXPECT_EQ(0, search.Method);
  // Only stored names have their slashes turned. The wanted name is compared as given, so a
  // forward slash finds nothing, and neither does a mere prefix such as tiny.tx.
  EXPECT_EQ(1, FindZipMember(archive, "sound/misc/nightmare.wav", search));
  EXPECT_EQ(1, FindZipMember(archive, "tiny.tx", search));
  CloseZipSearch(search);
}

TEST(ZipReadTest, ResultCodesForFilesThatHoldNoDirectory) {
  ScratchDir dir;
  const std::string end_only = ZipWriter().Build();
  // One member with a one-byte name and one byte of data puts the directory at 30 + 1 + 1 = 32,
  // which is where the damaged case overwrites the four signature bytes.
  const std::string real = ZipWriter().Add({.name = "a", .data = "b"}).Build();
  // The cases stand on both sides of two limits: an end record is 22 bytes, so 21 are too few, and
  // a directory entry has 46 fixed bytes, so an end record at offset 45 leaves no room for one
  // (-2) while offset 46 does (1).
  struct Case {
    const char* what;
    std::string bytes;
    int expected;
  } cases[] = {
      {"empty file", "", -1},
      {"shorter than an end record", end_only.substr(0, 21), -1},
      {"no signature", std::string(5000, 'x'), -1},
      {"end record only", end_only, -2},
      {"end record at offset 45", std::string(45, 'x') + end_only, -2},
      {"end record at offset 46, no entry before it", std::string(46, 'x') + end_only, 1},
      {"member but damaged entry signature", real.substr(0, 32) + "PK\x01\x03" + real.substr(36), 1},
  };
  for (const Case& c : cases) {
    test::WriteBytes(dir / "case.zip", c.bytes);
    ZipSearch search;
    EXPECT_EQ(c.expected, OpenZipSearch(dir / "case.zip", search)) << c.what;
    EXPECT_EQ(nullptr, search.Buffer) << c.what;
    EXPECT_EQ(c.expected, FindZipMember(dir / "case.zip", "a", search)) << c.what;
    CloseZipSearch(search);
    // A second close, here after a failed lookup, must do no harm.
    CloseZipSearch(search);
  }
  ZipSearch search;
  EXPECT_EQ(-1, OpenZipSearch(dir / "missing.zip", search));
  EXPECT_EQ(-1, OpenZipSearch(dir.path().string(), search));
}

TEST(ZipReadTest, DirectoryOffsetBehindTheEndRecordHasNoEntries) {
  ScratchDir dir;
  ZipWriter writer;
  writer.Add({.name = "a", .data = "b"});
  const ZipLayout layout = writer.WriteTo(dir / "ok.zip");
  // Only the offset stored in the end record changes; the directory itself stays where it was. The
  // end record is still found, hence 1 and not a negative code.
  writer.DirectoryOffset(layout.end_record_offset + 1).WriteTo(dir / "behind.zip");
  ZipSearch search;
  EXPECT_EQ(1, OpenZipSearch(dir / "behind.zip", search));
  EXPECT_EQ(nullptr, search.Buffer);
}

// Offsets past 2 GiB and archives of 2 GiB or more give result codes; nothing overflows.
TEST(ZipReadTest, OffsetsAndArchivesPast2GiBGiveResultCodes) {
  ScratchDir dir;
  ZipWriter writer;
  writer.Add({.name = "a", .data = "b"});
  // Read as signed 32-bit numbers both offsets are negative: 0x80000000 is the lowest value and
  // 0xFFFFFFF0 is -16. A check against the upper limit alone would let them through.
  for (const std::uint32_t offset : {0x80000000u, 0xFFFFFFF0u}) {
    SCOPED_TRACE(offset);
    writer.DirectoryOffset(offset).WriteTo(dir / "a.zip");
    ZipSearch search;
    EXPECT_EQ(1, FindZipMember(dir / "a.zip", "a", search));
    EXPECT_EQ(nullptr, search.Buffer);
    EXPECT_EQ(nullptr, search.File);
  }
  // A whole archive behind a 2 GiB hole: its end record is found, but no offset can reach it.
  const std::string bytes = ZipWriter().Add({.name = "a", .data = "b"}).Build();
  {
    // The inner block destroys the stream, which flushes and closes it before the search opens the
    // file.
    std::ofstream sparse(dir / "large.zip", std::ios::binary);
    sparse.seekp(std::streamoff{1} << 31);
    sparse.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(sparse.good());
  }
  ZipSearch search;
  EXPECT_EQ(-1, FindZipMember(dir / "large.zip", "a", search));
  EXPECT_EQ(nullptr, search.Buffer);
  EXPECT_EQ(nullptr, search.File);
}

TEST(ZipReadTest, DecodesEntryFieldsAndSkipsExtraFieldsAndComments) {
  ScratchDir dir;
  ZipWriter writer;
  // The comment contains an entry signature. A walk that looked for the next signature instead of
  // adding up the name, extra and comment lengths would stop inside it.
  writer.Add({.name = "first/one.txt", .data = "one", .central_extra = std::string(9, 'e'),
              .comment = "a comment that is skipped whole PK\x01\x02", .external_attributes = 0x21});
  writer.Add({.name = "two.bin", .data = std::string(3000, 'q'), .method = 8, .comment = std::string(70, 'k'),
              .host_system = 3, .external_attributes = 0x81A40020, .dos_date_time = 0x12345678});
  writer.Add({.name = "three", .data = ""});
  const ZipLayout layout = writer.WriteTo(dir / "a.zip");
  ExpectUnzipTestPasses(dir / "a.zip");

  EXPECT_EQ((std::vector<std::string>{"first\\one.txt", "two.bin", "three"}), WalkNames(dir / "a.zip"));
  ZipSearch search;
  ASSERT_EQ(0, FindZipMember(dir / "a.zip", "first\\one.txt", search));
  EXPECT_EQ(0x21, search.Attributes);  // made on MS-DOS
  EXPECT_EQ(nullptr, search.Buffer);   // the first entry: closed already
  CloseZipSearch(search);
  EXPECT_STREQ("first\\one.txt", search.Name);  // entry fields outlive the close

  ASSERT_EQ(0, FindZipMember(dir / "a.zip", "TWO.BIN", search));
  EXPECT_NE(nullptr, search.Buffer);  // found later: left open for the caller
  EXPECT_EQ(0, search.Attributes);    // not made on MS-DOS
  EXPECT_EQ(0x12345678u, search.DateTime);
  EXPECT_EQ(8, search.Method);
  EXPECT_EQ(3000, search.Size);
  // The offset is that of the member's local header, not of its directory entry.
  EXPECT_EQ(static_cast<std::int32_t>(layout.local_header_offsets[1]), search.HeaderOffset);
  EXPECT_EQ(0, FindZipMember(dir / "a.zip", "three", search));
  CloseZipSearch(search);
  CloseZipSearch(search);
}

TEST(ZipReadTest, NamesAreCutAt259CharactersAndFoldOnlyAsciiLetters) {
  ScratchDir dir;
  const std::string long_name(300, 'n');
  ZipWriter writer;
  writer.Add({.name = "maps/\xE9t\xE9.bsp", .data = "latin-1"});
  writer.Add({.name = long_name, .data = "long"});
  // The explicit length of 9 keeps the zero byte and what follows it in the stored name. The
  // decoded name ends at the zero, so the member is found as stop.
  writer.Add({.name = std::string("stop\0here", 9), .data = "zero"});
  writer.WriteTo(dir / "a.zip");

  ZipSearch search;
  EXPECT_EQ(0, FindZipMember(dir / "a.zip", "MAPS\\\xE9T\xE9.BSP", search));
  EXPECT_EQ(1, FindZipMember(dir / "a.zip", "maps\\\xC9t\xE9.bsp", search));  // É is not folded to é
  EXPECT_EQ(0, FindZipMember(dir / "a.zip", long_name.substr(0, 259), search));
  EXPECT_EQ(259u, std::strlen(search.Name));
  // The stored name was cut to 259 characters, so the full 300 no longer equal it.
  EXPECT_EQ(1, FindZipMember(dir / "a.zip", long_name, search));
  EXPECT_EQ(0, FindZipMember(dir / "a.zip", "stop", search));
}

// Lookups against the names the walk decodes, compared letter by letter: names
// of every length up to 20 from bytes at and around the folded ranges, so each
// byte of a compared word meets letters, slashes and their neighbours.
TEST(ZipReadTest, LookupAgreesWithTheWalkedNamesForEveryKindOfByte) {
  // The backquote and { enclose a to z, and @ and [ enclose A to Z. 0xE1 and 0xC1 are a and A with
  // the top bit set: they differ by 0x20 like a letter's two cases, yet must not match each other.
  const std::string alphabet = "aAzZ`{@[/\\.0\xE1\xC1\x81\xFF";
  // The fixed seed makes each run use the same names, so a failure can be repeated.
  std::mt19937 random(5);
  const auto pick = [&] { return alphabet[random() % alphabet.size()]; };
  ScratchDir dir;
  ZipWriter writer;
  for (int i = 0; i < 300; ++i) {
    std::string name;
    for (std::size_t n = 1 + random() % 20; name.size() < n;) name += pick();
    writer.Add({.name = name, .data = "x"});
  }
  writer.WriteTo(dir / "a.zip");
  const std::vector<std::string> walked = WalkNames(dir / "a.zip");
  ASSERT_EQ(300u, walked.size());
  const auto fold = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
  const auto equal = [&](const std::string& stored, const std::string& wanted) {
    if (stored.size() != wanted.size()) return false;
    for (std::size_t i = 0; i < stored.size(); ++i)
      if (fold(stored[i]) != fold(wanted[i])) return false;
    return true;
  };
  for (int i = 0; i < 2000; ++i) {
    // A walked name with letters flipped in case and one byte perhaps replaced, or a fresh name.
    std::string wanted = walked[random() % walked.size()];
    for (char& c : wanted)
      if (std::isalpha(static_cast<unsigned char>(c)) && random() % 2 == 0) c = static_cast<char>(c ^ 0x20);
    // The alphabet has no zero byte and names have at least one character, so the size is not zero
    // here. A slash put in makes the name unfindable, since walked names hold backslashes.
    if (i % 3 == 1) wanted[random() % wanted.size()] = pick();
    if (i % 5 == 2) wanted += pick();
    // Short names often repeat or differ in case only. The lookup must return the earliest in
    // directory order, which is why the exact spelling is compared below.
    const auto first = std::find_if(walked.begin(), walked.end(), [&](const std::string& n) { return equal(n, wanted); });
    ZipSearch search;
    ASSERT_EQ(first == walked.end() ? 1 : 0, FindZipMember(dir / "a.zip", wanted, search)) << wanted;
    if (first != walked.end()) {
      EXPECT_EQ(*first, search.Name);
    }
  }
}

TEST(ZipReadTest, DirectoryJustBelowTheWindowIsReadWholeAndTheFileClosed) {
  ScratchDir dir;
  // The expected capacity is the directory size plus 4, here 127,995 + 4 = 127,999, one below the
  // window size.
  ZipWriter writer = DirectoryOfSize(127999 - 4, false);
  writer.WriteTo(dir / "a.zip");
  ExpectUnzipTestPasses(dir / "a.zip");

  ZipSearch search;
  ASSERT_EQ(0, OpenZipSearch(dir / "a.zip", search));
  EXPECT_EQ(127999, search.Capacity);
  EXPECT_EQ(nullptr, search.File);
  EXPECT_EQ(writer.members().size(), WalkNames(dir / "a.zip").size());
  EXPECT_EQ(0, FindZipMember(dir / "a.zip", BackslashName(NameOf(90000)), search));
}

TEST(ZipReadTest, WindowedDirectoriesFindEveryMemberIncludingStraddlingEntries) {
  ScratchDir dir;
  // The first size plus 4 is exactly 128,000, the smallest that is read through the window; the
  // second needs the window to move several times.
  for (const std::size_t directory_size : {std::size_t{128000 - 4}, std::size_t{400000}}) {
    ZipWriter writer = DirectoryOfSize(directory_size, true);
    writer.WriteTo(dir / "a.zip");
    ExpectUnzipTestPasses(dir / "a.zip");

    ZipSearch search;
    ASSERT_EQ(0, OpenZipSearch(dir / "a.zip", search));
    EXPECT_EQ(128000, search.Capacity);
    EXPECT_NE(nullptr, search.File);
    CloseZipSearch(search);
    EXPECT_EQ(nullptr, search.File);

    std::vector<std::string> expected;
    std::string straddling;  // the first entry that crosses the first window's end
    std::size_t offset = 0;
    for (const ZipMember& m : writer.members()) {
      expected.push_back(BackslashName(m.name));
      const std::size_t end = offset + 46 + m.name.size() + m.comment.size();
      // Entries follow one another without gaps, so at most one can start before the boundary and
      // end after it. One that ends exactly at 128,000 does not count.
      if (offset < 128000 && end > 128000) straddling = expected.back();
      offset = end;
    }
    EXPECT_EQ(expected, WalkNames(dir / "a.zip")) << directory_size;
    // The smaller directory ends before the boundary and has no straddling entry.
    if (directory_size > 128000) {
      ASSERT_FALSE(straddling.empty());
      EXPECT_EQ(0, FindZipMember(dir / "a.zip", straddling, search)) << straddling;
    }
    EXPECT_EQ(0, FindZipMember(dir / "a.zip", expected.back(), search)) << directory_size;
    EXPECT_EQ(1, FindZipMember(dir / "a.zip", "absent", search));
    EXPECT_EQ(nullptr, search.File);
  }
}

TEST(ZipReadTest, WindowedWalkEndsCleanlyWhenAnEntryRunsPastTheEndOfTheFile) {
  ScratchDir dir;
  ZipWriter writer = DirectoryOfSize(300000, true);
  ZipLayout layout;
  std::string bytes = writer.Build(&layout);
  // The last entry claims a comment far longer than what is left of the file,
  // so the walk skips into window space the file could not fill.
  const ZipMember& last_member = writer.members().back();
  // The last entry ends where the end record begins, so its start is found by going back over its
  // fixed part, name and comment.
  const std::size_t last = layout.end_record_offset - (46 + last_member.name.size() + last_member.comment.size());
  // Bytes 32 and 33 of an entry hold its comment length, which becomes 65,535.
  bytes[last + 32] = '\xFF';
  bytes[last + 33] = '\xFF';
  test::WriteBytes(dir / "a.zip", bytes);

  std::vector<std::string> expected;
  for (const ZipMember& m : writer.members()) expected.push_back(BackslashName(m.name));
  EXPECT_EQ(expected, WalkNames(dir / "a.zip"));  // each entry once, nothing decoded from stale bytes
  ZipSearch search;
  EXPECT_EQ(1, FindZipMember(dir / "a.zip", "absent", search));
}

}  // namespace
}  // namespace kv
