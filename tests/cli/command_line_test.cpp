// Reading the command line: modes, names, switches, and the lines that make
// no sense.

#include "cli/CommandLine.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

struct LineCase {
  std::vector<std::string> arguments;
  CommandMode mode;
  std::vector<std::string> names;
  // The table's three trailing values follow this order, so false, true, true means loop and
  // timedemo without json.
  bool json, loop, timedemo;
};

// Switches may stand before or after the names, and a mode may be repeated. After -- everything is
// a name, even --odd.dm3, and a lone - is a name too.
TEST(CommandLine, GoodLines) {
  const LineCase cases[] = {
      {{}, CommandMode::Window, {}, false, false, false},
      {{"a.dm_68", "b.dm3"}, CommandMode::Window, {"a.dm_68", "b.dm3"}, false, false, false},
      {{"--json", "--info", "a.dm3", "b.dm3"}, CommandMode::Info, {"a.dm3", "b.dm3"}, true, false, false},
      {{"--list", "demos"}, CommandMode::List, {"demos"}, false, false, false},
      {{"--play", "a.dm3", "--timedemo", "--loop"}, CommandMode::Play, {"a.dm3"}, false, true, true},
      {{"--info", "--", "--odd.dm3", "-"}, CommandMode::Info, {"--odd.dm3", "-"}, false, false, false},
      {{"--version"}, CommandMode::Version, {}, false, false, false},
      {{"--info", "--info", "a.dm3"}, CommandMode::Info, {"a.dm3"}, false, false, false},
      // Help wins over whatever else the line holds, errors included.
      {{"--play", "--bogus", "-h"}, CommandMode::Help, {}, false, false, false},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    const CommandLine line = ParseCommandLine(c.arguments);
    // An empty error is what marks a line as good, so it is checked first.
    EXPECT_EQ(line.error, "");
    EXPECT_EQ(line.mode, c.mode);
    EXPECT_EQ(line.names, c.names);
    EXPECT_EQ(line.json, c.json);
    EXPECT_EQ(line.loop, c.loop);
    EXPECT_EQ(line.timedemo, c.timedemo);
  }
}

// Info and play need at least one name, list exactly one, and version none. Two different modes
// clash, json needs a mode that prints it, and loop does not go with info. Unknown switches are
// refused with one dash or two.
TEST(CommandLine, BadUsage) {
  const std::vector<std::string> cases[] = {
      {"--info"},
      {"--play", "--loop"},
      {"--list"},
      {"--list", "a", "b"},
      {"--info", "a.dm3", "--list", "b"},
      {"--json", "a.dm3"},
      {"--loop", "--info", "a.dm3"},
      {"--version", "a.dm3"},
      {"--frobnicate"},
      {"-x", "a.dm3"},
  };
  for (const auto& arguments : cases) {
    SCOPED_TRACE(::testing::PrintToString(arguments));
    // Only the presence of an error counts, so its wording may change freely.
    EXPECT_NE(ParseCommandLine(arguments).error, "");
  }
}

}  // namespace
}  // namespace kv
