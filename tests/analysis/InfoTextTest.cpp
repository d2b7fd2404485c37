#include "analysis/InfoText.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace kv {
namespace {

TEST(InfoValue, FirstOccurrenceOfKeyAndBackslash) {
  const struct {
    const char* text;
    const char* key;
    const char* value;
  } cases[] = {
      {"Sarge\\model\\sarge/red\\skill\\4\\", "\\model", "sarge/red"},
      {"Sarge\\model\\sarge/red\\skill\\4\\", "\\skill", "4"},
      {"Sarge\\model\\sarge\\", "\\t", "-1"},
      {"Sarge\\t\\\\model\\x\\", "\\t", ""},                  // empty value kept
      {"Sarge\\tt\\5\\t\\2\\", "\\t", "2"},
      {"\\a\\one\\a\\two", "\\a", "one"},                     // first occurrence wins
      {"\\a\\last", "\\a", "last"},                           // value runs to the end
      {"\\Model\\x\\", "\\model", "-1"},                      // case-sensitive
      {"\\name\\see \\model\\ here\\model\\real\\", "\\model", " here"},  // plain search
      {"\\modelx\\1\\model\\2", "\\model", "2"},         // the key must end before a backslash
      {"\\a\\1\\model", "\\model", "-1"},                   // no backslash after the key at the end
      {"", "\\model", "-1"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(InfoValue(c.text, c.key), c.value) << c.text;
    EXPECT_EQ(FindInfoValue(c.text, c.key).value_or("-1"), c.value) << c.text;
  }
}

// The value of the first or the last place where key + "\" stands, found
// by trying every position.
std::optional<std::string_view> ValueAtEachPosition(std::string_view text, std::string_view key, bool last) {
  std::optional<std::string_view> found;
  const std::string pattern = std::string(key) + "\\";
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text.substr(at).starts_with(pattern)) {
      const std::string_view rest = text.substr(at + pattern.size());
      found = rest.substr(0, rest.find('\\'));
      if (!last) break;
    }
  }
  return found;
}

// Texts of a few letters and backslashes cover keys at either end, keys
// inside values, empty keys and values, and runs of one key.
TEST(FindInfoValues, FindWhatEachKeyAloneFinds) {
  std::mt19937 random(7);
  const std::string_view letters = "\\\\aab";
  for (int round = 0; round < 20000; ++round) {
    std::string text(random() % 14, ' ');
    for (char& c : text) c = letters[random() % letters.size()];
    InfoKeyLookup lookups[] = {{"\\a", false, {}}, {"\\a", true, {}}, {"\\ab", false, {}},
                               {"\\b", true, {}},  {"\\", false, {}},   {"\\ba", false, {}}};
    FindInfoValues(text, lookups);
    for (const InfoKeyLookup& lookup : lookups) {
      if (!lookup.last) {
        EXPECT_EQ(lookup.value, FindInfoValue(text, lookup.key)) << text << " " << lookup.key;
      }
      EXPECT_EQ(lookup.value, ValueAtEachPosition(text, lookup.key, lookup.last)) << text << " " << lookup.key;
    }
  }
}

TEST(ServerInfoValue, SearchesServerThenSystemInfo) {
  DemoInfo info;
  info.server_info =
      "\\sv_hostname\\Arena\\com_gamename\\Quake3Arena\\gamename\\cpma\\sv_pure\\1\\g_needpass\\\\sv_serverid\\9\\sv_pure\\0\\";
  EXPECT_EQ(ServerInfoValue(info, "sv_hostname"), "Arena");
  EXPECT_EQ(ServerInfoValue(info, "sv_pure"), "1");
  EXPECT_EQ(ServerInfoValue(info, "sv_serverid"), "9");
  EXPECT_EQ(ServerInfoValue(info, "g_needpass"), "");
  // Whole keys only: a key that ends another key is not that key.
  EXPECT_EQ(ServerInfoValue(info, "hostname"), "-1");
  EXPECT_EQ(ServerInfoValue(info, "gamename"), "cpma");
  EXPECT_EQ(ServerInfoValue(info, "timelimit"), "-1");
  EXPECT_EQ(ServerInfoValue(DemoInfo{}, "sv_hostname"), "-1");
}

TEST(Formatters, YesNoAndLimitTexts) {
  const struct {
    const char* value;
    const char* yes_no;
    const char* limit;
  } cases[] = {
      {"0", "NO", "N/S"},   {"1", "YES", "1"},   {"-1", "N/A", "N/A"},
      {"", "N/A", ""},      {"20", "N/A", "20"}, {"00", "N/A", "00"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(YesNoText(c.value), c.yes_no) << c.value;
    EXPECT_EQ(LimitText(c.value), c.limit) << c.value;
  }
}

}  // namespace
}  // namespace kv
