/*
 * Exercises pay lines and the tables a slot machine builds from them: fitting a line to the reels,
 * adding wild variants, working out probability and payout, JSON in both directions, text reports
 * and win data. Most tests take a SlotController from the fixture's Make, set its public fields
 * directly, and then either call one method or run two frames so that the controller builds
 * payTableFull itself. In a line, -1 stands for an icon that may be anything, and the constructor
 * pads short lines to five entries, which is why expected lines carry trailing -1 values.
 */
#include "engine/core/GameObject.h"
#include "game/slot/kestrom/PayLine.h"
#include "game/slot/kestrom/RayCaster.h"
#include "game/slot/kestrom/SlotSymbol.h"
#include "game/slot/kestrom/WinData.h"
#include "tests/game/slot/kestrom/SlotMachineFixture.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using Kestrom::PayLine;
using Kestrom::SlotController;
using testing_support::LogCapture;
using Lines = std::vector<std::vector<int>>;

// Reduces a table to its icon lists, so that one comparison covers size, order and content; pay
// has to be checked separately.
Lines LinesOf(const std::vector<PayLine>& table) {
  Lines out;
  for (const auto& p : table) out.push_back(p.line);
  return out;
}

// Hit probabilities per reel: [.5 .25 0 .25], [.25 .5 0 .25], [.2 .2 .4 .2] for icons 0..3.
const std::vector<std::vector<int>> kKnownStrips = {{0, 0, 1, 3}, {0, 1, 1, 3}, {0, 2, 2, 3, 1}};

class PayTableTest : public slot_machine_test::SlotMachineTest {};

TEST_F(PayTableTest, LinesAreRebuiltToFiveEntriesAndClampedToTheReels) {
  struct Case {
    std::vector<int> given;
    // Number of leading entries that survive; the rest become -1. With 3, a line of five 3s
    // becomes {3, 3, 3, -1, -1}, and with 0 nothing but -1 is left.
    int workLength;
    std::vector<int> expected;
  } cases[] = {
      {{3, 3, -1, -1, -1}, 3, {3, 3, -1, -1, -1}},
      {{3, 3, 3, 3, 3}, 3, {3, 3, 3, -1, -1}},
      {{1, 2}, 5, {1, 2, -1, -1, -1}},
      {{1, 2, 3, 4, 5, 6, 7}, 5, {1, 2, 3, 4, 5}},
      {{}, 5, {-1, -1, -1, -1, -1}},
      {{4, 4, 4}, 0, {-1, -1, -1, -1, -1}},
  };
  for (const Case& c : cases) {
    PayLine p(c.given, 1, 0);
    p.ClampLine(c.workLength);
    EXPECT_EQ(p.line, c.expected);
  }
  // b has the same icons as a but another pay and free spin count, and still counts as equal; d
  // has the same pay but differs on the third reel.
  PayLine a({1, 2, 3}, 5, 0), b({1, 2, 3, -1, -1}, 9, 1), d({1, 2, 4}, 5, 0);
  EXPECT_TRUE(a.IsEqual(&b, 3));
  EXPECT_FALSE(a.IsEqual(&d, 3));
  EXPECT_FALSE(a.IsEqual(nullptr, 3));
  // The match stands second in the list, so the search has to go on past the first line that
  // differs.
  EXPECT_TRUE(PayLine::ContainEqualLine({d, b}, &a, 3));
  EXPECT_FALSE(PayLine::ContainEqualLine({d}, &a, 3));
}

TEST_F(PayTableTest, TheCopyOfALineKeepsItsPayAndResetsItsFlags) {
  PayLine p({2, 2}, 7, 3);
  // The fields expected to be reset get values unlike their defaults here, so a flag copied by
  // mistake would show.
  p.payMult = 4;
  p.freeSpinsMult = 5;
  p.showEvent = true;
  p.useWildInFirstPosition = true;
  p.LineEvent = std::make_shared<Kestrom::Notification<>>();
  const PayLine c = PayLine::CopyOf(p);
  EXPECT_EQ(c.line, (std::vector<int>{2, 2, -1, -1, -1}));
  EXPECT_EQ(c.pay, 7);
  EXPECT_EQ(c.freeSpins, 3);
  EXPECT_EQ(c.payMult, 4);
  // The copy shares the event object with the source; the pointers are compared, not the contents.
  EXPECT_EQ(c.LineEvent, p.LineEvent);
  EXPECT_EQ(c.freeSpinsMult, 1);
  EXPECT_FALSE(c.showEvent);
  EXPECT_FALSE(c.useWildInFirstPosition);
}

TEST_F(PayTableTest, TheFullPayTableHoldsEachClampedLineThenItsWildVariants) {
  const int W = 5;
  // For a three-reel line without a wild in first position, two places can vary, which gives 2 * 2
  // = 4 lines. With it, three places vary, but the line made of wilds alone is left out: 8 - 1 =
  // 7.
  struct Case {
    bool firstPosition;
    Lines expected;
  } cases[] = {
      {false, {{2, 2, 2, -1, -1}, {2, 2, W, -1, -1}, {2, W, 2, -1, -1}, {2, W, W, -1, -1}}},
      {true,
       {{2, 2, 2, -1, -1},
        {2, 2, W, -1, -1},
        {2, W, 2, -1, -1},
        {2, W, W, -1, -1},
        {W, 2, 2, -1, -1},
        {W, 2, W, -1, -1},
        {W, W, 2, -1, -1}}},
  };
  for (const Case& c : cases) {
    SlotController& s = Make({{0, 1, 2}, {0, 1, 2}, {0, 1, 2}}, 6, false);
    s.useWild = true;
    s.wild_id = W;
    s.useWildInFirstPosition = c.firstPosition;
    s.payTable = {PayLine({2, 2, 2, 2, 2}, 10, 0)};
    // The controller expands the table during these frames, so the wild settings and payTable must
    // be in place before them.
    Frames(2);
    EXPECT_EQ(LinesOf(s.payTableFull), c.expected) << c.firstPosition;
    // Variants copy the line's pay; the base line is clamped in the scene's table as well.
    for (const PayLine& p : s.payTableFull) EXPECT_EQ(p.pay, 10);
    EXPECT_EQ(s.payTable[0].line, (std::vector<int>{2, 2, 2, -1, -1}));
    // The controller's setting is also written onto the line itself.
    EXPECT_EQ(s.payTable[0].useWildInFirstPosition, c.firstPosition);
  }
}

TEST_F(PayTableTest, WildVariantsSkipAnyEntriesWildsAndIconsThatRefuseAWild) {
  SlotController& s = Make({{0, 1, 2}, {0, 1, 2}, {0, 1, 2}}, 6, false);
  s.useWild = true;
  s.wild_id = 5;
  // Icon 3 now refuses a wild, so {1, 3, 1} varies on the third reel alone. The -1 in {1, -1, 2}
  // and the wild in {1, 5, 1} are not replaced either, and the first reel stays as it is, so each
  // line gives itself and one variant.
  s.slotIcons[3]->useWildSubstitute = false;
  s.payTable = {PayLine({1, -1, 2}, 1, 0), PayLine({1, 3, 1}, 1, 0), PayLine({1, 5, 1}, 1, 0)};
  Frames(2);
  EXPECT_EQ(LinesOf(s.payTableFull), (Lines{{1, -1, 2, -1, -1},
                                            {1, -1, 5, -1, -1},
                                            {1, 3, 1, -1, -1},
                                            {1, 3, 5, -1, -1},
                                            {1, 5, 1, -1, -1},
                                            {1, 5, 5, -1, -1}}));
  // Without wilds there are no variants.
  PayLine p({1, 1, 1}, 1, 0);
  s.useWild = false;
  EXPECT_TRUE(p.GetWildLines(&s).empty());
  EXPECT_TRUE(p.GetWildLines(nullptr).empty());
}

TEST_F(PayTableTest, ProbabilityAndPayoutOfLinesOnAKnownStrip) {
  SlotController& s = Make(kKnownStrips);
  s.wild_id = 3;
  // The first -1 after the icons is not a free pass: that reel must break the run. {0, 0, -1} is
  // 0.5 * 0.25 * (1 - 0.2) = 0.1. With wilds on, a wild would continue the run too, so its share
  // is taken off as well: 0.5 * 0.25 * 0.6 = 0.075. A line of wilds has no such factor when wilds
  // are on, and a line that opens with -1 counts as 0.
  struct Case {
    std::vector<int> line;
    bool wild;
    double probability;
  } cases[] = {
      {{0, 0, 0}, false, 0.5 * 0.25 * 0.2},
      {{0, 0, -1}, false, 0.5 * 0.25 * (1 - 0.2)},
      {{1, -1, -1}, false, 0.25 * (1 - 0.5)},
      {{3, -1, -1}, false, 0.25 * (1 - 0.25)},
      {{0, 0, 0}, true, 0.5 * 0.25 * 0.2},
      {{0, 0, -1}, true, 0.5 * 0.25 * (1 - 0.2 - 0.2)},
      {{1, -1, -1}, true, 0.25 * (1 - 0.5 - 0.25)},
      {{3, -1, -1}, true, 0.25},
      {{-1, 2, -1}, false, 0},
  };
  for (const Case& c : cases) {
    s.useWild = c.wild;
    PayLine p(c.line, 4, 0);
    EXPECT_NEAR(p.GetProbability(&s), c.probability, 1e-12) << ::testing::PrintToString(c.line) << c.wild;
    // Payout is a percentage: {0, 0, 0} has probability 0.025, which at pay 4 gives 10.
    EXPECT_NEAR(p.GetPayOutProb(&s), c.probability * 100 * 4, 1e-9);
  }
  // Without a controller there are no reels to read, and the result is 0.
  EXPECT_EQ(PayLine({0, 0, 0}, 1, 0).GetProbability(nullptr), 0);
}

TEST_F(PayTableTest, NamesOfALine) {
  SlotController& s = Make({{0, 1, 2}}, 3);
  s.slotIcons[2]->iconSprite = nullptr;
  // Icon 2 has lost its sprite and 9 lies beyond the three icons; both read as "failed". The
  // second argument of Names limits how many entries are named.
  const PayLine p({0, -1, 2, 9}, 1, 0);
  EXPECT_EQ(p.Names(s.slotIcons, 4), (std::vector<std::string>{"Slot_10", "any", "failed", "failed"}));
  EXPECT_EQ(p.Names(s.slotIcons, 2), (std::vector<std::string>{"Slot_10", "any"}));
}

TEST_F(PayTableTest, RebuildLinesFitsEveryLineToTheReelCount) {
  SlotController& s = Make({{0}, {0}, {0}});
  // The lists are assigned after default construction, which bypasses the constructor's padding,
  // so the lengths seen below are the work of RebuildLines.
  PayLine shortLine, longLine;
  shortLine.line = {0, 1};
  longLine.line = {0, 1, 2, 1};
  s.payTable = {shortLine, longLine};
  s.RebuildLines();
  EXPECT_EQ(LinesOf(s.payTable), (Lines{{0, 1, -1}, {0, 1, 2}}));
}

TEST_F(PayTableTest, ThePayTableRoundTripsThroughJson) {
  SlotController& s = Make({{0}, {0}, {0}});
  PayLine a({1, 2, 3}, 5, 2);
  a.payMult = 2;
  a.freeSpinsMult = 3;
  a.showEvent = true;
  a.useWildInFirstPosition = true;
  s.payTable = {a, PayLine({4, -1, -1}, 1, 0)};
  const std::string json = s.PaytableToJsonString();
  EXPECT_NE(json.find("\"list\""), std::string::npos);

  // Emptied first, so the lines checked below can only come from the JSON.
  s.payTable.clear();
  s.payTableJsonString = json;
  s.SetPayTableFromJson();
  ASSERT_EQ(s.payTable.size(), 2u);
  const PayLine& r = s.payTable[0];
  EXPECT_EQ(r.line, (std::vector<int>{1, 2, 3, -1, -1}));
  EXPECT_EQ(r.pay, 5);
  EXPECT_EQ(r.freeSpins, 2);
  EXPECT_EQ(r.payMult, 2);
  EXPECT_EQ(r.freeSpinsMult, 3);
  EXPECT_TRUE(r.showEvent);
  EXPECT_TRUE(r.useWildInFirstPosition);
  EXPECT_EQ(s.payTable[1].line, (std::vector<int>{4, -1, -1, -1, -1}));

  // A missing field keeps its default.
  s.payTableJsonString = R"({"list":[{"line":[1,1],"pay":3}]})";
  s.SetPayTableFromJson();
  ASSERT_EQ(s.payTable.size(), 1u);
  EXPECT_EQ(s.payTable[0].payMult, 1);
  EXPECT_EQ(s.payTable[0].freeSpinsMult, 1);
}

TEST_F(PayTableTest, AnEmptyOrUnreadableJsonLeavesThePayTable) {
  SlotController& s = Make({{0}, {0}, {0}});
  // The pay of 9 marks the original table: an empty list, broken syntax or a line of the wrong
  // type must not replace it.
  s.payTable = {PayLine({1, 1, 1}, 9, 0)};
  LogCapture log;
  for (const char* text : {"", R"({"list":[]})", "{not json", R"({"list":[{"line":"x"}]})"}) {
    s.payTableJsonString = text;
    s.SetPayTableFromJson();
    ASSERT_EQ(s.payTable.size(), 1u) << text;
    EXPECT_EQ(s.payTable[0].pay, 9) << text;
  }
  EXPECT_EQ(log.Count("payTableJsonString : empty"), 1);
  // The current table is logged on each of the four attempts, although none of them replaces it.
  EXPECT_EQ(log.Count("old paytable json: {\"list\":[{"), 4);
}

TEST_F(PayTableTest, IconNamesAndTheProbabilityReport) {
  SlotController& s = Make(kKnownStrips, 4);
  // An icon without a sprite goes by its index, here "1", both in the name list and in the
  // report's header.
  s.slotIcons[1]->iconSprite = nullptr;
  EXPECT_EQ(s.GetIconNames(true), (std::vector<std::string>{"any", "Slot_10", "1", "Slot_30", "Slot_40"}));
  EXPECT_EQ(s.GetIconNames(false)->size(), 4u);

  const SlotController::Table t = s.CreatePropabilityTable();
  // One header row, then one row for each of the three reels.
  ASSERT_EQ(t.size(), 4u);
  EXPECT_EQ(t[0], (std::vector<std::string>{"reel / icon", "Slot_10", "1", "Slot_30", "Slot_40"}));
  EXPECT_EQ(t[1], (std::vector<std::string>{"reel #1", "0.500000", "0.250000", "0.000000", "0.250000"}));
  EXPECT_EQ(t[3], (std::vector<std::string>{"reel #3", "0.200000", "0.200000", "0.400000", "0.200000"}));

  s.slotIcons.clear();
  // With no icons there is no list at all, which differs from an empty one.
  EXPECT_FALSE(s.GetIconNames(true).has_value());
}

TEST_F(PayTableTest, ThePayTableReportAndItsSums) {
  SlotController& s = Make(kKnownStrips, 4);
  // The first line pays 0.025 * 10 * 100 = 25 percent and the second 0.125 * 4 * 100 = 50; its
  // entries past the third reel have no effect on the report.
  s.payTable = {PayLine({0, 0, 0}, 10, 0), PayLine({1, -1, -1, 2, 2}, 4, 2)};
  LogCapture log;
  double sum = 0, withFree = 0;
  const SlotController::Table t = s.CreatePayTable(sum, withFree);
  ASSERT_EQ(t.size(), 3u);
  EXPECT_EQ(t[0], (std::vector<std::string>{"PayLine / reel", "reel #1", "reel #2", "reel #3", "Payout", "Payout, %"}));
  EXPECT_EQ(t[1], (std::vector<std::string>{"Payline #1", "Slot_10", "Slot_10", "Slot_10", "10", "25.000000"}));
  EXPECT_EQ(t[2], (std::vector<std::string>{"Payline #2", "Slot_20", "any", "any", "4", "50.000000"}));
  EXPECT_NEAR(sum, 25 + 50, 1e-9);
  // The free spins of line 2 come back with probability 0.125, twice: 75 / (1 - 0.25).
  EXPECT_NEAR(withFree, 100, 1e-9);
  // The sum of both line probabilities, 0.025 + 0.125.
  EXPECT_EQ(log.Count("any win pobability: 0.15"), 1);
  EXPECT_EQ(log.Count("sum (without free spins) % = 75"), 1);
  EXPECT_EQ(log.Count("sum (with free spins) % = 100"), 1);

  // Eight free spins at 0.125 bring back a whole spin per spin: the sum has no end.
  s.payTable[1].freeSpins = 8;
  s.CreatePayTable(sum, withFree);
  EXPECT_TRUE(std::isinf(withFree));
  EXPECT_EQ(log.Count("sum (with free spins) % = Infinity"), 1);
}

TEST_F(PayTableTest, WinDataTextAndCopies) {
  SlotController& s = Make({{0, 1, 2}, {0, 1, 2}});
  std::vector<eng::Ref<Kestrom::SlotSymbol>> symbols;
  for (const auto& reel : s.slotGroupsBeh) symbols.emplace_back(reel->rayCasters[0]->GetSymbol());
  // This symbol is destroyed at once, so the list ends in a dead reference: SymbolsIDs leaves it
  // out, while ToString prints a question mark for it.
  eng::GameObject& gone = eng::GameObject::Create("Gone");
  symbols.emplace_back(&gone.AddComponent<Kestrom::SlotSymbol>());
  eng::DestroyImmediate(&gone);

  // Free spins come before pay in the arguments: 1 free spin, pay 5, then the two multipliers.
  const Kestrom::WinData win(symbols, 1, 5, 2, 3, nullptr);
  EXPECT_EQ(win.SymbolsIDs(), (std::vector<int>{0, 0}));
  EXPECT_EQ(win.ToString(), "Slot_10Slot_10?\nPay: 5 ; FreeSpin: 1 ; PayMult: 2 ; FreeSpinsMult: 3");
  const Kestrom::WinData copy(win);
  // Equal addresses show that a copy shares the symbol list instead of duplicating it.
  EXPECT_EQ(&copy.Symbols(), &win.Symbols());
  EXPECT_EQ(copy.ToString(), win.ToString());
}

}  // namespace
