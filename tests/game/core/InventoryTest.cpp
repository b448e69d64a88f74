/*
 * Exercises how the player's item counts are read, changed and published. The tests write starting
 * counts straight into the shared player record, then act through UDS() and compare the record,
 * the observables and the captured log. Time comes from the fixture's clock, which stands at 12:00
 * on 10 March 2025 until a test moves it. Some item types never reach the plain inventory:
 * boosters start a timed effect, and event items go to the event service.
 */
#include "engine/time/TimeSpan.h"
#include "game/core/UserDataSystem.h"
#include "game/hud/BoosterHelper.h"
#include "tests/game/core/PlayerDataTestSupport.h"

#include <gtest/gtest.h>

namespace {

using eng::DateTime;
using eng::TimeSpan;

class InventoryTest : public player_test::PlayerDataTest {
 protected:
  void SetUp() override {
    PlayerDataTest::SetUp();
    // Tests change this record in place, so UDS() sees their edits without a load step.
    record = &UseRecord();
  }
  // Looks at the stored count without triggering regeneration. Indexing adds an entry for an
  // absent type, so checks that a type is missing use count() or empty() instead.
  LargeNumber Stored(E_ItemType type) { return record->Inventory[type]; }
  // Reading through GetItemCount also grants the dice that are due and moves LastDiceRegenTime, so
  // a call to this helper can change the record.
  int Dice() { return static_cast<int>(UDS().GetItemCount(E_ItemType::Dice).ToInt64()); }

  UserData* record = nullptr;
};

// Regeneration has no timer of its own here: the count is brought up to date when it is read, from
// the time passed since LastDiceRegenTime.
TEST_F(InventoryTest, DiceRegenerateForEveryWholeTenMinutesAtReadTime) {
  record->Inventory[E_ItemType::Dice] = 20;
  record->LastDiceRegenTime = DateTime(2025, 3, 10, 10, 0, 0);

  SetClock(DateTime(2025, 3, 10, 10, 25, 0));
  // 25 minutes hold two whole steps, so 20 + 2 = 22. The start moves to 10:20 rather than 10:25,
  // which keeps the 5 leftover minutes counting toward the next die.
  EXPECT_EQ(Dice(), 22);
  EXPECT_EQ(record->LastDiceRegenTime, DateTime(2025, 3, 10, 10, 20, 0));

  SetClock(DateTime(2025, 3, 10, 10, 29, 0));
  EXPECT_EQ(Dice(), 22);
  // At 10:29, nine of the ten minutes since 10:20 are gone: one minute remains and progress is 9 /
  // 10 = 0.9.
  EXPECT_EQ(UDS().GetTimeUntilNextDiceRegen(), TimeSpan::FromMinutes(1));
  EXPECT_TRUE(UDS().IsDiceRegenerating());
  EXPECT_NEAR(UDS().GetDiceRegenProgress(), 0.9, 1e-9);

  // The cap cuts the gain; the step start still moves by every whole step (28 of them).
  SetClock(DateTime(2025, 3, 10, 15, 0, 0));
  // 10:20 to 15:00 is 280 minutes, or 28 steps; 22 + 28 = 50 is cut to the cap of 30.
  EXPECT_EQ(Dice(), 30);
  EXPECT_EQ(record->LastDiceRegenTime, DateTime(2025, 3, 10, 15, 0, 0));
  // The next read finds the cap and stops the clock.
  EXPECT_EQ(Dice(), 30);
  // DateTime::MinValue means that no step is running, and the three queries below then answer
  // false, zero and 0 instead of measuring from that date.
  EXPECT_EQ(record->LastDiceRegenTime, DateTime::MinValue);
  EXPECT_FALSE(UDS().IsDiceRegenerating());
  EXPECT_EQ(UDS().GetTimeUntilNextDiceRegen(), TimeSpan::Zero);
  EXPECT_EQ(UDS().GetDiceRegenProgress(), 0);
}

TEST_F(InventoryTest, AClockBeforeTheStepStartGivesNothing) {
  record->Inventory[E_ItemType::Dice] = 5;
  record->LastDiceRegenTime = DateTime(2025, 3, 10, 13, 0, 0);
  // The clock reads 12:00, an hour before the step start. The negative span neither takes dice
  // away nor moves the start, so regeneration resumes once the clock passes 13:00.
  EXPECT_EQ(Dice(), 5);
  EXPECT_EQ(record->LastDiceRegenTime, DateTime(2025, 3, 10, 13, 0, 0));
  // A step started "now" by the first read of a count below the cap.
  record->LastDiceRegenTime = DateTime::MinValue;
  EXPECT_EQ(Dice(), 5);
  EXPECT_EQ(record->LastDiceRegenTime, DateTime(2025, 3, 10, 12, 0, 0));
}

TEST_F(InventoryTest, PayingFromFullDiceStartsAStepAndGrantingPastTheCapStopsIt) {
  record->Inventory[E_ItemType::Dice] = 30;
  // Going from 30 to 29 drops below the cap, so a step starts at the moment of payment; time spent
  // at full dice earns nothing.
  UDS().SubItem(E_ItemType::Dice, 1);
  EXPECT_EQ(Stored(E_ItemType::Dice), LargeNumber(29));
  EXPECT_EQ(record->LastDiceRegenTime, DateTime(2025, 3, 10, 12, 0, 0));
  // The cap limits regeneration, not grants: 29 + 5 is stored as 34, and the running step is
  // cancelled because the count is no longer below 30.
  UDS().AddItem(E_ItemType::Dice, 5);
  EXPECT_EQ(Stored(E_ItemType::Dice), LargeNumber(34));
  EXPECT_EQ(record->LastDiceRegenTime, DateTime::MinValue);
}

// AddShield fills shields up to 3, turns the rest into dice one for one and returns how many were
// turned. With 2 shields and 4 added, one fits and 3 overflow, so 10 dice become 13. A count
// already above the cap is kept: 5 + 1 stays at 5 shields and gives one die. A negative amount
// changes nothing.
TEST_F(InventoryTest, ShieldsAboveTheCapBecomeDice) {
  struct Case {
    int shields, add, expectedShields, expectedDice, overflow;
  } cases[] = {
      {2, 4, 3, 13, 3},                     // one shield fits
      {3, 2, 3, 12, 2},                     // at the cap: all dice
      {0, 2, 2, 10, 0},                     // all fit
      {1, 0, 1, 10, 0},                     // nothing to add
      {1, -3, 1, 10, 0}, {5, 1, 5, 11, 1},  // above the cap already
  };
  for (const Case& c : cases) {
    record->Inventory[E_ItemType::Shield] = c.shields;
    record->Inventory[E_ItemType::Dice] = 10;
    // Starting the dice step at the current time keeps regeneration from adding to the 10 dice.
    // The rows share one record, so each sets its own starting state.
    record->LastDiceRegenTime = TimeSystem::GetCurTime();
    EXPECT_EQ(UDS().AddShield(c.add), c.overflow) << c.shields << "+" << c.add;
    EXPECT_EQ(Stored(E_ItemType::Shield), LargeNumber(c.expectedShields)) << c.shields << "+" << c.add;
    EXPECT_EQ(Stored(E_ItemType::Dice), LargeNumber(c.expectedDice)) << c.shields << "+" << c.add;
  }
}

TEST_F(InventoryTest, CountsAreWholeNumbersWithoutALowerBound) {
  // The fraction is dropped on the way in, so 2.7 is stored as 2.
  UDS().AddItem(E_ItemType::Coin_A, LargeNumber(2.7));
  EXPECT_EQ(Stored(E_ItemType::Coin_A), LargeNumber(2));
  record->Inventory[E_ItemType::Coin_A] = 5;
  // Paying more than is held is not refused: 5 - 10 is stored as -5, so a check that the player
  // can afford something belongs before this call.
  UDS().SubItem(E_ItemType::Coin_A, 10);
  EXPECT_EQ(UDS().GetItemCount(E_ItemType::Coin_A), LargeNumber(-5));
  // E_ItemType::None is ignored and leaves no entry behind.
  UDS().SubItem(E_ItemType::None, 3);
  EXPECT_EQ(record->Inventory.count(E_ItemType::None), 0u);
  // Clearing removes the entry instead of storing zero; a later read still answers zero.
  UDS().ClearItem(E_ItemType::Coin_A);
  EXPECT_EQ(record->Inventory.count(E_ItemType::Coin_A), 0u);
  EXPECT_TRUE(UDS().GetItemCount(E_ItemType::Coin_A).IsZero());
}

TEST_F(InventoryTest, BoosterItemsStartBoostersAndAddNothing) {
  // For a booster the amount is a number of minutes and the third argument names the boost, in any
  // letter case. 30 minutes from 12:00 end at 12:30.
  UDS().AddItem(E_ItemType::Booster, LargeNumber(30), "boost_goldrush");
  ASSERT_TRUE(BoosterHelper::IsBoosterActive(E_BoostType::Boost_GoldRush));
  EXPECT_EQ(record->BoosterRecordMap.at(E_BoostType::Boost_GoldRush).EndDate, DateTime(2025, 3, 10, 12, 30, 0));
  EXPECT_TRUE(logs.Contains("[UserDataSystem] Activated booster: Boost_GoldRush for 30 minutes"));

  UDS().AddItem(E_ItemType::Booster, LargeNumber(10), "");
  // An unknown boost name logs a warning and starts nothing, so the map still holds just the first
  // booster.
  UDS().AddItem(E_ItemType::Booster, LargeNumber(10), "Boost_Nothing");
  EXPECT_TRUE(logs.HasWarning("[UserDataSystem] Booster item requires custom_data to specify boost type"));
  EXPECT_TRUE(logs.HasWarning("[UserDataSystem] Failed to parse boost type from custom_data: Boost_Nothing"));
  EXPECT_EQ(record->BoosterRecordMap.size(), 1u);
  EXPECT_TRUE(record->Inventory.empty());
}

TEST_F(InventoryTest, EventItemsGoToTheRunningEvent) {
  auto events = std::make_shared<player_test::FakeEventService>();
  IEventService::Use(events);
  events->rankItem = E_ItemType::Event_PrestigeClub_2;
  events->SetCurrent(E_EventType::Event_MiniGame, "Event_EggDrop");

  // Abstract types are resolved before they are granted: Event_Rank becomes the service's rank
  // item, and Event_MiniGame becomes the item named by the running event's key.
  UDS().AddItem(E_ItemType::Event_Rank, 5);
  UDS().AddItem(E_ItemType::Event_MiniGame, 3);
  UDS().AddItem(E_ItemType::Event_PrestigeClub_Medal, 1);
  UDS().SubItem(E_ItemType::Event_EggDrop, 1);
  ASSERT_EQ(events->added.size(), 3u);
  EXPECT_EQ(events->added[0].eventKey, "Event_PrestigeClub");
  EXPECT_EQ(events->added[0].type, E_ItemType::Event_PrestigeClub_2);
  EXPECT_EQ(events->added[1].eventKey, "Event_EggDrop");
  EXPECT_EQ(events->added[1].type, E_ItemType::Event_EggDrop);
  EXPECT_EQ(events->added[2].eventKey, "Event_PrestigeClub");
  // The count can be read through the abstract type as well: 3 added less the 1 taken as
  // Event_EggDrop leaves 2.
  EXPECT_EQ(UDS().GetItemCount(E_ItemType::Event_MiniGame), LargeNumber(2));
  EXPECT_TRUE(record->Inventory.empty());

  // No event service: nothing is granted anywhere.
  IEventService::Use(nullptr);
  UDS().AddItem(E_ItemType::Event_Harvest, 4);
  EXPECT_TRUE(logs.HasWarning("Failed to resolve Event_Harvest: no active event found"));
  EXPECT_TRUE(logs.HasWarning("[UserDataSystem] No event runs: 4 Event_Harvest not granted"));
  EXPECT_TRUE(record->Inventory.empty());
  EXPECT_TRUE(UDS().GetItemCount(E_ItemType::Event_Harvest).IsZero());
}

TEST_F(InventoryTest, EventKeysDropATrailingNumber) {
  struct Case {
    E_ItemType type;
    const char* key;
  } cases[] = {
      {E_ItemType::Event_PrestigeClub_Medal, "Event_PrestigeClub"},
      {E_ItemType::Event_PrestigeClub_3, "Event_PrestigeClub"},
      {E_ItemType::Event_EggDrop, "Event_EggDrop"},
      {E_ItemType::Event_MiniGame, "Event_MiniGame"},
      {static_cast<E_ItemType>(100005), "100005"},
  };
  // Suffixes such as _3 and _Medal come off, so items of one event share a key. A number without a
  // name gives its own digits as the key.
  for (const Case& c : cases) EXPECT_EQ(UserDataSystem::GetEventKeyFromItemType(c.type), c.key);
  // Event items lie strictly between the Event_Item_Start and Event_Item_End markers: 899999
  // counts, while End itself, 900000, does not.
  EXPECT_TRUE(UserDataSystem::IsEventItem(E_ItemType::Event_MiniGame));
  EXPECT_TRUE(UserDataSystem::IsEventItem(static_cast<E_ItemType>(899999)));
  EXPECT_FALSE(UserDataSystem::IsEventItem(E_ItemType::Event_Item_Start));
  EXPECT_FALSE(UserDataSystem::IsEventItem(E_ItemType::Event_Item_End));
}

TEST_F(InventoryTest, ObservableCountsFollowEveryChange) {
  std::vector<LargeNumber> seen;
  // Subscribing delivers the current count at once, which is why the expected list opens with 0
  // before 500 and 500 - 200 = 300.
  auto subscription =
      UDS().Reactive.GetItem(E_ItemType::Coin_A).Subscribe([&](const LargeNumber& v) { seen.push_back(v); });
  UDS().AddItem(E_ItemType::Coin_A, 500);
  UDS().AddItem(E_ItemType::Coin_A, 0);  // the same value: not announced again
  UDS().SubItem(E_ItemType::Coin_A, 200);
  EXPECT_EQ(seen, (std::vector<LargeNumber>{0, 500, 300}));
  // A stage scene's new HUD binds to the same observable and gets the count at once.
  EXPECT_EQ(UDS().Reactive.GetItem(E_ItemType::Coin_A).Value(), LargeNumber(300));

  // The rank race's abstract currency is its current item.
  auto events = std::make_shared<player_test::FakeEventService>();
  IEventService::Use(events);
  events->rankItem = E_ItemType::Event_PrestigeClub_2;
  UDS().Reactive.GetOrCreateEventItem("Event_PrestigeClub_v1", E_ItemType::Event_PrestigeClub_2).SetValue(7);
  EXPECT_EQ(UDS().Reactive.GetEventItem("Event_PrestigeClub_v1", E_ItemType::Event_Rank).Value(), LargeNumber(7));
}

TEST_F(InventoryTest, ClearingAnEventEndsItsObservables) {
  ReactiveInventory& reactive = UDS().Reactive;
  bool ended = false;
  // The second callback runs when the observable completes, which lets a subscriber tell a cleared
  // event from one whose count merely stopped changing.
  auto subscription = reactive.GetEventItem("Event_EggDrop_v1", E_ItemType::Event_EggDrop)
                          .Subscribe([](const LargeNumber&) {}, [&] { ended = true; });
  // An id that was never registered is a quiet no-op: no log line, and the other event stays.
  reactive.ClearEvent("Event_Unknown_v1");
  EXPECT_FALSE(logs.Contains("Cleared reactive event items"));
  EXPECT_EQ(reactive.EventCount(), 1u);
  reactive.ClearEvent("Event_EggDrop_v1");
  EXPECT_TRUE(ended);
  EXPECT_EQ(reactive.EventCount(), 0u);
  EXPECT_TRUE(logs.Contains("Cleared reactive event items for: Event_EggDrop_v1"));
}

TEST_F(InventoryTest, LoadingPublishesTheStoredCounts) {
  record->Inventory[E_ItemType::Shield] = 2;
  EventRecord event;
  event.EventId = "Event_EggDrop_v3";
  event.EventInventory[E_ItemType::Event_EggDrop] = 12;
  record->EventRecordMap[event.EventId] = event;
  // The counts above were put into the record directly, so this call is what copies them to the
  // observables. Event counts are filed under the event's id, separately from plain items.
  UDS().InitializeReactiveInventory();
  EXPECT_EQ(UDS().Reactive.GetCurrentValue(E_ItemType::Shield), LargeNumber(2));
  EXPECT_EQ(UDS().Reactive.GetEventCurrentValue("Event_EggDrop_v3", E_ItemType::Event_EggDrop), LargeNumber(12));
  EXPECT_TRUE(logs.Contains("Initialized ReactiveInventorySystem: 1 items, 1 events"));
}

}  // namespace
