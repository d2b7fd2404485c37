/*
 * Checks how timedemo results are picked out of a game's console output and given to the right
 * demos. The console text holds marker lines, printed by an echo command before each demo, and
 * result lines printed by the engine. The two line parsers are tested alone first. TimedemoCapture
 * then joins them: it takes text in pieces of any size, puts the lines together again, and stores
 * a result under the number of the last marker seen.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/TimedemoCapture.h"

namespace kv {
namespace {

TEST(TimedemoLine, ReadsBothEngineForms) {
  const auto old_form = ParseTimedemoLine("1260 frames, 12.6 seconds: 100.0 fps");
  // Stops the test here on a failed parse, since the checks below read through the optional.
  ASSERT_TRUE(old_form);
  EXPECT_EQ(old_form->frames, 1260);
  EXPECT_DOUBLE_EQ(old_form->seconds, 12.6);
  EXPECT_DOUBLE_EQ(old_form->fps, 100.0);
  EXPECT_FALSE(old_form->has_frame_times);

  // This form has neither comma nor colon and ends with four frame times: minimum, average,
  // maximum and deviation. The carriage return at the end must not spoil the match.
  const auto new_form = ParseTimedemoLine("2051 frames  4.2 seconds 488.3 fps 1.0/2.0/17.0/0.9 ms\r");
  ASSERT_TRUE(new_form);
  EXPECT_EQ(new_form->frames, 2051);
  EXPECT_DOUBLE_EQ(new_form->seconds, 4.2);
  EXPECT_DOUBLE_EQ(new_form->fps, 488.3);
  ASSERT_TRUE(new_form->has_frame_times);
  EXPECT_DOUBLE_EQ(new_form->min_ms, 1.0);
  EXPECT_DOUBLE_EQ(new_form->avg_ms, 2.0);
  EXPECT_DOUBLE_EQ(new_form->max_ms, 17.0);
  EXPECT_DOUBLE_EQ(new_form->stddev_ms, 0.9);
}

TEST(TimedemoLine, RefusesLinesThatOnlyLookLikeResults) {
  // The whole line has to match, from the first digit to the last unit. Numbers are plain
  // decimals: no sign, no exponent, no bare trailing point, and no frame count too large for its
  // type.
  for (const char* line : {
           "",
           "frames, 12.6 seconds: 100.0 fps",
           "1260 frames, 12.6 seconds 100.0 fps",           // old form without its colon
           "1260 frames 12.6 seconds 100.0 fps",            // new form without frame times
           "1260 frames 12.6 seconds 100.0 fps 1.0/2.0/3.0 ms",
           "1260 frames, 12.6 seconds: 100.0 fps trailing",
           "Bob: 1260 frames, 12.6 seconds: 100.0 fps",     // said in the demo's chat
           "-5 frames, 12.6 seconds: 100.0 fps",
           "1e9 frames, 12.6 seconds: 100.0 fps",
           "1260.5 frames, 12.6 seconds: 100.0 fps",
           "99999999999999999999 frames, 1 seconds: 1 fps",
           "1260 frames, 12. seconds: 100.0 fps",
           "1260 frames, nan seconds: inf fps",
       }) {
    EXPECT_FALSE(ParseTimedemoLine(line)) << line;
  }
}

TEST(ChainMarker, RoundTripsThroughTheConsoleEcho) {
  const std::string command = ChainMarkerCommand(12);
  // Searching backwards from position 0 can only match at the start, so this asks whether the
  // command begins with "echo ". The five characters cut off below leave just what the console
  // prints.
  ASSERT_EQ(command.rfind("echo ", 0), 0u);
  EXPECT_EQ(ParseChainMarker(command.substr(5)), 12u);
  EXPECT_EQ(ParseChainMarker(command.substr(5) + "\r"), 12u);
  for (const char* line : {"kinoreel-vezidir-demo", "kinoreel-vezidir-demo 0", "kinoreel-vezidir-demo 07",
                           "kinoreel-vezidir-demo 3x", "Bob: kinoreel-vezidir-demo 3",
                           "kinoreel-vezidir-demo 99999999999"})
    EXPECT_FALSE(ParseChainMarker(line)) << line;
}

// The line the console shows when the chain reaches demo n, counted from 1.
std::string Marker(int n) { return ChainMarkerCommand(n).substr(5) + "\n"; }

TEST(TimedemoCapture, GivesEachResultToTheDemoOfTheMarkerBeforeIt) {
  TimedemoCapture capture(4);
  const std::string console =
      "Loading...\n1 frames, 1.0 seconds: 1.0 fps\n"         // before any marker: nobody's
      + Marker(1) + "100 frames, 1.0 seconds: 100.0 fps\n"  // demo 1
      + "100 frames, 9.0 seconds: 11.1 fps\n"                // repeated: the first one stays
      + Marker(2) + "ERROR: couldn't open demos/gone.dm_68\n"  // demo 2 failed to load
      + Marker(3) + "300 frames 3.0 seconds 100.0 fps 1.0/10.0/20.0/2.5 ms\n"
      + Marker(4) + "400 frames, 4.0";                       // cut off: the engine died
  // Fed in pieces that cut lines anywhere.
  for (std::size_t i = 0; i < console.size(); i += 7) capture.Feed(std::string_view(console).substr(i, 7));
  // The last piece has no line end, so it is still waiting in the capture. Finish closes it, and
  // as half a result it counts for nothing.
  capture.Finish();

  // Results are stored from 0 while markers count from 1, so results[1] belongs to demo 2, which
  // failed to load and stays empty.
  const auto& results = capture.Results();
  ASSERT_EQ(results.size(), 4u);
  ASSERT_TRUE(results[0]);
  EXPECT_EQ(results[0]->frames, 100);
  EXPECT_DOUBLE_EQ(results[0]->seconds, 1.0);
  EXPECT_FALSE(results[1]);
  ASSERT_TRUE(results[2]);
  EXPECT_EQ(results[2]->frames, 300);
  EXPECT_FALSE(results[3]);
  EXPECT_FALSE(capture.Complete());
}

TEST(TimedemoCapture, ALoopedChainEndsTheRunAtItsSecondPass) {
  TimedemoCapture capture(2);
  // The second Marker(1) shows that the chain has started over. The run is complete at that point
  // although demo 2 has no result, and the figures 20 and 30 of the second pass are not taken.
  capture.Feed(Marker(1) + "10 frames, 1.0 seconds: 10.0 fps\n" + Marker(2) + Marker(1) +
               "20 frames, 1.0 seconds: 20.0 fps\n" + Marker(2) + "30 frames, 1.0 seconds: 30.0 fps\n");
  EXPECT_TRUE(capture.Complete());
  ASSERT_TRUE(capture.Results()[0]);
  EXPECT_EQ(capture.Results()[0]->frames, 10);
  EXPECT_FALSE(capture.Results()[1]);
}

TEST(TimedemoCapture, IgnoresMarkersOutsideTheChainAndOverlongLines) {
  TimedemoCapture capture(1);
  const std::string overlong(100000, 'x');
  // Marker 5 lies outside a chain of one demo and is ignored. The first result text stands at the
  // end of the overlong line, so it is dropped with that line and not read as a line of its own.
  // Demo 1 is still current afterwards and gets the 11 frames.
  capture.Feed(Marker(5) + Marker(1) + overlong + "10 frames, 1.0 seconds: 10.0 fps\n" +
               "11 frames, 1.0 seconds: 11.0 fps\n");
  ASSERT_TRUE(capture.Results()[0]);
  EXPECT_EQ(capture.Results()[0]->frames, 11);
  EXPECT_TRUE(capture.Complete());
}

}  // namespace
}  // namespace kv
