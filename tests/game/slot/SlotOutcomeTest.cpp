// The random outcome's steps over small tables, with scripted draws: which kind a draw gives, which
// rows each pick chooses among (the range of every integer draw), and the fall-backs.
#include "game/slot/SlotOutcome.h"
#include "tests/game/slot/SlotOutcomeTestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace slot_outcome_test {
namespace {

using Ranges = std::vector<std::pair<int, int>>;
// Putting this key into the active set is what makes the row E available in the cases below.
constexpr const char* kEgg = "Event_EggDrop";

// The IDs start at 10 so that an expected reel can't be mistaken for a drawn index. A and S are
// the raid rows, J and J2 the jackpot-only ones.
const Symbol A{.symbol = 10, .type = E_SlotEventType::Attack};
const Symbol S{.symbol = 11, .type = E_SlotEventType::Steal};
const Symbol C{.symbol = 12, .type = E_SlotEventType::Coin_1};
const Symbol J{.symbol = 13, .type = E_SlotEventType::Coin_5, .jackpotOnly = true};
const Symbol E{.symbol = 14, .type = E_SlotEventType::Event, .eventKey = kEgg};
const Symbol D{.symbol = 15, .type = E_SlotEventType::Dice};
const Symbol J2{.symbol = 16, .type = E_SlotEventType::Shield, .jackpotOnly = true};
const Symbol F{.symbol = 17, .type = E_SlotEventType::Shield};

// Outcomes refer to both members and don't copy them, so a test can change the active events or
// refill the script after building one. Each test gets a fresh fixture and starts with an empty
// script.
class SlotOutcomeTest : public ::testing::Test {
 protected:
  std::set<std::string> active;
  ScriptedRandom random;
};

// The draws sit on both sides of each limit. The limits are running sums and a draw equal to one
// belongs to the next kind: 1499 is still One, 1500 is Double.
TEST_F(SlotOutcomeTest, TheShippedChancesGiveOneDoubleAndJackpotAt1500And3500) {
  const std::pair<int, E_SlotEvent> cases[] = {
      {0, E_SlotEvent::One},       {1499, E_SlotEvent::One},     {1500, E_SlotEvent::Double},
      {3499, E_SlotEvent::Double}, {3500, E_SlotEvent::Jackpot}, {9999, E_SlotEvent::Jackpot},
  };
  SlotOutcome outcome(active, random);
  // Sorting waits for the first draw of a kind, hence false here and true after the loop.
  EXPECT_FALSE(outcome.IsSlotChancesSorted());
  for (const auto& [draw, kind] : cases) {
    random.Ints({draw});
    EXPECT_EQ(outcome.GetRandomSlotEvent(), kind) << "draw " << draw;
  }
  EXPECT_TRUE(outcome.IsSlotChancesSorted());
  // Parentheses make this six copies of the same range, one integer draw per decision.
  EXPECT_EQ(random.ranges, Ranges(std::size(cases), {0, 10000}));
}

TEST_F(SlotOutcomeTest, ChancesAreWalkedAscendingAndADrawPastTheirSumIsOne) {
  // Given out of order on purpose. Sorted by chance, the running sums are 1000, 4000 and 9000, so
  // draws from 9000 up match no entry and come out as One.
  const SlotEventChance chances[] = {
      {E_SlotEvent::Jackpot, 5000}, {E_SlotEvent::One, 1000}, {E_SlotEvent::Double, 3000}};  // sum 9000
  SlotOutcome outcome(active, random, chances);
  const std::pair<int, E_SlotEvent> cases[] = {
      {999, E_SlotEvent::One},      {1000, E_SlotEvent::Double},  {3999, E_SlotEvent::Double},
      {4000, E_SlotEvent::Jackpot}, {8999, E_SlotEvent::Jackpot}, {9000, E_SlotEvent::One},
      {9500, E_SlotEvent::One},
  };
  for (const auto& [draw, kind] : cases) {
    random.Ints({draw});
    EXPECT_EQ(outcome.GetRandomSlotEvent(), kind) << "draw " << draw;
  }
  // The sort reorders the stored list itself, so the getter shows the ascending order.
  ASSERT_EQ(outcome.GetChances().size(), 3u);
  EXPECT_EQ(outcome.GetChances()[0].eventType, E_SlotEvent::One);
  EXPECT_EQ(outcome.GetChances()[1].eventType, E_SlotEvent::Double);
  EXPECT_EQ(outcome.GetChances()[2].eventType, E_SlotEvent::Jackpot);
}

// One scripted decision. The expected ranges matter as much as the reels: the upper end of a range
// is the size of the list that was picked from, which tells the right list from another that
// happens to hold the same symbol.
struct ReelsCase {
  const char* name;
  std::vector<Symbol> table;
  bool eventActive;
  E_SlotEvent kind;
  // Indexes into the list of each pick, followed by the swap positions of the shuffle.
  std::vector<int> ints;
  // Real draws, taken in these cases by Jackpot alone, to choose between raid and other symbols.
  std::vector<float> values;
  Reels expected;
  Ranges ranges;  // every integer draw's range, in order
};

// To trace a case, take "double pair and third": index 0 of {A, C, J} makes 10 the pair, index 1
// of the remaining {C, J} makes 13 the third. The shuffle then swaps the last entry with the
// first, turning [10, 10, 13] into [13, 10, 10], and its second draw swaps an entry with itself.
TEST_F(SlotOutcomeTest, EachKindPicksAmongTheRightSymbolsAndFallsBackToRandomReels) {
  using K = E_SlotEvent;
  // What shuffling three entries draws: a partner for the last entry among three, then one for the
  // middle entry among two.
  const Ranges shuffle3{{0, 3}, {0, 2}};
  // The head is taken by value, so appending to it leaves the caller's ranges alone.
  auto with = [](Ranges head, const Ranges& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
  };
  // A fallback picks from the whole table, unavailable rows included, which is why 14 appears with
  // its event off. It isn't shuffled, so no shuffle ranges follow. In "one over two IDs" the first
  // two draws pick 12 and 15, no unused ID is left for the third, and both are dropped for three
  // new draws: indexes 1, 1, 0 give [15, 15, 12].
  const ReelsCase cases[] = {
      // Jackpot: raids below 0.6, the rest (jackpot-only included) from 0.6, all when one side is empty.
      {"jackpot below 0.6 is a raid", {A, S, C, J}, false, K::Jackpot, {1}, {0.59f}, {11, 11, 11}, {{0, 2}}},
      {"jackpot at 0.6 is no raid", {A, S, C, J}, false, K::Jackpot, {1}, {0.6f}, {13, 13, 13}, {{0, 2}}},
      {"jackpot without raid symbols", {C, J, D}, false, K::Jackpot, {2}, {0.1f}, {15, 15, 15}, {{0, 3}}},
      {"jackpot of raid symbols only at 0.6", {A, S}, false, K::Jackpot, {0}, {0.6f}, {10, 10, 10}, {{0, 2}}},
      {"jackpot skips an inactive event symbol", {C, E, D}, false, K::Jackpot, {1}, {0.9f}, {15, 15, 15}, {{0, 2}}},
      {"jackpot takes an active event symbol", {C, E, D}, true, K::Jackpot, {1}, {0.9f}, {14, 14, 14}, {{0, 3}}},
      {"jackpot without an available symbol", {E}, false, K::Jackpot, {}, {}, {0, 0, 0}, {}},
      // Double: pair from all, third from all but the pair (from the paying ones for a
      // jackpot-only pair), then shuffled.
      {"double pair and third, shuffled",
       {A, C, J},
       false,
       K::Double,
       {0, 1, 0, 1},
       {},
       {13, 10, 10},
       with({{0, 3}, {0, 2}}, shuffle3)},
      {"double of a jackpot-only pair",
       {C, J, D, J2},
       false,
       K::Double,
       {1, 1, 2, 1},
       {},
       {13, 13, 15},
       with({{0, 4}, {0, 2}}, shuffle3)},
      {"double with a jackpot-only third",
       {C, J, D, J2},
       false,
       K::Double,
       {0, 2, 1, 0},
       {},
       {16, 12, 12},
       with({{0, 4}, {0, 3}}, shuffle3)},
      {"double over one row", {C, E}, false, K::Double, {1, 0, 1}, {}, {14, 12, 14}, Ranges(3, {0, 2})},
      {"double over jackpot-only rows", {J, J2}, false, K::Double, {0, 1, 1}, {}, {13, 16, 16}, Ranges(3, {0, 2})},
      // One: first from the paying ones, two more from all unused, then shuffled.
      {"one of three symbols, shuffled",
       {C, J, D, J2},
       false,
       K::One,
       {1, 2, 0, 0, 0},
       {},
       {16, 12, 15},
       with({{0, 2}, {0, 3}, {0, 2}}, shuffle3)},
      {"one over two IDs",
       {C, D},
       false,
       K::One,
       {0, 0, 1, 1, 0},
       {},
       {15, 15, 12},
       {{0, 2}, {0, 1}, {0, 2}, {0, 2}, {0, 2}}},
      {"one over jackpot-only rows", {J, J2}, false, K::One, {1, 0, 0}, {}, {16, 13, 13}, Ranges(3, {0, 2})},
      {"one skips an inactive event symbol",
       {C, E, D, F},
       false,
       K::One,
       {0, 1, 0, 2, 1},
       {},
       {12, 17, 15},
       with({{0, 3}, {0, 2}, {0, 1}}, shuffle3)},
      {"one takes an active event symbol",
       {C, E, D, F},
       true,
       K::One,
       {1, 0, 1, 2, 1},
       {},
       {14, 12, 17},
       with({{0, 4}, {0, 3}, {0, 2}}, shuffle3)},
      // Any other kind: three picks from the whole table.
      {"none is random reels", {C, E}, false, K::None, {1, 1, 0}, {}, {14, 14, 12}, Ranges(3, {0, 2})},
  };
  for (const ReelsCase& c : cases) {
    SCOPED_TRACE(c.name);
    active.clear();
    if (c.eventActive) active.insert(kEgg);
    // Drops the ranges recorded by the previous case and whatever a failed case left in its
    // script.
    random = ScriptedRandom();
    for (int v : c.ints) random.Ints({v});
    for (float v : c.values) random.Values({v});
    SlotOutcome outcome(active, random);
    outcome.SetRows(MakeRows(c.table));
    EXPECT_EQ(outcome.GetRandomSlotReels(c.kind), c.expected);
    EXPECT_EQ(random.ranges, c.ranges);
    // The recorded ranges cover integer draws alone; this also catches a real draw that was
    // scripted but not taken.
    EXPECT_TRUE(random.Spent());
  }
}

TEST_F(SlotOutcomeTest, AnEmptyTableGivesZerosFromEveryGeneratorWithoutDrawing) {
  SlotOutcome outcome(active, random);
  // No rows can mean a null pointer or an empty list, and both must behave the same.
  for (auto rows : {std::shared_ptr<const SlotOutcome::Rows>{}, MakeRows({})}) {
    outcome.SetRows(rows);
    for (E_SlotEvent kind : {E_SlotEvent::None, E_SlotEvent::One, E_SlotEvent::Double, E_SlotEvent::Jackpot})
      EXPECT_EQ(outcome.GetRandomSlotReels(kind), (Reels{0, 0, 0})) << EnumToString(kind);
    EXPECT_EQ(outcome.GenerateRandomReels(), (Reels{0, 0, 0}));
  }
  // Nothing may be drawn here, because an index range over zero rows holds no valid value.
  EXPECT_TRUE(random.ranges.empty());
  EXPECT_EQ(random.valueDraws, 0);
}

TEST_F(SlotOutcomeTest, ASymbolIsAvailableWhenDefaultOrItsEventIsActive) {
  active = {"Event_On"};
  // A default row counts as available even when its event is off. A row that is no default and has
  // no key is unavailable, so the third case must override isDefault, which would otherwise be
  // true for an empty key.
  const std::pair<Symbol, bool> cases[] = {
      {{.symbol = 1}, true},
      {{.symbol = 2, .eventKey = "Event_Off", .isDefault = true}, true},
      {{.symbol = 3, .isDefault = false}, false},
      {{.symbol = 4, .eventKey = "Event_Off"}, false},
      {{.symbol = 5, .eventKey = "Event_On"}, true},
  };
  SlotOutcome outcome(active, random);
  for (const auto& [symbol, available] : cases)
    EXPECT_EQ(outcome.IsSymbolAvailable(*MakeRow(symbol, 1)), available) << "symbol " << symbol.symbol;
}

TEST_F(SlotOutcomeTest, TheKeptListsFollowAChangeOfTheActiveEventsAndOfTheRows) {
  // A Jackpot of another symbol than a raid: the pick ranges over the available symbols.
  SlotOutcome outcome(active, random);
  outcome.SetRows(MakeRows({{.symbol = 1}, {.symbol = 2, .eventKey = "Event_On"}}));
  // No row here is a raid, and 0.9 is past the 0.6 limit, so each jackpot takes one real draw and
  // one index among the available symbols.
  random.Values({0.9f, 0.9f, 0.9f});
  random.Ints({0, 0, 0});
  outcome.GetRandomSlotReels(E_SlotEvent::Jackpot);
  // The set is changed behind the outcome's back, with no call to tell it. Lists kept from the
  // first jackpot would still offer one symbol where there are now two.
  active.insert("Event_On");
  outcome.GetRandomSlotReels(E_SlotEvent::Jackpot);
  outcome.SetRows(MakeRows({{.symbol = 1}, {.symbol = 3}, {.symbol = 4}}));
  outcome.GetRandomSlotReels(E_SlotEvent::Jackpot);
  ASSERT_EQ(random.ranges.size(), 3u);
  EXPECT_EQ(random.ranges[0], std::make_pair(0, 1));
  EXPECT_EQ(random.ranges[1], std::make_pair(0, 2));
  EXPECT_EQ(random.ranges[2], std::make_pair(0, 3));
}

TEST_F(SlotOutcomeTest, ShuffleSwapsFromTheLastEntryDown) {
  // Zero or one entry leaves nothing to swap, so no draw may be taken.
  std::vector<int> none, one{7};
  SlotOutcome::Shuffle(std::span<int>(none), random);
  SlotOutcome::Shuffle(std::span<int>(one), random);
  EXPECT_TRUE(random.ranges.empty());
  EXPECT_EQ(one, std::vector<int>{7});

  std::vector<int> four{1, 2, 3, 4};
  random.Ints({0, 2, 0});  // swap 3<->0, 2<->2, 1<->0
  SlotOutcome::Shuffle(std::span<int>(four), random);
  // Swapping positions 3 and 0 gives 4, 2, 3, 1; position 2 stays; swapping 1 and 0 gives 2, 4, 3,
  // 1.
  EXPECT_EQ(four, (std::vector<int>{2, 4, 3, 1}));
  // Four entries take three draws, and the upper end shrinks from 4 to 2 because a settled
  // position isn't touched again.
  EXPECT_EQ(random.ranges, (Ranges{{0, 4}, {0, 3}, {0, 2}}));
}

}  // namespace
}  // namespace slot_outcome_test
