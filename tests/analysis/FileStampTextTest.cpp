/*
 * Checks the two texts made from a file's size and time stamp. SizeText gets its decimal separator
 * from the caller, while RecordedText follows the C locale, which is global to the process, so
 * each of its tests sets the locale first.
 */
#include "analysis/FileStampText.h"

#include <clocale>
#include <ctime>

#include <gtest/gtest.h>

#include "tests/analysis/LocalTime.h"

namespace kv {
namespace {

TEST(SizeText, KilobytesBelowOneMegabyteThenMegabytesWithTwoDecimals) {
  const struct {
    std::uint64_t size;
    const char* text;
  } cases[] = {
      {0, "0 KB"},
      {1023, "0 KB"},
      {1024, "1 KB"},
      {1048575, "1023 KB"},
      {1048576, "1.00 MB"},
      {1572864, "1.50 MB"},
      {1179648, "1.13 MB"},            // exactly 1.125: half rounds up
      {1048576 * 2 - 1, "2.00 MB"},    // rounding carries into the whole part
      {52428800, "50.00 MB"},
      {UINT64_MAX, "17592186044416.00 MB"},
  };
  // Kilobytes are cut off, megabytes rounded: 1048575 bytes stay at 1023 KB, yet one byte below 2
  // MB shows 2.00. The largest size must not overflow while its decimals are worked out.
  for (const auto& c : cases) EXPECT_EQ(SizeText(c.size, "."), c.text) << c.size;
}

TEST(SizeText, UsesTheGivenDecimalSeparator) {
  EXPECT_EQ(SizeText(1572864, ","), "1,50 MB");
  EXPECT_EQ(SizeText(1048575, ","), "1023 KB");
}

// A time on 29 February 2024, local time.
std::time_t LocalTime(int hour, int minute, int second) {
  return test::LocalTime(2024, 2, 29, hour, minute, second);
}

TEST(RecordedText, ShortDateAndLongTimeInTheLocaleWithTwoSecondSteps) {
  std::setlocale(LC_ALL, "C");
  EXPECT_EQ(RecordedText(LocalTime(23, 59, 58)), "02/29/24 23:59:58");
  EXPECT_EQ(RecordedText(LocalTime(23, 59, 59)), "02/29/24 23:59:58");
  EXPECT_EQ(RecordedText(LocalTime(0, 0, 2)), "02/29/24 00:00:02");
  EXPECT_EQ(RecordedText(LocalTime(12, 0, 0)), "02/29/24 12:00:00");
}

// The seconds are rounded down to even before the check for midnight, so 00:00:01 becomes 00:00:00
// and loses its time as well.
TEST(RecordedText, TimeLeftOutAtMidnight) {
  std::setlocale(LC_ALL, "C");
  EXPECT_EQ(RecordedText(LocalTime(0, 0, 0)), "02/29/24");
  EXPECT_EQ(RecordedText(LocalTime(0, 0, 1)), "02/29/24");
}

}  // namespace
}  // namespace kv
