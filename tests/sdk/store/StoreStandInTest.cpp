/*
 * Tests the local store as an app would see it over several runs. Start builds a store over a
 * ledger file in the test's folder, and destroying that store and calling Start again plays a
 * restart, with the ledger carrying unfinished purchases across. The store reports through a
 * RecordingListener, whose answer decides whether a delivery stays open. Requests are answered in
 * a later engine frame, so the tests call Frames before reading what was recorded.
 */
#include "sdk/store/LocalStore.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Records the store's answers; answers deliveries with `answer`.
class RecordingListener : public sdk::IStoreListener {
 public:
  void OnInitialized() override { initialized = true; }
  // Initialisation failures are stored as the bare reason, while purchase failures carry the
  // product id in front, so one list can hold both.
  void OnInitializeFailed(const std::string& reason, const std::string&) override { failures.push_back(reason); }
  sdk::ProcessPurchaseResult ProcessPurchase(const sdk::StorePurchase& purchase) override {
    deliveries.push_back(purchase);
    return answer;
  }
  void OnPurchaseFailed(const std::string& productId, const std::string& reason, const std::string&) override {
    failures.push_back(productId + ":" + reason);
  }

  bool initialized = false;
  // Pending keeps a purchase open until ConfirmPendingPurchase is called; Complete closes it as
  // part of the delivery.
  sdk::ProcessPurchaseResult answer = sdk::ProcessPurchaseResult::Pending;
  std::vector<sdk::StorePurchase> deliveries;
  // Kept in order of arrival, which the tests compare exactly.
  std::vector<std::string> failures;
};

class StoreStandInTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    // Named after the running test so that tests do not share a ledger. It is emptied first
    // because an aborted run may have left a ledger whose purchases would be delivered again.
    dir = std::filesystem::temp_directory_path() /
          ("quillfen-store-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  // One run of the app: a store over the ledger, started with the catalogue.
  std::unique_ptr<sdk::LocalStore> Start(std::shared_ptr<RecordingListener> listener,
                                         sdk::LocalStore::Outcome outcome = sdk::LocalStore::Outcome::Success,
                                         sdk::LocalStore::Interrupt interrupt = sdk::LocalStore::Interrupt::None) {
    // The path is the same for every Start within a test; this is what lets a later store find the
    // purchases of an earlier one.
    auto store = std::make_unique<sdk::LocalStore>(outcome, interrupt, dir / sdk::LocalStore::kLedgerFileName);
    store->Initialize({"dice_01", "quillfen_s_no_ads"}, listener);
    // The initialisation result and any redeliveries reach the listener in this frame, so callers
    // can check them as soon as Start returns.
    Frames(1);
    return store;
  }

  std::filesystem::path dir;
};

TEST_F(StoreStandInTest, APaidPurchaseIsDeliveredUntilConfirmed) {
  auto first = std::make_shared<RecordingListener>();
  {
    auto store = Start(first);
    ASSERT_TRUE(first->initialized);
    EXPECT_EQ(store->GetProduct("other"), nullptr);
    store->InitiatePurchase("dice_01");
    store->InitiatePurchase("quillfen_s_no_ads");
    Frames(1);
    ASSERT_EQ(first->deliveries.size(), 2u);
    EXPECT_NE(first->deliveries[0].transactionId, first->deliveries[1].transactionId);
    EXPECT_TRUE(store->VerifyReceipt(first->deliveries[0]));
    EXPECT_EQ(store->GetProduct("dice_01")->transactionId, first->deliveries[0].transactionId);
    // Only the second purchase is confirmed; dice_01 stays open and is the one expected after the
    // restart.
    store->ConfirmPendingPurchase(first->deliveries[1].transactionId);
  }
  // The next start delivers the unconfirmed one again, with a receipt that still verifies.
  auto second = std::make_shared<RecordingListener>();
  auto store = Start(second);
  ASSERT_EQ(second->deliveries.size(), 1u);
  EXPECT_EQ(second->deliveries[0].transactionId, first->deliveries[0].transactionId);
  EXPECT_TRUE(store->VerifyReceipt(second->deliveries[0]));
  // A receipt for another product or transaction, or a made-up one, does not verify.
  sdk::StorePurchase forged = second->deliveries[0];
  // The receipt itself is unchanged here, so the refusal shows that it is bound to the product id.
  forged.productId = "quillfen_s_no_ads";
  EXPECT_FALSE(store->VerifyReceipt(forged));
  forged = second->deliveries[0];
  forged.receipt = std::string(64, '0');
  EXPECT_FALSE(store->VerifyReceipt(forged));
}

TEST_F(StoreStandInTest, InterruptsPlayAKilledApp) {
  auto first = std::make_shared<RecordingListener>();
  {
    auto store = Start(first, sdk::LocalStore::Outcome::Success, sdk::LocalStore::Interrupt::BeforeDelivery);
    store->InitiatePurchase("dice_01");
    // Two frames, one more than a delivery normally needs, so a merely late delivery would show up
    // too.
    Frames(2);
    EXPECT_TRUE(first->deliveries.empty());
  }
  auto second = std::make_shared<RecordingListener>();
  {
    auto store = Start(second, sdk::LocalStore::Outcome::Success, sdk::LocalStore::Interrupt::BeforeConfirm);
    // The purchase was recorded although the first listener never saw it, so this start delivers
    // it.
    ASSERT_EQ(second->deliveries.size(), 1u);
    store->ConfirmPendingPurchase(second->deliveries[0].transactionId);  // dropped
  }
  auto third = std::make_shared<RecordingListener>();
  // Answering Complete closes the purchase without a separate confirm call, so the fourth start
  // has nothing left to deliver.
  third->answer = sdk::ProcessPurchaseResult::Complete;
  { auto store = Start(third); }
  ASSERT_EQ(third->deliveries.size(), 1u);
  auto fourth = std::make_shared<RecordingListener>();
  { auto store = Start(fourth); }
  EXPECT_TRUE(fourth->deliveries.empty());
}

TEST_F(StoreStandInTest, FailedPurchasesAndBadSettings) {
  auto listener = std::make_shared<RecordingListener>();
  auto store = Start(listener, sdk::LocalStore::Outcome::Cancelled);
  store->InitiatePurchase("dice_01");
  store->InitiatePurchase("unknown");
  Frames(1);
  // The unknown product is reported as unavailable although the store is set to cancel, so the
  // product lookup takes precedence over the configured outcome.
  EXPECT_EQ(listener->failures, (std::vector<std::string>{"dice_01:UserCancelled", "unknown:ProductUnavailable"}));
  EXPECT_TRUE(listener->deliveries.empty());
  for (const char* text : {"maybe", ""}) {
    try {
      sdk::LocalStore::ParseInterrupt(text);
      // FAIL records the failure and returns from the test; it does not throw, so the catch below
      // cannot swallow it.
      FAIL() << text;
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find("store.interrupt"), std::string::npos);
    }
  }
  EXPECT_THROW(sdk::LocalStore::ParseOutcome("maybe"), std::invalid_argument);
  // A refused value is quoted cut and escaped: one short line.
  const std::string hostile = "\x1b[2J" + std::string(10000, 'x') + "\nnext";
  // The unary plus turns each lambda into a plain function pointer. Without it the two would have
  // different types and could not share one initializer list.
  for (const auto parse : {+[](const std::string& t) { (void)sdk::LocalStore::ParseInterrupt(t); },
                           +[](const std::string& t) { (void)sdk::LocalStore::ParseOutcome(t); }}) {
    try {
      parse(hostile);
      ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& e) {
      const std::string message = e.what();
      // The input is over 10000 characters long, so a message below 400 proves that the value was
      // cut.
      EXPECT_LT(message.size(), 400u);
      EXPECT_EQ(message.find_first_of("\n\x1b"), std::string::npos) << message;
      // The escape character must appear as the four visible characters \x1b, with the printable
      // text after it unchanged.
      EXPECT_NE(message.find("\\x1b[2Jxxx"), std::string::npos) << message;
    }
  }
}

TEST_F(StoreStandInTest, AnUnreadableLedgerFailsTheInitialisation) {
  std::filesystem::create_directories(dir / sdk::LocalStore::kLedgerFileName);  // a folder, not a database
  auto listener = std::make_shared<RecordingListener>();
  auto store = Start(listener);
  // The failure arrives through the listener rather than as an exception, so Start still returns a
  // store.
  EXPECT_FALSE(listener->initialized);
  EXPECT_EQ(listener->failures, std::vector<std::string>{"PurchasingUnavailable"});
}

TEST_F(StoreStandInTest, ProductsReceiptsRefreshAndRestore) {
  auto listener = std::make_shared<RecordingListener>();
  // Built directly instead of through Start, because the first checks need a store that is not
  // initialised yet.
  sdk::LocalStore store(sdk::LocalStore::Outcome::Success, sdk::LocalStore::Interrupt::None,
                        dir / sdk::LocalStore::kLedgerFileName);
  std::vector<std::string> answers;
  auto fetch = [&] {
    store.FetchProducts([&](bool ok, const std::string& reason, const std::string&) {
      answers.push_back(ok ? "fetched" : "not fetched: " + reason);
    });
  };
  // Before the initialisation: no products, and a refresh fails.
  EXPECT_TRUE(store.Products().empty());
  fetch();
  Frames(1);
  store.Initialize({"dice_01", "quillfen_s_no_ads"}, listener);
  Frames(1);
  ASSERT_EQ(store.Products().size(), 2u);
  EXPECT_EQ(store.Products()[0]->id, "dice_01");
  EXPECT_FALSE(store.Products()[0]->hasReceipt);
  store.InitiatePurchase("dice_01");
  Frames(1);
  // The listener answered Pending, so a product has its receipt before the purchase is confirmed.
  EXPECT_TRUE(store.GetProduct("dice_01")->hasReceipt);
  EXPECT_FALSE(store.GetProduct("quillfen_s_no_ads")->hasReceipt);
  fetch();
  store.RestoreTransactions([&](bool ok, const std::string&) { answers.push_back(ok ? "restored" : "no restore"); });
  // The one answer so far is the refused refresh from before the initialisation.
  EXPECT_EQ(answers.size(), 1u) << "answers come in a later frame";
  Frames(1);
  EXPECT_EQ(answers, (std::vector<std::string>{"not fetched: PurchasingUnavailable", "fetched", "no restore"}));
}

}  // namespace
