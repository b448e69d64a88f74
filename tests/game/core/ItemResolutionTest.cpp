/*
 * Checks how a requested item turns into the item really granted and shown. ResolveItem works on a
 * type with an amount, Resolve maps an abstract event currency to a concrete type, and
 * RewardDataExtensions applies the same resolution to reward rows. The outcome depends on player
 * state set by the fixture: the stage sets the coin value, and the star count decides whether card
 * packs exist yet. Event currencies also need a running event service.
 */
#include "game/core/ItemTypeExtensions.h"
#include "game/core/RewardDataExtensions.h"
#include "tests/game/core/PlayerDataTestSupport.h"

#include <gtest/gtest.h>

namespace {

class ItemResolutionTest : public player_test::PlayerDataTest {
 protected:
  void SetUp() override {
    PlayerDataTest::SetUp();
    // Stage 2 with a base of 10 coins per hit makes one Coin_A_Multyply unit worth 21 coins, the
    // figure the tests below multiply by.
    UseRecord().StageRecord.Stage = 2;
    player_test::FillConfig({{"Balance_Base_Coin_Per_Hit", "10"}});
    // The collection opens at 10 stars; the player has 1.
    player_test::FillStarRewards({{10, "Open_Collection", 0}});
  }
};

// While the collection is closed, packs are paid out in dice: 50 for each CardPack_A, 200 for B,
// 600 for C and 1000 for D. The unnamed pack value 350 pays 50 each, so 2 give 100. An amount of
// 2.9 is cut to 2 packs before multiplying, hence 2 * 600 = 1200. The CardPack_Start and
// CardPack_End markers are not packs and pass through unchanged.
TEST_F(ItemResolutionTest, ResolvesWhatIsGrantedAndShown) {
  struct Case {
    E_ItemType type;
    double amount;
    E_ItemType expectedType;
    double expectedAmount;
  } cases[] = {
      {E_ItemType::CardPack_A, 3, E_ItemType::Dice, 150},
      {E_ItemType::CardPack_B, 1, E_ItemType::Dice, 200},
      {E_ItemType::CardPack_C, 2, E_ItemType::Dice, 1200},
      {E_ItemType::CardPack_D, 1, E_ItemType::Dice, 1000},
      {static_cast<E_ItemType>(350), 2, E_ItemType::Dice, 100},
      {E_ItemType::CardPack_C, 2.9, E_ItemType::Dice, 1200},  // whole packs only
      {E_ItemType::CardPack_Start, 1, E_ItemType::CardPack_Start, 1},
      {E_ItemType::CardPack_End, 1, E_ItemType::CardPack_End, 1},
      {E_ItemType::Coin_A_Multyply, 3, E_ItemType::Coin_A, 63},  // 3 units of 21 at stage 2
      {E_ItemType::Coin_A, 7, E_ItemType::Coin_A, 7},
      {E_ItemType::Shield, 1, E_ItemType::Shield, 1},
  };
  for (const Case& c : cases) {
    const ResolvedItemInfo info = ItemTypeExtensions::ResolveItem(c.type, LargeNumber(c.amount));
    EXPECT_EQ(info.ActualType, c.expectedType) << EnumToString(c.type);
    EXPECT_EQ(info.ActualAmount, LargeNumber(c.expectedAmount)) << EnumToString(c.type);
    EXPECT_EQ(info.DisplayType, info.ActualType);
    EXPECT_EQ(info.DisplayAmount, info.ActualAmount);
  }
  // Once the collection is open, packs stay packs.
  UDS().GetUD().StarCount = 10;
  const ResolvedItemInfo open = ItemTypeExtensions::ResolveItem(E_ItemType::CardPack_C, 2);
  EXPECT_EQ(open.ActualType, E_ItemType::CardPack_C);
  EXPECT_EQ(open.ActualAmount, LargeNumber(2));
}

TEST_F(ItemResolutionTest, AbstractCurrenciesBecomeTheRunningEventsItem) {
  auto events = std::make_shared<player_test::FakeEventService>();
  IEventService::Use(events);
  events->SetCurrent(E_EventType::Event_MiniGame, "Event_EggDrop");
  // The event key must also be the name of an item type. "Event_CozyNights" is not, so
  // Event_Harvest comes back unresolved with a warning.
  events->SetCurrent(E_EventType::Event_Harvest, "Event_CozyNights");
  events->rankItem = E_ItemType::Event_PrestigeClub_4;
  EXPECT_EQ(ItemTypeExtensions::Resolve(E_ItemType::Event_MiniGame), E_ItemType::Event_EggDrop);
  EXPECT_EQ(ItemTypeExtensions::Resolve(E_ItemType::Event_Rank), E_ItemType::Event_PrestigeClub_4);
  EXPECT_EQ(ItemTypeExtensions::Resolve(E_ItemType::Event_Harvest), E_ItemType::Event_Harvest);
  EXPECT_TRUE(logs.HasWarning(
      "[ItemTypeExtensions] Failed to parse event_key 'Event_CozyNights' to E_ItemType. Returning Event_Harvest."));
  EXPECT_EQ(ItemTypeExtensions::Resolve(E_ItemType::Coin_A), E_ItemType::Coin_A);

  // Without a service the abstract type is returned as it came, so callers must be ready to
  // receive one back.
  IEventService::Use(nullptr);
  EXPECT_EQ(ItemTypeExtensions::Resolve(E_ItemType::Event_MiniGame), E_ItemType::Event_MiniGame);
  EXPECT_EQ(ItemTypeExtensions::Resolve(E_ItemType::Event_Rank), E_ItemType::Event_Rank);
  EXPECT_TRUE(
      logs.HasWarning("[ItemTypeExtensions] Failed to resolve Event_MiniGame: no active event found. Returning "
                      "Event_MiniGame."));
  EXPECT_TRUE(
      logs.HasWarning("[ItemTypeExtensions] Failed to resolve Event_Rank to actual item type. Returning Event_Rank."));
}

TEST_F(ItemResolutionTest, ValidatingAnAbstractTypeNamesTheCaller) {
  ItemTypeExtensions::ValidateNotAbstract(E_ItemType::Coin_A, "Grant", "/src/game/Grant.cpp", 12);
  EXPECT_TRUE(logs.Texts(eng::LogLevel::Error).empty());
  // Validation reports through the error log and neither throws nor changes the type; the caller
  // carries on.
  ItemTypeExtensions::ValidateNotAbstract(E_ItemType::Event_Harvest, "Grant", "/src/game/Grant.cpp", 12);
  ItemTypeExtensions::ValidateNotAbstract(E_ItemType::Event_Rank, "Pay", "", 3);
  const auto errors = logs.Texts(eng::LogLevel::Error);
  ASSERT_EQ(errors.size(), 2u);
  // The location keeps only the file name, so the folders of the source path do not appear in the
  // message.
  EXPECT_EQ(errors[0],
            "[ItemTypeExtensions] ⚠️ Abstract item type 'Event_Harvest' used without Resolve()!\n"
            "Location: Grant.cpp:12\nMethod: Grant\n"
            "Add 'itemType = itemType.Resolve();' at the beginning of the method.");
  EXPECT_NE(errors[1].find("Location: Unknown:3"), std::string::npos);
}

TEST_F(ItemResolutionTest, RewardRowsKeepTheirCustomDataAndCloneApart) {
  // Rows are given as text in the order index, type, amount, custom data, and are looked up by
  // index afterwards.
  player_test::FillRewards({{"1", "Booster", "30", "Boost_CoinUp"}, {"2", "Coin_A_Multyply", "2", ""}});
  const auto& booster = *GameData::RewardData::RewardDataMap->at(1);
  const ResolvedItemInfo info = RewardDataExtensions::Resolve(booster);
  EXPECT_EQ(info.ActualType, E_ItemType::Booster);
  EXPECT_EQ(info.CustomData, "Boost_CoinUp");

  const auto& multiplier = *GameData::RewardData::RewardDataMap->at(2);
  auto clone = RewardDataExtensions::Clone(multiplier);
  // The clone must be a separate object: the row in the map is shared, and raising its amount
  // would alter later grants of reward 2.
  clone->amount += 5;
  EXPECT_EQ(multiplier.amount, 2);
  EXPECT_EQ(clone->index, 2);
  // The clone's amount of 2 + 5 = 7 units resolves to 7 * 21 = 147 coins, while the row still says
  // 2.
  EXPECT_EQ(RewardDataExtensions::Resolve(*clone).ActualAmount, LargeNumber(7 * 21));
}

}  // namespace
