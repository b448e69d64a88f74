/*
 * Drives the in-app purchase manager against a fake store and checks what reaches the player
 * record, the analytics and the store's list of confirmations. SetUp fills the price, store and
 * reward tables and installs the fake store before it takes the manager; Start then initialises
 * the manager and lets the store report that it is ready. A purchase runs in two halves: Buy
 * leaves a request, and Deliver or Fail plays the store's answer, which reaches the buyer through
 * the callback that appends to results. Delivering one transaction id twice plays a store that
 * repeats a payment, which must not add the reward again.
 */
#include "game/boot/GameRoot.h"
#include "game/core/UserDataSystem.h"
#include "game/services/InAppPurchaseManager.h"
#include "game/services/ShopSystem.h"
#include "sdk/analytics/FakeCloudAnalytics.h"
#include "sdk/store/FakeStore.h"
#include "sdk/store/Store.h"
#include "tests/game/core/PlayerDataTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Result = InAppPurchaseManager::Result;

class InAppPurchaseTest : public player_test::PlayerDataTest {
 protected:
  void SetUp() override {
    PlayerDataTest::SetUp();
    record = &UseRecord();
    // The store rows below point at these prices by index: 3 is real money, 1 is free.
    player_test::FillTable<GameData::PriceData>(
        {"index:int", "price_type:Enum<E_PriceType>", "item_type:Enum<E_ItemType>", "price:int"},
        {{"1", "Free", "None", "0"}, {"3", "RealMoney", "None", "199"}});
    std::vector<std::vector<std::string>> cells;
    // Each short row holds index, reward list, price index and sku. The loop body widens it to the
    // fifteen columns named below and writes the sku into both the aos_sku and ios_sku columns, so
    // the tests don't depend on which one is read. Row 101 is free and has no sku, so it must stay
    // out of the catalogue.
    for (const auto& r : std::vector<std::vector<std::string>>{{"201", "[2001]", "3", "quillfen_s_dice_01"},
                                                               {"202", "[2002]", "3", "quillfen_s_no_ads"},
                                                               {"101", "[2001]", "1", ""}})
      cells.push_back({r[0], "0", "None", r[1], "0", "0", "0", "0", "Never", "0", r[2], r[3], r[3], "true", ""});
    player_test::FillTable<GameData::StoreData>(
        {"index:int", "order:int", "category:Enum<E_StoreCategory>", "reward_list:list<int>", "unlock_chapter:int",
         "unlock_stage:int", "unlock_level:int", "purchase_limit:int", "reset_type:Enum<E_ResetType>",
         "price_idx_crystal:int", "price_idx:int", "aos_sku:string", "ios_sku:string", "enable:bool",
         "addr_key:string"},
        cells);
    // Reward 2001 is ten Dice; the "before + 10" checks below rest on this number.
    player_test::FillRewards({{"2001", "Dice", "10", ""}, {"2002", "Coin_A", "1000", ""}});
    Engine().Service<sdk::Store>().Use(store);
    manager = InAppPurchaseManager::Instance();
  }
  // The order matters: a buy made before the store has finished initialising is answered with
  // Failed.
  void Start() {
    manager->Init();
    store->FinishInitialize();
  }
  void Buy(const std::string& product, int row) {
    manager->BuyProductID(product, row, [this](Result r) { results.push_back(r); });
  }
  // A record without a Dice entry counts as zero, so a test can compare before and after without
  // preparing the inventory.
  LargeNumber Dice() const {
    const auto it = record->Inventory.find(E_ItemType::Dice);
    return it == record->Inventory.end() ? LargeNumber(0) : it->second;
  }
  // Searching backwards from position 0 can only match at the start of the name, so this keeps the
  // events with the prefix and drops whatever else was sent.
  std::vector<std::string> EventNames() const {
    std::vector<std::string> names;
    for (const auto& e : cloud->events)
      if (e.name.rfind("m_purchase", 0) == 0) names.push_back(e.name);
    return names;
  }
  // The index counts purchase events only, in the same order as EventNames, so Count(2) reads the
  // third of them. An index past the end throws and fails the test; -1 means the event carries no
  // count.
  std::int64_t Count(size_t i) const {
    std::vector<const sdk::FakeCloudAnalytics::Event*> events;
    for (const auto& e : cloud->events)
      if (e.name.rfind("m_purchase", 0) == 0) events.push_back(&e);
    for (const auto& p : events.at(i)->parameters)
      if (p.name == "count") return std::get<std::int64_t>(p.value);
    return -1;
  }

  // Refers to the data system's current record, so a test that calls Load has to take it again.
  UserData* record = nullptr;
  InAppPurchaseManager* manager = nullptr;
  std::shared_ptr<sdk::FakeStore> store = std::make_shared<sdk::FakeStore>();
  std::vector<Result> results;
};

TEST_F(InAppPurchaseTest, TheCatalogueAndNoContactBeforeTheStoreStarts) {
  Buy("quillfen_s_dice_01", 201);
  EXPECT_EQ(results, std::vector<Result>{Result::Failed});
  EXPECT_TRUE(store->purchaseRequests.empty());
  Start();
  // A second Init must not start the store again, hence the single initialise call expected next.
  manager->Init();
  EXPECT_EQ(store->initializeCalls, 1);
  EXPECT_EQ(store->catalogue, (std::vector<std::string>{"quillfen_s_dice_01", "quillfen_s_no_ads"}));
  // Row 201 exists, but the product id is not in the catalogue: the buy fails without a request
  // reaching the store.
  Buy("unknown", 201);
  EXPECT_EQ(results, (std::vector<Result>{Result::Failed, Result::Failed}));
  EXPECT_TRUE(store->purchaseRequests.empty());
}

TEST_F(InAppPurchaseTest, APurchaseIsGrantedRecordedSavedAndConfirmedOnce) {
  Start();
  const LargeNumber before = Dice();
  manager->BuyProductID("quillfen_s_dice_01", 201, [this](Result r) {
    results.push_back(r);
    // The buyer's success action grants the row (as the shop's does).
    if (r == Result::Success) GameServices::UDS().SetPurchaseResult(*GameData::StoreData::StoreDataMap->at(201), true);
  });
  // One buy at a time.
  Buy("quillfen_s_no_ads", 202);
  // The refused second buy answers at once, so its Failed stands in front of the first buy's
  // Success in the list checked below.
  EXPECT_EQ(results, std::vector<Result>{Result::Failed});
  // Pending keeps the payment open at the store until the manager confirms it itself, which
  // happens only after the grant and its id are recorded.
  EXPECT_EQ(store->Deliver("quillfen_s_dice_01", "t1"), sdk::ProcessPurchaseResult::Pending);
  EXPECT_EQ(results, (std::vector<Result>{Result::Failed, Result::Success}));
  EXPECT_EQ(Dice(), before + LargeNumber(10));
  EXPECT_EQ(record->GrantedTransactionIds, std::vector<std::string>{"t1"});
  EXPECT_EQ(store->confirmed, std::vector<std::string>{"t1"});
  // The saved record holds the id: a kill before the confirmation grants nothing again.
  EXPECT_EQ(StoredRecord().at("GrantedTransactionIds"), nlohmann::json::array({"t1"}));
  // The known id adds no Dice but is confirmed again; without that a store that missed the first
  // confirmation would go on delivering it.
  store->Deliver("quillfen_s_dice_01", "t1");
  EXPECT_EQ(Dice(), before + LargeNumber(10));
  EXPECT_EQ(store->confirmed, (std::vector<std::string>{"t1", "t1"}));
  // First and second purchase analytics.
  Buy("quillfen_s_dice_01", 201);
  store->Deliver("quillfen_s_dice_01", "t2");
  // The first purchase sends two events and the second only one, so the second purchase's count
  // sits at index 2. The repeated delivery of t1 adds no event.
  EXPECT_EQ(EventNames(), (std::vector<std::string>{"m_purchase_inapp", "m_purchase_first", "m_purchase_inapp"}));
  EXPECT_EQ(Count(0), 1);
  EXPECT_EQ(Count(2), 2);
}

TEST_F(InAppPurchaseTest, DeliveriesOutsideTheRunningBuyAreGrantedForTheirOwnProduct) {
  Start();
  const LargeNumber before = Dice();
  Buy("quillfen_s_no_ads", 202);
  // Another product's payment (an earlier one, delivered late) is granted for its own row and
  // does not end the running buy.
  store->Deliver("quillfen_s_dice_01", "late");
  // No callback belongs to this payment, so the manager has to find the row by product id and
  // grant its ten Dice itself.
  EXPECT_EQ(Dice(), before + LargeNumber(10));
  EXPECT_TRUE(results.empty());
  EXPECT_EQ(store->confirmed, std::vector<std::string>{"late"});
  // A receipt that does not verify grants nothing and stays open; so does a product no row sells.
  store->Deliver("quillfen_s_no_ads", "forged", false);
  EXPECT_TRUE(results.empty());
  store->Deliver("unsold", "u1");
  EXPECT_EQ(store->confirmed, std::vector<std::string>{"late"});
  EXPECT_EQ(record->GrantedTransactionIds, std::vector<std::string>{"late"});
  // No answer for 120 s of real time: Failed; the late delivery is still granted once.
  Advance(InAppPurchaseManager::kBuyTimeoutSeconds + 1, 1.0);
  // The clock has gone one second past the limit, and the buyer gets one Failed.
  EXPECT_EQ(results, std::vector<Result>{Result::Failed});
  // The buyer was already answered, so the payment is granted and its id recorded without a second
  // result.
  store->Deliver("quillfen_s_no_ads", "t9");
  EXPECT_EQ(results, std::vector<Result>{Result::Failed});
  EXPECT_EQ(record->GrantedTransactionIds, (std::vector<std::string>{"late", "t9"}));
  EXPECT_TRUE(GameServices::UDS().IsPurchasedBefore(202));
}

TEST_F(InAppPurchaseTest, AFailedPurchaseGrantsNothingAndAGrantThatThrowsMidwayIsGrantedOnce) {
  Start();
  Buy("quillfen_s_dice_01", 201);
  store->Fail("quillfen_s_dice_01");
  EXPECT_EQ(results, std::vector<Result>{Result::Failed});
  EXPECT_TRUE(record->GrantedTransactionIds.empty());
  const LargeNumber before = Dice();
  // The buyer's success action grants part of the row, then throws.
  manager->BuyProductID("quillfen_s_dice_01", 201, [this](Result r) {
    results.push_back(r);
    if (r != Result::Success) return;
    GameServices::UDS().AddItem(2001);
    throw std::runtime_error("grant failed");
  });
  // The exception must stay inside the manager and not travel into the store's delivery code.
  EXPECT_NO_THROW(store->Deliver("quillfen_s_dice_01", "t1"));
  EXPECT_EQ(results, (std::vector<Result>{Result::Failed, Result::Success}));
  EXPECT_TRUE(logs.HasError("ProcessPurchase: the grant of quillfen_s_dice_01 failed after it began"));
  EXPECT_EQ(manager->processPurchaseType, InAppPurchaseManager::ProcessPurchaseType::Initialzing);
  // The id is kept although the grant broke off halfway. If it were dropped, the next delivery
  // would run the grant from the start and add the ten Dice of reward 2001 a second time.
  EXPECT_EQ(record->GrantedTransactionIds, std::vector<std::string>{"t1"});
  EXPECT_EQ(store->confirmed, std::vector<std::string>{"t1"});
  // A later save (the autosave), then the next start: the store delivers the purchase again (as
  // after a kill before the confirmation); it is only confirmed.
  UDS().Save(true);
  UDS().Load();
  // Load may put another record in place, so the old pointer must not be used for the checks
  // below.
  record = &UDS().GetUD();
  ASSERT_EQ(record->GrantedTransactionIds, std::vector<std::string>{"t1"});
  store->Deliver("quillfen_s_dice_01", "t1");
  EXPECT_EQ(Dice(), before + LargeNumber(10)) << "granted once";
  EXPECT_EQ(record->GrantedTransactionIds, std::vector<std::string>{"t1"});
}

TEST_F(InAppPurchaseTest, ReceiptsAndTheRefreshOfTheProductsThroughTheStore) {
  const GameData::StoreRow& diceRow = *GameData::StoreData::StoreDataMap->at(201);
  // Before the store is initialised: no product, no receipt, nothing asked of the platform.
  EXPECT_FALSE(manager->checkItemBought("quillfen_s_dice_01"));
  EXPECT_FALSE(manager->checkItemBougthAnything());
  EXPECT_EQ(manager->GetProduct(diceRow), nullptr);
  EXPECT_TRUE(logs.HasError("product attempted to get unknown product quillfen_s_dice_01"));
  manager->CheckGPP();
  EXPECT_TRUE(store->restores.empty());

  Start();
  ASSERT_NE(manager->GetProduct(diceRow), nullptr);
  EXPECT_EQ(manager->GetProduct(diceRow)->id, "quillfen_s_dice_01");
  EXPECT_FALSE(manager->checkItemBought("quillfen_s_dice_01"));
  EXPECT_FALSE(manager->checkItemBougthAnything());
  // This delivery has no buy running; it is what gives the product the receipt that the next
  // checks look for.
  store->Deliver("quillfen_s_no_ads", "t1");
  EXPECT_TRUE(manager->checkItemBought("quillfen_s_no_ads"));
  EXPECT_FALSE(manager->checkItemBought("quillfen_s_dice_01"));
  EXPECT_FALSE(manager->checkItemBought("unknown"));
  EXPECT_TRUE(manager->checkItemBougthAnything());
  EXPECT_FALSE(manager->TryRestoreNonConsumableItem("quillfen_s_no_ads"));
  manager->CheckGPP();
  ASSERT_EQ(store->restores.size(), 1u);
  store->restores[0](false, "no restore");

  // Refreshes: one value each, true or false, also for a subscriber after the answer.
  std::vector<bool> published;
  // The subscriptions are held in locals up to the end of the test, so none of them ends before
  // its value arrives.
  auto keep = [&](const bool& ok) { published.push_back(ok); };
  auto first = manager->FetchProducts();
  eng::Subscription early = first.Subscribe(keep);
  auto second = manager->FetchProducts();
  // The answers go to the refreshes in the order they were asked. The early subscriber gets true
  // here; late then gets the second refresh's stored false and again gets the first one's stored
  // true, which makes true, false, true.
  store->AnswerFetch(true);
  store->AnswerFetch(false, "NoProductsAvailable", "the catalogue is empty");
  eng::Subscription late = second.Subscribe(keep);
  eng::Subscription again = first.Subscribe(keep);
  EXPECT_EQ(published, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(logs.Count("fetchSuccess"), 1);
  EXPECT_TRUE(logs.HasWarning("fetchFailed, NoProductsAvailable / the catalogue is empty"));

  // The shop's free-item map starts empty.
  EXPECT_TRUE(GameServices::SHS().FreeItemTimes.empty());
}

TEST_F(InAppPurchaseTest, WaitTimeCallsBackAfterItsGameTime) {
  int ended = 0;
  // 1.9 s of game time is still short of the 2 s wait, and 0.2 s more brings it to 2.1 s. The
  // margin on both sides keeps rounding in the 0.1 s steps from deciding the result.
  manager->WaitTime(2.f, [&] { ++ended; }).Forget();
  Advance(1.9, 0.1);
  EXPECT_EQ(ended, 0);
  Advance(0.2, 0.1);
  EXPECT_EQ(ended, 1);
}

}  // namespace
