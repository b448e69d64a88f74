/*
 * Checks command-line parsing from both sides: accepted lists must yield the expected fields, and
 * rejected ones must throw an OptionError whose text helps the user find the mistake. The replay
 * options get a test of their own, for the seed's range and the conversion of the start time to
 * UTC.
 */
#include "app/AppOptions.h"

#include <gtest/gtest.h>

using app::AppOptions;
using app::OptionError;

TEST(AppOptionsTest, ParsesEveryOption) {
  auto o = AppOptions::Parse({"--headless", "--frames", "120", "--seconds", "2.5", "--data-dir", "/tmp/q", "--settings",
                              "s.toml", "--verbose", "--window", "540x960", "--script", "play.txt"});
  EXPECT_TRUE(o.headless);
  EXPECT_TRUE(o.verbose);
  EXPECT_EQ(o.frames, 120);
  EXPECT_DOUBLE_EQ(*o.seconds, 2.5);
  EXPECT_EQ(o.dataDir, "/tmp/q");
  EXPECT_EQ(o.settingsFile, "s.toml");
  EXPECT_EQ(o.scriptFile, "play.txt");
  EXPECT_EQ(o.window, std::make_pair(540, 960));
  // Parsed apart from the list above because that one has --headless, which a screenshot does not
  // allow; a screenshot also needs --frames or --seconds.
  EXPECT_EQ(AppOptions::Parse({"--seconds", "1", "--screenshot", "shot.png"}).screenshotFile, "shot.png");
  // A repeated option keeps its last value, in either spelling.
  EXPECT_EQ(AppOptions::Parse({"--frames", "1", "--frames=7"}).frames, 7);
}

TEST(AppOptionsTest, RejectsBadInputWithAMessageNamingIt) {
  struct Case {
    std::vector<std::string> args;
    // Text the message must contain: the option, the offending value, or another option that is
    // missing or in conflict.
    std::string mentions;
  };
  // The cases cover missing values, bad numbers, values out of range and options that conflict or
  // need each other. The seed 4294967296 is one past the 32-bit maximum, and 30 February is well
  // formed but no real date.
  for (const auto& c : std::vector<Case>{{{"--frames"}, "--frames"},
                                         {{"--frames", "ten"}, "ten"},
                                         {{"--frames", "-3"}, "--frames"},
                                         {{"--seconds", "0"}, "--seconds"},
                                         {{"--window", "540"}, "540"},
                                         {{"--window", "10x10"}, "10x10"},
                                         {{"--screenshot"}, "--screenshot"},
                                         {{"--screenshot", "a.png"}, "--frames or --seconds"},
                                         {{"--screenshot", "a.png", "--frames", "5", "--headless"}, "--headless"},
                                         {{"--seed", "-1"}, "--seed"},
                                         {{"--seed", "1.5"}, "1.5"},
                                         {{"--seed", "4294967296"}, "--seed"},
                                         {{"--simulated-time", "--start-time", "yesterday"}, "--start-time"},
                                         {{"--simulated-time", "--start-time", "2026-02-30T09:00:00.0000000Z"},
                                          "--start-time"},
                                         {{"--start-time", "2026-12-26T09:00:00.0000000Z"}, "--simulated-time"},
                                         {{"--simulated-time", "--window", "540x960"}, "headless"},
                                         {{"--bogus"}, "--bogus"},
                                         {{"--headless", "stray"}, "stray"}}) {
    try {
      AppOptions::Parse(c.args);
      // Reached only when Parse did not throw. An exception of another type is not caught here and
      // fails the test too.
      ADD_FAILURE() << "accepted " << c.args[0];
    } catch (const OptionError& e) {
      EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
    }
  }
}

TEST(AppOptionsTest, ReplayOptionsGiveTheSeedAndTheDeviceClockStartInUniversalTime) {
  auto o = AppOptions::Parse({"--headless", "--seed", "4294967295", "--simulated-time", "--start-time",
                              "2026-12-26T09:00:00.0000000+09:00"});
  // The largest 32-bit value must be accepted; the rejection test has the next number up.
  EXPECT_EQ(o.seed, 4294967295u);
  EXPECT_TRUE(o.simulatedTime);
  // ASSERT stops the test here, since the following lines dereference startTime.
  ASSERT_TRUE(o.startTime);
  EXPECT_EQ(o.startTime->Kind(), eng::DateTimeKind::Utc);
  // 09:00 at an offset of +09:00 is midnight UTC on the same day.
  EXPECT_EQ(*o.startTime, eng::DateTime(2026, 12, 26, 0, 0, 0, eng::DateTimeKind::Utc));
  EXPECT_EQ(*AppOptions::Parse({"--simulated-time", "--start-time", "2026-12-26T09:00:00.0000000Z"}).startTime,
            eng::DateTime(2026, 12, 26, 9, 0, 0, eng::DateTimeKind::Utc));
  // Options that were not given must stay unset rather than take a default seed or start time.
  const auto plain = AppOptions::Parse({"--headless"});
  EXPECT_FALSE(plain.seed);
  EXPECT_FALSE(plain.simulatedTime);
  EXPECT_FALSE(plain.startTime);
}
