/*
 * Exercises the player's purchase and ad records, the purchase flow, random seeds, star and stage
 * queries and game speed through the user data system. The fixture fills small price, store and
 * reward tables and connects fake popups and a fake store, so a purchase runs from a table row to
 * its grant and record without a real shop. Tests move the game clock or set the record directly,
 * then compare the record with what the callbacks and fakes collected. Free, item and ad purchases
 * settle within the call here, while store purchases stay open until the fake store delivers or
 * fails them.
 */
#include "game/core/ComponentExtensions.h"
#include "game/services/InAppPurchaseManager.h"
#include "game/services/ShopSystem.h"
#include "sdk/store/FakeStore.h"
#include "sdk/store/Store.h"
#include "tests/game/core/PlayerDataTestSupport.h"

#include <gtest/gtest.h>

namespace {

using eng::DateTime;

// The store rows are chosen so that each one reaches a different branch of the purchase: free, ad,
// real money, crystals, and an item the store does not take.
class PlayerRecordsTest : public player_test::PlayerDataTest {
 protected:
  void SetUp() override {
    // Must come first: it installs the settings, links and clock that the record and the tables
    // below are used with.
    PlayerDataTest::SetUp();
    record = &UseRecord();
    // The base amount for the dice sums in the tests: one grant of reward 2001 makes it 40, two
    // make it 50.
    record->Inventory[E_ItemType::Dice] = 30;
    player_test::FillTable<GameData::PriceData>(
        {"index:int", "price_type:Enum<E_PriceType>", "item_type:Enum<E_ItemType>", "price:int"},
        {{"1", "Free", "None", "0"},
         {"2", "Ad", "None", "0"},
         {"3", "RealMoney", "None", "199"},
         {"4", "Item", "Crystal", "50"},
         {"5", "Item", "Coin_A", "10"}});
    // index, reward list, purchase limit, reset, price, product id
    const std::vector<std::vector<std::string>> rows = {{"101", "[2001]", "3", "Daily", "1", ""},
                                                        {"102", "[2001]", "1", "Weekly", "2", ""},
                                                        {"201", "[2001,2002]", "0", "Never", "3", "quillfen_s_dice_01"},
                                                        {"202", "[2002]", "0", "Never", "3", "quillfen_s_no_ads"},
                                                        {"301", "[2001]", "2", "Never", "4", ""},
                                                        {"302", "[2001]", "0", "Never", "5", ""}};
    // Widens each short row to the fifteen columns of the store table. The last short cell fills
    // both product id columns, so lookups by product id give the same row whichever column is
    // read.
    std::vector<std::vector<std::string>> cells;
    for (const auto& r : rows)
      cells.push_back({r[0], "0", "None", r[1], "0", "0", "0", r[2], r[3], "0", r[4], r[5], r[5], "true", ""});
    // Headers and cells are paired by position, so a column added here needs a cell at the same
    // place in the loop above.
    player_test::FillTable<GameData::StoreData>(
        {"index:int", "order:int", "category:Enum<E_StoreCategory>", "reward_list:list<int>", "unlock_chapter:int",
         "unlock_stage:int", "unlock_level:int", "purchase_limit:int", "reset_type:Enum<E_ResetType>",
         "price_idx_crystal:int", "price_idx:int", "aos_sku:string", "ios_sku:string", "enable:bool",
         "addr_key:string"},
        cells);
    player_test::FillRewards({{"2001", "Dice", "10", ""}, {"2002", "Coin_A", "1000", ""}});
    PopupHooks::Connect(popups);
    Engine().Service<sdk::Store>().Use(store);
  }
  const GameData::StoreData& Row(int index) { return *GameData::StoreData::StoreDataMap->at(index); }
  // Appends to `results` only when the purchase calls back. A purchase that ends without an
  // answer, or is still waiting for the store, leaves the vector as it was, and the tests rely on
  // that.
  void Buy(int index) {
    UDS().Purchase(
        Row(index), [this](bool ok) { results.push_back(ok); }, false, nullptr);
  }

  // Points into the record owned by the user data system; replacing that record would leave this
  // pointer dangling.
  UserData* record = nullptr;
  std::shared_ptr<player_test::FakePopups> popups = std::make_shared<player_test::FakePopups>();
  // These two references bind to the object made just above, so `popups` has to stay declared
  // before them and must not be pointed at another object.
  std::vector<std::string>& alerts = popups->alerts;
  std::vector<std::pair<E_ItemType, LargeNumber>>& lacks = popups->lacks;
  std::vector<bool> results;
  std::shared_ptr<sdk::FakeStore> store = std::make_shared<sdk::FakeStore>();
};

TEST_F(PlayerRecordsTest, StockComesBackAfterTheNine_O_ClockReset) {
  // At 08:00 the running daily period is still the one from the day before; three purchases use up
  // row 101's limit of 3.
  SetClock(DateTime(2025, 3, 10, 8, 0, 0));
  for (int i = 0; i < 3; ++i) UDS().AddPurchaseRecord(101);
  EXPECT_EQ(ComponentExtensions::GetStockCount(Row(101)), 0);
  EXPECT_TRUE(ComponentExtensions::IsSoldOut(Row(101)));
  SetClock(DateTime(2025, 3, 10, 9, 0, 0));  // the reset itself still counts as the old day
  EXPECT_EQ(ComponentExtensions::GetStockCount(Row(101)), 0);
  SetClock(DateTime(2025, 3, 10, 9, 0, 1));
  EXPECT_EQ(ComponentExtensions::GetStockCount(Row(101)), 3);
  EXPECT_TRUE(ComponentExtensions::IsAvailableFree(Row(101)));
  // A purchase in the new period starts the count again.
  UDS().AddPurchaseRecord(101);
  // The existing entry is reused: its count restarts at 1 instead of going on to 4, and its time
  // moves to the new purchase.
  EXPECT_EQ(record->PurchaseList.at(0).PurchaseCount, 1);
  EXPECT_EQ(record->PurchaseList.at(0).PurchaseTime, DateTime(2025, 3, 10, 9, 0, 1));
  EXPECT_EQ(ComponentExtensions::GetStockCount(Row(101)), 2);
  // Without a limit the stock never ends; unknown rows and product ids record nothing.
  EXPECT_EQ(ComponentExtensions::GetStockCount(Row(201)), 2147483647);
  UDS().AddPurchaseRecord(999);
  UDS().AddPurchaseRecord(std::string("unknown_sku"));
  UDS().AddPurchaseRecord(std::string("quillfen_s_dice_01"));
  // One entry for row 101 and one for row 201, which the known product id resolved to.
  EXPECT_EQ(record->PurchaseList.size(), 2u);
  EXPECT_TRUE(UDS().IsPurchasedBefore(std::string("quillfen_s_dice_01")));
  EXPECT_FALSE(UDS().IsPurchasedBefore(std::string("quillfen_s_no_ads")));
  // A reset gives the stock back but keeps the entry, so the row still counts as bought before.
  UDS().ResetPurchaseRecord(101);
  EXPECT_TRUE(UDS().IsPurchasedBefore(101));
  EXPECT_EQ(ComponentExtensions::GetStockCount(Row(101)), 3);
}

TEST_F(PlayerRecordsTest, OnlyRealMoneyPurchasesCount) {
  UDS().AddPurchaseRecord(101);
  UDS().AddPurchaseRecord(201);
  UDS().AddPurchaseRecord(201);
  UDS().AddPurchaseRecord(202);
  // Purchases are counted, not entries: two of row 201 plus one of row 202. Row 101 is free and
  // adds nothing.
  EXPECT_EQ(UDS().GetTotalPurchaseCount(), 3);
}

TEST_F(PlayerRecordsTest, AdCountsBelongToTheirDay) {
  SetClock(DateTime(2025, 3, 10, 20, 0, 0));
  UDS().AddAdRewardRecord(E_AdReward::Refill_Dice, E_ResetType::Daily);
  UDS().AddAdRewardRecord(E_AdReward::Refill_Dice, E_ResetType::Daily);
  EXPECT_EQ(UDS().GetAdRewardCount(E_AdReward::Refill_Dice, E_ResetType::Daily), 2);
  UDS().AddAdWatchCount(E_AdType::Interstitial);
  UDS().AddAdWatchCount(E_AdType::Reward);
  EXPECT_EQ(UDS().GetTodayAdWatchCount(E_AdType::Interstitial), 1);
  EXPECT_EQ(record->AdWatchRecord.nextInterstitalAdTime, DateTime(2025, 3, 10, 20, 4, 0));

  SetClock(DateTime(2025, 3, 11, 9, 0, 1));
  EXPECT_EQ(UDS().GetAdRewardCount(E_AdReward::Refill_Dice, E_ResetType::Daily), 0);
  // Reading with Never skips the day check and still finds 2, so the new day hides the old count
  // without erasing it.
  EXPECT_EQ(UDS().GetAdRewardCount(E_AdReward::Refill_Dice, E_ResetType::Never), 2);
  EXPECT_EQ(UDS().GetTodayAdWatchCount(E_AdType::Reward), 0);
  // The first record of the new day starts over at 1 rather than reaching 3.
  UDS().AddAdRewardRecord(E_AdReward::Refill_Dice, E_ResetType::Daily);
  EXPECT_EQ(UDS().GetAdRewardCount(E_AdReward::Refill_Dice, E_ResetType::Daily), 1);
  // A rewarded ad today makes today's interstitial count (shared date) visible again.
  record->AdWatchRecord.interstitialAdCount = 4;
  UDS().AddAdWatchCount(E_AdType::Reward);
  EXPECT_EQ(UDS().GetTodayAdWatchCount(E_AdType::Interstitial), 4);
  EXPECT_EQ(UDS().GetAdRewardCount(E_AdReward::Purchase_By_Ads, E_ResetType::Daily), 0);

  UDS().AddRecordCount(E_RecordCountKeys::DiceRollCount, 2);
  UDS().AddRecordCount(E_RecordCountKeys::DiceRollCount, 3);
  EXPECT_EQ(UDS().GetRecordCount(E_RecordCountKeys::DiceRollCount), 5);
  EXPECT_EQ(UDS().GetRecordCount(E_RecordCountKeys::HeartBeartCount), 0);
}

TEST_F(PlayerRecordsTest, FreeAndCrystalPurchasesGrantAndRecord) {
  Buy(101);
  EXPECT_EQ(results, std::vector<bool>{true});
  EXPECT_EQ(record->Inventory.at(E_ItemType::Dice), LargeNumber(40));  // full 30 + 10
  EXPECT_TRUE(UDS().IsPurchasedBefore(101));

  // Too few crystals: refused, the missing amount shown, nothing paid or granted.
  record->Inventory[E_ItemType::Crystal] = 30;
  Buy(301);
  EXPECT_EQ(results, (std::vector<bool>{true, false}));
  ASSERT_EQ(lacks.size(), 1u);
  // Price row 4 asks for 50 crystals and 30 are held, so the popup is given the difference, 20.
  EXPECT_EQ(lacks[0], std::make_pair(E_ItemType::Crystal, LargeNumber(20)));
  EXPECT_EQ(record->Inventory.at(E_ItemType::Crystal), LargeNumber(30));
  EXPECT_FALSE(UDS().IsPurchasedBefore(301));
  EXPECT_TRUE(alerts.empty());

  record->Inventory[E_ItemType::Crystal] = 120;
  Buy(301);
  EXPECT_EQ(results.back(), true);
  EXPECT_EQ(record->Inventory.at(E_ItemType::Crystal), LargeNumber(70));
  EXPECT_EQ(record->Inventory.at(E_ItemType::Dice), LargeNumber(50));

  // Sold out: the alert and nothing else.
  Buy(301);
  Buy(301);
  // Row 301 allows two purchases and the refused one used up none. The first of these two calls
  // therefore still succeeds, taking 70 crystals to 20, and the second only raises the alert, with
  // no callback.
  EXPECT_EQ(results.size(), 4u);
  EXPECT_EQ(alerts.size(), 1u);
  EXPECT_EQ(record->Inventory.at(E_ItemType::Crystal), LargeNumber(20));

  // A price in another item ends the purchase without a result.
  Buy(302);
  EXPECT_EQ(results.size(), 4u);
  EXPECT_TRUE(logs.HasWarning("which the store does not take"));
}

TEST_F(PlayerRecordsTest, AdPurchasesPayOnlyForAWatchedAd) {
  UDS().ShowRewardAd = nullptr;  // no ad service connected
  Buy(102);
  EXPECT_EQ(results, std::vector<bool>{false});
  std::vector<std::pair<E_AdReward, E_ResetType>> shown;
  // Captured by reference, so changing it later changes the outcome of the next ad without
  // installing the hook again.
  bool pays = false;
  UDS().ShowRewardAd = [&](E_AdReward reward, E_ResetType reset, std::function<void(bool)> done) {
    shown.emplace_back(reward, reset);
    done(pays);
  };
  Buy(102);
  pays = true;
  Buy(102);
  // Row 102 has a limit of 1, so the third purchase can only succeed because the two failed ones
  // recorded nothing.
  EXPECT_EQ(results, (std::vector<bool>{false, false, true}));
  // The ad is requested with a Daily reset although the row itself resets weekly.
  EXPECT_EQ(shown.at(0), std::make_pair(E_AdReward::Purchase_By_Ads, E_ResetType::Daily));
  EXPECT_EQ(record->Inventory.at(E_ItemType::Dice), LargeNumber(40));
  EXPECT_TRUE(alerts.empty());
}

TEST_F(PlayerRecordsTest, StorePurchasesGoThroughTheShop) {
  const int& spinners = popups->spinners;
  // The manager is started and the fake store reports ready before the first purchase is made.
  InAppPurchaseManager::Instance()->Init();
  store->FinishInitialize();
  Buy(201);
  EXPECT_EQ(store->purchaseRequests, std::vector<std::string>{"quillfen_s_dice_01"});
  EXPECT_EQ(GameRoot::SHS().state, ShopSystem::ShopState::Purchasing);
  EXPECT_GT(spinners, 0);
  EXPECT_TRUE(results.empty());
  // Delivery is what finishes the purchase: the spinner goes, the shop returns to None, the
  // callback runs, the rewards arrive, and the transaction id is both kept in the record and
  // confirmed to the store.
  store->Deliver("quillfen_s_dice_01", "t0");
  EXPECT_EQ(spinners, 0);
  EXPECT_EQ(GameRoot::SHS().state, ShopSystem::ShopState::None);
  EXPECT_EQ(results, std::vector<bool>{true});
  EXPECT_EQ(record->Inventory.at(E_ItemType::Coin_A), LargeNumber(1000));
  EXPECT_EQ(UDS().GetTotalPurchaseCount(), 1);
  EXPECT_FALSE(GameRoot::SHS().NoAds);
  EXPECT_EQ(record->GrantedTransactionIds, std::vector<std::string>{"t0"});
  EXPECT_EQ(store->confirmed, std::vector<std::string>{"t0"});

  // The no-ads product: its record comes after the shop reads the no-ads state.
  Buy(202);
  store->Deliver("quillfen_s_no_ads", "t1");
  EXPECT_FALSE(GameRoot::SHS().NoAds);
  Buy(201);
  store->Fail("quillfen_s_dice_01");
  EXPECT_EQ(results, (std::vector<bool>{true, true, false}));
  EXPECT_EQ(alerts.size(), 1u);
  Buy(201);
  store->Deliver("quillfen_s_dice_01", "t3");
  // By this delivery the record of row 202 exists, so the shop now reads the no-ads state as true.
  EXPECT_TRUE(GameRoot::SHS().NoAds);
  EXPECT_EQ(spinners, 0);
}

TEST_F(PlayerRecordsTest, RandomSeedsAreToppedUpToThirty) {
  for (int i = 0; i < 25; ++i) record->RandomSeeds.push_back(i);
  UDS().CheckRandomSeed();
  ASSERT_EQ(record->RandomSeeds.size(), 30u);
  // Seeds are taken from the front: 0 was pushed first, and taking it leaves 29.
  EXPECT_EQ(UDS().GetRandomSeed(), 0);
  EXPECT_EQ(record->RandomSeeds.size(), 29u);
  record->RandomSeeds.clear();
  // Asking with an empty list still returns, and does not refill the list.
  UDS().GetRandomSeed();
  EXPECT_TRUE(record->RandomSeeds.empty());
}

TEST_F(PlayerRecordsTest, StarAndStageQueries) {
  // The rows are out of order on purpose of the lookup: with 5 stars the next reward is the
  // smallest count above 5, which is 8, leaving 3 to go.
  player_test::FillStarRewards({{8, "Inc_MaxDice", 1}, {3, "Inc_MaxDice", 1}, {5, "Open_AutoRoll", 0}});
  record->StarCount = 5;
  EXPECT_EQ(UDS().GetNextStarRewardCount(), 8);
  EXPECT_EQ(UDS().GetStarsUntilNextReward(), 3);
  EXPECT_FALSE(UDS().IsAllStarRewardsAchieved());
  record->StarCount = 8;
  EXPECT_EQ(UDS().GetNextStarRewardCount(), -1);
  EXPECT_EQ(UDS().GetStarsUntilNextReward(), 0);
  EXPECT_TRUE(UDS().IsAllStarRewardsAchieved());
  // The looks repeat every five stages, counted from 1: stage 12 is (12 - 1) % 5 + 1 = 2.
  for (auto [stage, look] : {std::pair{1, 1}, {5, 5}, {6, 1}, {12, 2}}) {
    record->StageRecord.Stage = stage;
    EXPECT_EQ(UDS().GetLoopingStageIndex(), look) << stage;
  }
}

TEST_F(PlayerRecordsTest, GameSpeedCountsOnlyInTheGameScene) {
  UDS().SetGameSpeedUp(true);
  EXPECT_FLOAT_EQ(record->GameSpeed, 1.35f);
  // The expected value is widened from float, since 1.35f as a double is not equal to the double
  // 1.35.
  EXPECT_DOUBLE_EQ(Engine().TimeScale(), static_cast<double>(1.35f));
  EXPECT_FLOAT_EQ(UDS().GetGameSpeed(), 1.0f);  // no scene of this game is "InGameScene"
  UDS().ToggleGameSpeed();                      // reads 1, so speeds up again
  EXPECT_FLOAT_EQ(record->GameSpeed, 1.35f);
  UDS().SetGameSpeedUp(false);
  EXPECT_DOUBLE_EQ(Engine().TimeScale(), 1.0);
}

}  // namespace
