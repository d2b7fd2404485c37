#include "library/DemoFilter.h"

#include <gtest/gtest.h>

#include "tests/analysis/LocalTime.h"

namespace kv {
namespace {

DemoSearchText Scanned() {
  IndexedDemo facts;
  facts.players = {{"^1Big ^7Boss", "Big Boss", 1, 12}, {"Zed", "Zed", 2, 3}};
  facts.server_name = "Friday Night CTF";
  facts.game_type = "Capture the Flag";
  facts.game_type_number = 4;
  facts.game_name = "baseoa";
  facts.recorded = test::LocalTime(2011, 6, 1, 12, 0, 0);
  return SearchTextOf(DemoEntry{"Final Round.dm_68", "Q3CTF1", "00:10:00", false}, &facts);
}

TEST(DemoFilter, Language) {
  const DemoSearchText scanned = Scanned();
  const DemoSearchText unscanned = SearchTextOf(DemoEntry{"Final Round.dm_68", "q3ctf1", "00:10:00", false}, nullptr);
  const DemoSearchText no_map = SearchTextOf(DemoEntry{"nomap", "-1", "00:00:01", true}, nullptr);
  const struct {
    const char* filter;
    bool scanned;    // shows the scanned demo
    bool unscanned;  // shows the same demo before its scan
  } cases[] = {
      {"", true, true},
      {"   ", true, true},
      {"final", true, true},                // the name
      {"FINAL round", true, true},          // every word, any case
      {"q3ctf", true, true},                // the map
      {"boss", true, false},                // a player
      {"big boss", true, false},            // two words, each anywhere
      {"\"big boss\"", true, false},        // one quoted word, blanks and all
      {"\"boss big\"", false, false},
      {"^1big", false, false},              // colour codes are not part of names
      {"friday", true, false},              // the server
      {"map:ctf1", true, true},
      {"MAP:CTF1", true, true},
      {"map:final", false, false},          // narrowed to the map
      {"player:zed", true, false},
      {"player:final", false, false},
      {"player:\"big boss\"", true, false},
      {"type:capture", true, false},
      {"type:4", true, false},              // the game type's number, whole
      {"type:1", false, false},
      {"game:baseoa", true, false},
      {"game:cpma", false, false},
      {"year:2011", true, false},
      {"year:2012", false, false},
      {"year:soon", false, false},
      {"-zed", false, true},                // excluded
      {"-player:zed", false, true},
      {"-\"big boss\" final", false, true},
      {"-year:2012", true, true},
      {"-nothing", true, true},
      {"final -", true, true},              // a lone "-" or empty field narrows nothing
      {"map:", true, true},
      {"\"\"", true, true},
      {"foo:bar", false, false},            // an unknown prefix is a plain word
      {"\"map:q3\"", false, false},         // a quoted prefix is a plain word too
      {"nomatch final", false, false},
      {"zed\nboss", true, false},           // a line break parts words
  };
  for (const auto& c : cases) {
    const DemoFilter filter(c.filter);
    EXPECT_EQ(filter.Matches(scanned), c.scanned) << "\"" << c.filter << "\"";
    EXPECT_EQ(filter.Matches(unscanned), c.unscanned) << "\"" << c.filter << "\" before the scan";
  }
  EXPECT_TRUE(DemoFilter("").Empty());
  EXPECT_TRUE(DemoFilter(" - ").Empty());
  EXPECT_FALSE(DemoFilter("x").Empty());
  EXPECT_FALSE(DemoFilter("1").Matches(no_map));  // a missing map is no "-1"
  EXPECT_TRUE(DemoFilter("foo:bar").Matches(SearchTextOf(DemoEntry{"foo:bar", "-1", "", true}, nullptr)));
}

TEST(DemoFilter, AWordIsFoundAtEveryPlaceOfTextsOfEveryLength) {
  // The search looks at sixteen places at a time and at the last ones apart:
  // a word must be found wherever it stands, and a near miss nowhere.
  for (const std::string word : {"ab", "abc", "cooller"}) {
    for (std::size_t length = word.size(); length <= 70; ++length) {
      for (std::size_t at = 0; at + word.size() <= length; ++at) {
        std::string name(length, 'x');
        name.replace(at, word.size(), word);
        DemoSearchText demo;
        demo.name = name;
        EXPECT_TRUE(DemoFilter(word).Matches(demo)) << word << " in " << name;
        // Its last byte, then a byte inside it, changed.
        for (const std::size_t changed : {word.size() - 1, std::size_t{1}}) {
          std::string miss = name;
          miss[at + changed] = 'y';
          demo.name = miss;
          EXPECT_FALSE(DemoFilter(word).Matches(demo)) << word << " in " << miss;
        }
      }
    }
  }
}

}  // namespace
}  // namespace kv
