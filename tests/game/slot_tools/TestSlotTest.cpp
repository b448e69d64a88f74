// The payout model: its build (scene or generated lines, the full pay table, jackpots), the
// analytic payout, the rows a window shows and the win search over windows.
#include "game/slot/kestrom/LineBehavior.h"
#include "game/slot/kestrom/ReelStops.h"
#include "game/slot_tools/TestSlot.h"
#include "tests/game/slot_tools/SlotToolsFixture.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using Kestrom::ReelWindow;
using Kestrom::TestSlot;
using testing_support::LogCapture;

using Windows = std::vector<std::vector<ReelWindow>>;

// A machine window of single-row reels showing the given icons.
std::vector<ReelWindow> Shows(const std::vector<std::vector<int>>& reels, const std::vector<int>& positions = {}) {
  // Without positions every reel rests at 0. When they are given there must be one per reel, since
  // they are indexed by the same counter.
  std::vector<ReelWindow> w;
  for (size_t r = 0; r < reels.size(); ++r) w.emplace_back(reels[r], positions.empty() ? 0 : positions[r]);
  return w;
}

class TestSlotTest : public slot_tools_test::SlotToolsTest {
 protected:
  // The machine has to be built first: SceneLines takes no machine and looks in the scene, and the
  // jackpots are read from slot. maxLines limits the generated lines that are used when the scene
  // has none.
  TestSlot Model(const std::string& json, int maxLines = 1) {
    Machine(json);
    return TestSlot(*slot, TestSlot::SceneLines(), TestSlot::MachineJackPots(*slot), maxLines);
  }
};

// Icon 2 fills half of every strip.
constexpr const char* kHalfTwos =
    R"({"icons": 4, "reels": [{"strip": [2, 2, 0, 1]}, {"strip": [2, 0, 2, 1]}, {"strip": [0, 2, 1, 2]}],
        "payTable": [{"line": [2, 2, 2], "pay": 10}, {"line": [2, 2, -1], "pay": 2}]})";

TEST_F(TestSlotTest, GeneratedLinesRunThroughTheFirstPositionsLastReelFastest) {
  TestSlot one = Model(kHalfTwos, 1);
  ASSERT_EQ(one.LinesCount(), 1);
  EXPECT_EQ(one.testSlotLines[0].testRayCasters, (std::vector<int>{0, 0, 0}));
  // Three rows on three reels give 3 x 3 x 3 = 27 lines, so the limit of 100 is never reached.
  // Counting with the last reel fastest puts (0, 0, 1) at index 1 and (2, 2, 2) at index 26.
  TestSlot all = Model(kHalfTwos, 100);
  ASSERT_EQ(all.LinesCount(), 27);
  EXPECT_EQ(all.testSlotLines[1].testRayCasters, (std::vector<int>{0, 0, 1}));
  EXPECT_EQ(all.testSlotLines[26].testRayCasters, (std::vector<int>{2, 2, 2}));
  // A limit below one is raised to one, so a model keeps at least one line.
  EXPECT_EQ(Model(kHalfTwos, -3).maxLinesCount, 1);
}

TEST_F(TestSlotTest, ProbabilitiesFollowTheStripsAndTheFirstAnyEntry) {
  TestSlot m = Model(kHalfTwos);
  // Icon 2 fills half of each strip: 0.5 x 0.5 x 0.5 = 0.125.
  EXPECT_DOUBLE_EQ(m.GetProbability(m.payTableFull[0]), 0.125);
  // The first any entry after the icons counts only the stops that do not show icon 2, or a win of
  // three would be counted here as well: 0.5 x 0.5 x (1 - 0.5) = 0.125.
  EXPECT_DOUBLE_EQ(m.GetProbability(m.payTableFull[1]), 0.25 * (1 - 0.5));
  // The result is a percentage of the bet: 0.125 x 10 x 100 = 125.
  EXPECT_DOUBLE_EQ(m.GetPayOutProb(m.payTableFull[0]), 125);
  Kestrom::PayLine shortRow;
  // Two entries on a three-reel machine match no window, so the probability is 0. The pay of 50 is
  // high enough to show in the sum if the row were counted.
  shortRow.line = {2, 2};
  shortRow.pay = 50;
  EXPECT_EQ(m.GetProbability(shortRow), 0);
  m.payTableFull.push_back(shortRow);
  double sum = 0, withFree = 0;
  m.GetPayout(sum, withFree);
  // The second row brings 0.125 x 2 x 100 = 25. With no free spins in the table both totals are
  // equal.
  EXPECT_DOUBLE_EQ(sum, 125 + 25) << "the short row adds nothing";
  EXPECT_DOUBLE_EQ(withFree, sum);
}

TEST_F(TestSlotTest, FreeSpinsRaiseThePayoutAndAtOneSpinBackItIsInfinite) {
  TestSlot m = Model(kHalfTwos);
  m.payTableFull[0].freeSpins = 4;  // 0.125 x 4 x 1 line = 0.5
  double sum = 0, withFree = 0;
  m.GetPayout(sum, withFree);
  // Half a free spin comes back per spin on average, and those spins win more in turn: 1 / (1 -
  // 0.5) = 2 times the plain payout.
  EXPECT_DOUBLE_EQ(withFree, 2 * sum);
  // Now 0.125 x 8 = 1 free spin comes back per spin, so the series has no finite sum and the
  // result is infinity with a warning.
  m.payTableFull[0].freeSpins = 8;
  LogCapture log;
  m.GetPayout(sum, withFree);
  EXPECT_TRUE(std::isinf(withFree));
  EXPECT_TRUE(log.HasWarning("sumPayoutFreeSpins: infinite"));
}

TEST_F(TestSlotTest, WildVariantsJoinTheTableAndWinOnlyWhereTheWildMayStand) {
  TestSlot m = Model(R"({"icons": 4, "wild": 3, "wildSubstitute": [1],
      "reels": [{"rows": 1, "strip": [0, 1, 3]}, {"rows": 1, "strip": [0, 1, 3]}, {"rows": 1, "strip": [0, 1, 3]}],
      "payTable": [{"line": [1, 1, -1], "pay": 5}, {"line": [0, 0, 0], "pay": 9}]})");
  // (1, 1, any) and its variant with the wild on the second reel; (0, 0, 0) has none.
  ASSERT_EQ(m.payTableFull.size(), 3u);
  // The wild is not allowed in the first position unless the file says so, which is why no variant
  // with it on reel 0 follows.
  EXPECT_EQ(m.payTableFull[1].line[1], 3);
  // (1, 1, 1) and (1, 1, 3) lose because the any entry must not continue the run, neither with
  // icon 1 nor with the wild that stands for it. (0, 3, 0) loses because the wild replaces only
  // icon 1.
  const struct {
    std::vector<int> shown;
    int pay;
  } cases[] = {{{1, 1, 0}, 5}, {{1, 3, 0}, 5}, {{1, 1, 1}, 0}, {{1, 1, 3}, 0},
               {{1, 0, 0}, 0}, {{0, 3, 0}, 0}, {{0, 0, 0}, 9}};
  for (const auto& c : cases) {
    const auto w = m.CalcSlotWindowWin(Shows({{c.shown[0]}, {c.shown[1]}, {c.shown[2]}}));
    EXPECT_EQ(w.linePay, c.pay) << c.shown[0] << c.shown[1] << c.shown[2];
  }
}

TEST_F(TestSlotTest, AWindowShowsItsReversedOrderTopRowFirstAsTheReelDoes) {
  // Scene lines through the lowest and the top row.
  Machine(R"({"icons": 4, "reels": [{"strip": [0, 1, 2, 3]}, {"strip": [0, 1, 2, 3]}, {"strip": [0, 1, 2, 3]}],
      "payTable": [{"line": [0, 0, 0], "pay": 3}, {"line": [2, 2, 2], "pay": 7}], "lines": [[0, 0, 0], [2, 2, 2]]})");
  // The scene holds two lines, and both are used although the limit is one: the limit applies to
  // generated lines only.
  TestSlot m(*slot, TestSlot::SceneLines(), {}, 1);
  ASSERT_EQ(m.LinesCount(), 2);
  const ReelWindow at0({0, 1, 2}, 0);
  m.SetSlotWindow({at0, at0, at0});
  EXPECT_EQ(m.testReels[0].testRayCasters[0].ID, 2) << "top row first";
  // The model counts its casters from the top while the reel counts from the bottom, so model
  // index 0 pairs with reel index 2.
  EXPECT_EQ(m.testReels[0].testRayCasters[0].rayCaster.TryGet(), Reel(0).rayCasters[2].TryGet());
  // The reel resting on 0 shows strip index 0 in its lowest row and 2 in its top row.
  EXPECT_EQ(ReelStops::ShownPosition(0, 0, 4), 0);
  EXPECT_EQ(ReelStops::ShownPosition(0, 2, 4), 2);
  // One line reads three 0s and pays 3, the other three 2s and pays 7; the pays of all winning
  // lines are added.
  const auto w = m.CalcSlotWindowWin({at0, at0, at0});
  EXPECT_EQ(w.linePay, 3 + 7);
}

TEST_F(TestSlotTest, AJackpotWinsWithExactlyItsCount) {
  TestSlot m = Model(R"({"icons": 3, "reels": [{"strip": [0]}, {"strip": [0]}, {"strip": [0]}],
      "jackpots": [{"name": "Mini", "symbol": 1, "count": 7, "start": 100}, {"name": "Mini", "symbol": 2, "start": 1},
                   {"name": "Any", "symbol": -1, "count": 7, "start": 50}]})");
  // The second Mini is dropped, so two jackpots remain: seven of icon 1, and seven of any one
  // icon, which is what symbol -1 stands for.
  ASSERT_EQ(m.testJackPots.size(), 2u) << "the first of each name";
  const struct {
    int ones;
    bool wins;
  } cases[] = {{7, true}, {8, false}, {9, false}, {6, false}};
  for (const auto& c : cases) {
    // Nine cells for three reels of three rows: the first cells hold icon 1 and the rest icon 0.
    // Eight or nine ones lose, so the count is exact and not a minimum.
    std::vector<int> icons(9, 0);
    for (int i = 0; i < c.ones; ++i) icons[static_cast<size_t>(i)] = 1;
    const auto w = std::vector<ReelWindow>{ReelWindow({icons[0], icons[1], icons[2]}, 0),
                                           ReelWindow({icons[3], icons[4], icons[5]}, 0),
                                           ReelWindow({icons[6], icons[7], icons[8]}, 0)};
    // Start and end are both included, so 0 to 0 evaluates one window. The same model runs every
    // case, and the counts hold only because each call begins with empty lists.
    m.CalcPartWin({w}, 0, 0);
    EXPECT_EQ(m.winJPSlotWindows.size(), c.wins ? 1u : 0u) << c.ones;
    if (c.wins) {
      EXPECT_EQ(m.winJPSlotWindows[0].p, 150) << "both jackpots";
    }
  }
}

TEST_F(TestSlotTest, WindowsAreSortedIntoTheirLists) {
  TestSlot m = Model(R"({"icons": 3, "scatter": 2,
      "reels": [{"rows": 1, "strip": [0]}, {"rows": 1, "strip": [0]}, {"rows": 1, "strip": [0]}],
      "payTable": [{"line": [1, 1, 1], "pay": 4, "payMult": 3}],
      "scatterPays": [{"count": 2, "pay": 5, "freeSpins": 2, "payMult": 2}]})");
  // The first window shows two scatters, the second nothing, the third a full line of icon 1. Only
  // the first has positions of its own, so that they can be found again in its result.
  const Windows windows{Shows({{2}, {2}, {0}}, {1, 2, 3}), Shows({{0}, {0}, {0}}), Shows({{1}, {1}, {1}})};
  m.CalcPartWin(windows, 0, 10);
  EXPECT_EQ(m.Calcs, 3);
  EXPECT_EQ(m.CalcResult.calcsCount, 3) << "the end stops at the last window";
  // A scatter win stands in the general win list and again in the scatter list, so the two winning
  // windows give two entries here and one there.
  ASSERT_EQ(m.winSlotWindows.size(), 2u);
  ASSERT_EQ(m.winScatterSlotWindows.size(), 1u);
  EXPECT_EQ(m.winScatterSlotWindows[0].rP, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(m.winSlotWindows[0].p, 2 * 5);
  EXPECT_EQ(m.winSlotWindows[0].fS, 2);
  EXPECT_EQ(m.winSlotWindows[1].p, 3 * 4);
  ASSERT_EQ(m.looseSlotWindows.size(), 1u);
  EXPECT_EQ(m.CalcResult.winsCount, 2);
  // The scatter window pays 2 x 5 = 10 and the line window 3 x 4 = 12, each with its multiplier.
  EXPECT_EQ(m.CalcResult.pay, 22);
  EXPECT_EQ(m.CalcResult.freeSpins, 2);

  // Evaluates only the losing window. One loose entry afterwards, not two, shows that the lists
  // are emptied at each call.
  m.CalcPartWin(windows, 1, 1);
  EXPECT_EQ(m.CalcResult.calcsCount, 1);
  EXPECT_EQ(m.looseSlotWindows.size(), 1u);
}

TEST_F(TestSlotTest, AFailedEvaluationKeepsTheLastResult) {
  TestSlot m = Model(kHalfTwos);
  m.CalcWin({Shows({{2, 2, 2}, {2, 2, 2}, {2, 2, 2}})});
  EXPECT_EQ(m.CalcResult.calcsCount, 1);
  EXPECT_FALSE(m.TException);
  LogCapture log;
  // The bad start index does not throw out of the call: the model sets TException and logs the
  // error, and CalcResult still holds the numbers of the evaluation before.
  m.CalcPartWin({Shows({{2, 2, 2}, {2, 2, 2}, {2, 2, 2}})}, -1, 0);
  EXPECT_TRUE(m.TException);
  EXPECT_TRUE(log.HasError("start index -1 is below 0"));
  EXPECT_EQ(m.CalcResult.calcsCount, 1);
}

TEST_F(TestSlotTest, APayBeyondTheIntegerRangeStopsThereWithAWarning) {
  TestSlot m = Model(R"({"icons": 2, "reels": [{"rows": 1, "strip": [0]}],
      "jackpots": [{"name": "A", "symbol": 0, "count": 1, "start": 3000000000},
                   {"name": "B", "symbol": -1, "count": 1, "start": 3000000000}]})");
  LogCapture log;
  // Both jackpots win on the one cell, 3000000000 + 3000000000. The sum is more than an int can
  // hold, so the stored pay stops at the int maximum while the warning names the full amount.
  m.CalcWin({Shows({{0}})});
  ASSERT_EQ(m.winJPSlotWindows.size(), 1u);
  EXPECT_EQ(m.winJPSlotWindows[0].p, std::numeric_limits<int>::max());
  EXPECT_TRUE(log.HasWarning("jackpot pay of window [0] is 6000000000"));
}

}  // namespace
