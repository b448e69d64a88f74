// The window calculator and the reel tuner: the window enumeration, the calculation's logs and
// payout, the refusal of too many windows, the tuning runs and moving strips between the reels
// and JSON.
#include "engine/core/Random.h"
#include "game/slot_tools/ComboCounterT.h"
#include "game/slot_tools/RTP2reels.h"
#include "game/slot_tools/RTPCalc.h"
#include "tests/game/slot_tools/SlotToolsFixture.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Kestrom::RTP2reels;
using Kestrom::RTPCalc;
using testing_support::LogCapture;

// Builds a machine from JSON and puts one of two tools on its object. The calculator lists every
// combination of reel positions and adds up what the windows pay; the tuner lengthens copies of
// the strips until the payout falls within a band around a target. Most tests use tiny strips, so
// that the counts and percentages can be worked out by hand. Only the explicit calls that set
// strips change the real reels.
class RTPCalcTest : public slot_tools_test::SlotToolsTest {
 protected:
  // The tool shares the machine's object. No frame is run here, so a test that needs started reels
  // runs frames itself.
  template <class T>
  T& Tool(const std::string& json) {
    Machine(json);
    return slot->GetGameObject().AddComponent<T>();
  }
};

TEST_F(RTPCalcTest, WindowsCountWithTheLastReelFastest) {
  RTPCalc& calc =
      Tool<RTPCalc>(R"({"icons": 3, "reels": [{"rows": 1, "strip": [0, 1]}, {"rows": 1, "strip": [0, 1, 2]}]})");
  LogCapture log;
  calc.CreateSlotWindows();
  ASSERT_EQ(calc.slotWindowsList.size(), 6u);
  // 2 x 3 positions make 6 windows, and the index is first x 3 + second: {1, 0} is at 3.
  const std::vector<std::vector<int>> expected{{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}};
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(calc.slotWindowsList[i][0].position, expected[i][0]) << i;
    EXPECT_EQ(calc.slotWindowsList[i][1].position, expected[i][1]) << i;
  }
  EXPECT_TRUE(log.Has(eng::LogLevel::Info, "slotWindows combinations count 6"));
  // The elapsed time varies from run to run, so only its format is checked.
  EXPECT_TRUE(std::regex_match(log.Texts(eng::LogLevel::Info)[0],
                               std::regex(R"(slot windows creation time- elapsed time: \d\d:\d\d:\d\d\.\d\d+)")));
}

TEST_F(RTPCalcTest, AReelWindowWrapsAtTheEndOfTheStrip) {
  RTPCalc& calc = Tool<RTPCalc>(R"({"icons": 10, "reels": [{"rows": 3, "strip": [4, 7, 9]}]})");
  calc.CreateReelWindows(Reel(0));
  // The window at position 2 of the strip 4, 7, 9: it begins with 9 and wraps round to 4 and 7.
  const auto& w = calc.sgReelWindows[0].second[2];
  EXPECT_EQ(w.ordering, (std::vector<int>{9, 4, 7}));
  EXPECT_EQ(w.revOrdering, (std::vector<int>{7, 4, 9}));
  EXPECT_EQ(w.position, 2);
  EXPECT_EQ(w.ToString(), "9, 4, 7");
}

TEST_F(RTPCalcTest, CountersAre32BitAndTooManyWindowsAreRefused) {
  // 300 is more than 8 bits can hold. The counter starts on combination 0, so Next succeeds 299
  // times for 300 combinations; a loop over all of them must use the first one before calling
  // Next.
  Kestrom::ComboCounterT counter(std::vector<uint32_t>{300});
  int steps = 0;
  while (counter.Next()) ++steps;
  EXPECT_EQ(steps, 299);
  EXPECT_EQ(counter.combo, (std::vector<int>{299}));

  std::string strip = "[0";
  // Adds 399 zeros to the first, making 400 positions a reel and 400 x 400 x 400 = 64,000,000
  // windows.
  for (int i = 1; i < 400; ++i) strip += ",0";
  strip += "]";
  RTPCalc& calc = Tool<RTPCalc>(R"({"icons": 1, "reels": [{"strip": )" + strip + R"(}, {"strip": )" + strip +
                                R"(}, {"strip": )" + strip + "}]}");
  try {
    calc.CreateSlotWindows();
    FAIL() << "64 million windows were not refused";
  } catch (const std::length_error& e) {
    EXPECT_STREQ(e.what(), "slot windows: strips of 400 x 400 x 400 positions make more than 50000000 windows");
  }
  // The refusal comes before windows are stored, so the list is still empty.
  EXPECT_TRUE(calc.slotWindowsList.empty());
}

TEST_F(RTPCalcTest, CalcWinLogsItsFiguresAndCallsTheHost) {
  // The 2 x 3 x 2 strips give 12 windows. Two show 0, 0, 0 and pay 20, six start with 1 and pay 6,
  // and two show two scatters and pay 10, together 36. One window has both a leading 1 and the
  // scatters, so 9 windows win, not 10, and 3 lose.
  RTPCalc& calc = Tool<RTPCalc>(R"({"icons": 3, "scatter": 2,
      "reels": [{"rows": 1, "strip": [0, 1]}, {"rows": 1, "strip": [0, 0, 2]}, {"rows": 1, "strip": [0, 2]}],
      "payTable": [{"line": [0, 0, 0], "pay": 10}, {"line": [1, -1, -1], "pay": 1}],
      "scatterPays": [{"count": 2, "pay": 5, "freeSpins": 1}]})");
  // A line count below 1 is raised to 1.
  calc.maxLinesCount = -3;
  calc.lineBet = 2;
  int rebuilt = 0;
  calc.RebuildAction = [&] { ++rebuilt; };
  LogCapture log;
  ASSERT_TRUE(calc.CalcWin());
  EXPECT_EQ(calc.maxLinesCount, 1);
  EXPECT_EQ(rebuilt, 1);
  // 36 in line bets over 12 windows of which 2 are free spins, at 2 a line.
  EXPECT_TRUE(log.Has(eng::LogLevel::Info, "lines count: 1"));
  // The two free-spin windows cost no bet: 12 - 2 = 10 windows at 2 make 20, and 36 / 20 is 180
  // percent.
  EXPECT_TRUE(log.Has(eng::LogLevel::Info, "calcs: 12 ; wins: 9 ;payout %: 180"));
  EXPECT_TRUE(log.Has(eng::LogLevel::Info, "freeSpins: 2"));
  for (const char* line : {"winSlotWindows.Count 9", "looseSlotWindows.Count 3", "winScatterSlotWindows.Count 2",
                           "winJPSlotWindows.Count 0"})
    EXPECT_TRUE(log.Has(eng::LogLevel::Info, line)) << line;
  EXPECT_TRUE(log.Contains("win calc time- elapsed time: "));
}

TEST_F(RTPCalcTest, WindowsAllFreeMakeAnInfinitePayout) {
  // The only window gives a free spin, which leaves 1 - 1 = 0 paid windows to divide by.
  RTPCalc& calc = Tool<RTPCalc>(R"({"icons": 2, "reels": [{"rows": 1, "strip": [0]}],
      "payTable": [{"line": [0], "pay": 1, "freeSpins": 1}]})");
  LogCapture log;
  ASSERT_TRUE(calc.CalcWin());
  EXPECT_TRUE(std::isinf(calc.payoutPercent));
  EXPECT_TRUE(log.HasWarning("payout %: infinite"));
}

// Icon 0 pays on a line of three; icon 1 pays nothing.
constexpr const char* kTunable = R"({"icons": 2,
    "reels": [{"strip": [0, 1]}, {"strip": [0, 1]}, {"strip": [0, 1]}],
    "payTable": [{"line": [0, 0, 0], "pay": 8}]})";

TEST_F(RTPCalcTest, AMachineInTheBandIsLeftAsItIs) {
  RTP2reels& tuner = Tool<RTP2reels>(kTunable);  // 0.125 x 800 = 100 percent
  tuner.targetRTP = 99;
  // The sign of the margin is ignored: the band is 99 - 1.5 to 99 + 1.5, or 97.5 to 100.5, and 100
  // lies inside it.
  tuner.deltaRTP = -1.5f;
  tuner.calculatedReels = {"kept"};
  LogCapture log;
  ASSERT_TRUE(tuner.CalcReels());
  EXPECT_TRUE(log.Has(eng::LogLevel::Info, "payout in range"));
  // A machine already in the band leaves an earlier result untouched.
  EXPECT_EQ(tuner.calculatedReels, std::vector<std::string>{"kept"});
  EXPECT_EQ(tuner.testSlot->testReels[0].symbOrder, (std::vector<int>{0, 1}));
  EXPECT_FLOAT_EQ(tuner.maxRTP, 100.5f);
}

TEST_F(RTPCalcTest, TuningOnlyAppendsAllowedIconsUntilTheBand) {
  RTP2reels& tuner = Tool<RTP2reels>(kTunable);
  // A fixed seed makes the random choices the same in each run.
  eng::Random::InitState(7);
  // The band is 25 to 55 and the machine starts at 100. Each added icon 1 makes the paying line
  // rarer: strips of 3, 3 and 2 positions give 800 / 18, about 44 percent.
  tuner.targetRTP = 40;
  tuner.deltaRTP = 15;
  // avoid_1 is for the first reel and avoid_other for the rest; with icon 0 barred from both, icon
  // 1 is the only one left.
  tuner.avoid_1 = {slot->slotIcons[0]->iconSprite};
  tuner.avoid_other = {slot->slotIcons[0]->iconSprite};
  LogCapture log;
  ASSERT_TRUE(tuner.CalcReels());
  EXPECT_TRUE(log.Has(eng::LogLevel::Info, "first reel icons length: 1"));
  EXPECT_TRUE(log.Contains("end calc, sumPayoutFreeSpins: "));
  EXPECT_TRUE(tuner.InRange()) << tuner.sumPayoutFreeSpins;
  ASSERT_EQ(tuner.calculatedReels.size(), 3u);
  for (size_t r = 0; r < 3; ++r) {
    const auto& strip = tuner.testSlot->testReels[r].symbOrder;
    ASSERT_GE(strip.size(), 2u);
    EXPECT_EQ(strip[0], 0);
    EXPECT_EQ(strip[1], 1);
    for (size_t k = 2; k < strip.size(); ++k) EXPECT_EQ(strip[k], 1) << "icon 0 is avoided";
    EXPECT_EQ(tuner.calculatedReels[r], tuner.testSlot->testReels[r].OrderToJsonString());
  }
  // Each strip is followed by a space, the last one too.
  EXPECT_EQ(tuner.GetCalcReelsJson(),
            tuner.calculatedReels[0] + " " + tuner.calculatedReels[1] + " " + tuner.calculatedReels[2] + " ");
  EXPECT_EQ(Reel(0).symbOrder->size(), 2u) << "the real reels keep their strips";
}

TEST_F(RTPCalcTest, ARunWithoutProgressEndsOnTheKeptStripsFigures) {
  RTP2reels& tuner = Tool<RTP2reels>(kTunable);
  // IncreaseRTP is called directly here, so the test slot, the allowed icons, the starting figures
  // and the band that it works from are set by hand.
  tuner.testSlot = std::make_unique<Kestrom::TestSlot>(*slot, std::vector<Kestrom::LineBehavior*>{},
                                                       std::vector<Kestrom::JackPot*>{}, 1);
  tuner.slotIconsID_1 = tuner.slotIconsID_2 = {1};  // icon 1 only ever lowers the payout
  tuner.testSlot->GetPayout(tuner.sumPayOut, tuner.sumPayoutFreeSpins);
  // The band lies above the starting 100 while the only allowed icon lowers the payout, so no
  // trial can be kept and the run ends at its limit of trials.
  tuner.minRTP = 200;
  tuner.maxRTP = 210;
  LogCapture log;
  tuner.IncreaseRTP();
  EXPECT_TRUE(log.Has(eng::LogLevel::Info, "target not reached, calcs: 999"));
  // Trials overwrite the figures, so after the last rejected one they must again match the strips
  // that were kept.
  EXPECT_DOUBLE_EQ(tuner.sumPayoutFreeSpins, 100) << "the figures of the kept strips";
  EXPECT_TRUE(log.Has(eng::LogLevel::Info, "sumPayoutFreeSpins: 100"));
  EXPECT_EQ(tuner.testSlot->testReels[0].symbOrder.size(), 2u);
}

TEST_F(RTPCalcTest, StripsMoveBetweenTheReelsAndJson) {
  RTP2reels& tuner = Tool<RTP2reels>(kTunable);
  Frames(2);  // the reels know their icons once started
  tuner.SaveBaseReels();
  EXPECT_EQ(tuner.baseReels, std::vector<std::string>(3, R"({"list":[0,1]})"));
  EXPECT_EQ(tuner.GetCurrReelsJson(), std::string(R"({"list":[0,1]} )") + R"({"list":[0,1]} )" + R"({"list":[0,1]} )");
  // The pay line of three reels is filled up with -1 to five places.
  EXPECT_NE(tuner.GetPaytableJson().find(R"("line":[0,0,0,-1,-1])"), std::string::npos);

  LogCapture log;
  // Two strips for three reels: the count must match.
  tuner.SetReels({R"({"list":[1,1,0]})", R"({"list":[1]})"});
  EXPECT_TRUE(log.HasError("Failed to set reels"));
  // The first item is good but the second is empty text. The whole list is checked before a reel
  // is touched, so reel 0 keeps its strip.
  tuner.SetReels({R"({"list":[1,1,0]})", "", R"({"list":[1]})"});
  EXPECT_TRUE(log.HasError("Failed item in reels list"));
  EXPECT_EQ(*Reel(0).symbOrder, (std::vector<int>{0, 1})) << "a refused call changes no reel";

  // A JSON list without entries is accepted, unlike empty text, but leaves its reel as it was.
  tuner.calculatedReels = {R"({"list":[1,1,0]})", R"({"list":[1]})", R"({"list":[]})"};
  tuner.SetNewReels();
  EXPECT_EQ(*Reel(0).symbOrder, (std::vector<int>{1, 1, 0}));
  EXPECT_EQ(*Reel(1).symbOrder, (std::vector<int>{1}));
  EXPECT_EQ(*Reel(2).symbOrder, (std::vector<int>{0, 1})) << "an empty list keeps the strip";
  // Puts back the strips stored by SaveBaseReels, which therefore had to run before the reels were
  // changed.
  tuner.SetBaseReels();
  EXPECT_EQ(*Reel(0).symbOrder, (std::vector<int>{0, 1}));
}

}  // namespace
