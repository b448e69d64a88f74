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
  EXPECT_EQ(AppOptions::Parse({"--seconds", "1", "--screenshot", "shot.png"}).screenshotFile, "shot.png");
  // A repeated option keeps its last value, in either spelling.
  EXPECT_EQ(AppOptions::Parse({"--frames", "1", "--frames=7"}).frames, 7);
}

TEST(AppOptionsTest, RejectsBadInputWithAMessageNamingIt) {
  struct Case {
    std::vector<std::string> args;
    std::string mentions;
  };
  for (const auto& c : std::vector<Case>{{{"--frames"}, "--frames"},
                                         {{"--frames", "ten"}, "ten"},
                                         {{"--frames", "-3"}, "--frames"},
                                         {{"--seconds", "0"}, "--seconds"},
                                         {{"--window", "540"}, "540"},
                                         {{"--window", "10x10"}, "10x10"},
                                         {{"--screenshot"}, "--screenshot"},
                                         {{"--screenshot", "a.png"}, "--frames or --seconds"},
                                         {{"--screenshot", "a.png", "--frames", "5", "--headless"}, "--headless"},
                                         {{"--bogus"}, "--bogus"},
                                         {{"--headless", "stray"}, "stray"}}) {
    try {
      AppOptions::Parse(c.args);
      ADD_FAILURE() << "accepted " << c.args[0];
    } catch (const OptionError& e) {
      EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
    }
  }
}
