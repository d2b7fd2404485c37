/*
 * Checks one table in both directions: each text must split into its words, and those words must
 * join back to exactly that text.
 */
#include "core/CommandWords.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

using Words = std::vector<std::string>;

TEST(CommandWords, SplitAndJoinAreEachOthersInverse) {
  struct Case {
    std::string text;
    Words words;
  };
  // The joined text carries quotes just around words that are empty or hold a blank or tab.
  const Case cases[] = {
      {"", {}},
      {"+set fs_basepath /usr/lib/openarena", {"+set", "fs_basepath", "/usr/lib/openarena"}},
      {"+set fs_basepath \"/games/quake 3\"", {"+set", "fs_basepath", "/games/quake 3"}},
      {"a \"\" \"\t\"", {"a", "", "\t"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SplitCommandWords(c.text), c.words) << c.text;
    EXPECT_EQ(JoinCommandWords(c.words), c.text);
  }
  // Runs of blanks and tabs separate like one blank.
  EXPECT_EQ(SplitCommandWords("  a \t b  "), (Words{"a", "b"}));
}

}  // namespace
}  // namespace kv
