// The reward popup's show sequence on the manual clock: rows pop in turn, flights run one at a time
// and complete when the test says so, then the pause, the card packs and the close button.
#include "engine/assets/Assets.h"
#include "engine/assets/Localization.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/CoreLinks.h"
#include "game/core/IPlayerRules.h"
#include "game/data/RewardData.h"
#include "game/ui/IItemParticleSpawner.h"
#include "game/ui/Item_Article.h"
#include "game/ui/PopupManager.h"
#include "game/ui/RewardPopup.h"
#include "tests/game/ui/UiFrameworkTestSupport.h"

#include <gtest/gtest.h>

#include <deque>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The player rules with the card collection still locked: card packs resolve to dice.
struct LockedCollection : IPlayerRules {
  int MaxDiceCount() override { return 30; }
  int RechargeDiceCount() override { return 1; }
  int MaxShieldCount() override { return 3; }
  LargeNumber CoinAmountFromMultiplier(const LargeNumber& multiplier) override { return multiplier; }
  void ActivateBooster(E_BoostType, int) override {}
  int StageClearRewardBonus() override { return 0; }
  bool IsCollectionUnlocked() override { return false; }
};

// Records every flight request; each completes (or fails) only when the test says so.
class ManualFlights : public eng::Component, public IItemParticleSpawner {
 public:
  // One flight as the popup asked for it, along with the source that ends it. The popup awaits the
  // task of done, so the test decides when, and with what outcome, it goes on.
  struct Request {
    E_ItemType type;
    int count;
    std::string from;
    double at;
    eng::CompletionSource<void> done;
  };
  // Appending to a deque leaves references to its elements valid, so a request keeps its place
  // while later ones arrive.
  std::deque<Request> requests;

  // Unlike a coroutine, this returns at once with a task that stays pending until the test
  // completes done. A null origin is recorded as an empty name.
  eng::Task<void> SpawnItemParticle(E_ItemType itemType, int count, eng::RectTransform* from) override {
    requests.push_back({itemType, count, from ? from->GetGameObject().Name() : "", eng::Time::Scaled(), {}});
    return requests.back().done.GetTask();
  }
  int Pending() const {
    int n = 0;
    for (const auto& r : requests) n += r.done.IsCompleted() ? 0 : 1;
    return n;
  }
};

class RewardPopupTest : public ui_test::GameUiTest {
 protected:
  void SetUp() override {
    GameUiTest::SetUp();
    MakeMainCamera();
    InitPopupLayer();
  }
  // Call this before ShowRewards, so that the popup finds the spawner when its flights begin. The
  // component belongs to its game object; the manager and the test merely refer to it.
  ManualFlights& UseFlights() {
    auto& flights = eng::GameObject::Create("Flights").AddComponent<ManualFlights>();
    PopupManager::Instance()->SetItemParticleSpawner(&flights);
    return flights;
  }
  // Opening takes some frames, so this runs the engine until the popup exists. The popup is
  // returned without rows; the tests add them and then call ShowRewards.
  RewardPopup& Open() {
    eng::Task<RewardPopup*> open =
        PopupManager::Instance()->Add<RewardPopup>(RewardPopup::KEY, E_PopupType::DoNotClose);
    EXPECT_TRUE(RunUntil([&] { return open.IsCompleted(); }, 2));
    return *open.Result();
  }
  // Reads x alone, which stands for the whole scale as long as a pop scales the axes alike.
  static float ScaleOf(const eng::GameObject& go) { return go.GetTransform().LocalScale().x; }
  static double Now() { return eng::Time::Scaled(); }
};

TEST_F(RewardPopupTest, RowsPopInTurnThenFlyOneAtATimeAndOnlyThenTheCloseButtonPopsIn) {
  ManualFlights& flights = UseFlights();
  RewardPopup& popup = Open();
  popup.AddReward(E_ItemType::Coin_A, 1500);
  popup.AddReward(E_ItemType::Dice, 25);
  popup.AddReward(E_ItemType::Shield, 2);
  ASSERT_EQ(popup.RowCount(), 3);
  for (const auto& row : popup.Rows()) EXPECT_FALSE(row->GetGameObject().ActiveSelf()) << "rows wait hidden";

  const double start = Now();
  popup.ShowRewards();
  // A value of -1 marks a row that has not been seen yet; 0 would not do, as the first row pops at
  // time 0.
  std::vector<double> poppedAt(3, -1.0);
  bool triedToClose = false;
  // The condition doubles as a probe: as the engine advances it notes when each row first has a
  // scale above zero, and it ends the wait once the first flight is requested.
  ASSERT_TRUE(RunUntil(
      [&] {
        for (size_t i = 0; i < 3; ++i)
          if (poppedAt[i] < 0 && ScaleOf(popup.Rows()[i]->GetGameObject()) > 0.f) poppedAt[i] = Now() - start;
        // The second row showing means that the sequence is in full swing. The flag limits the
        // attempts to one round, since this condition is evaluated again and again.
        if (!triedToClose && poppedAt[1] >= 0) {
          // The back key, the backdrop and the close request while the rows pop.
          PopupManager::Instance()->CloseCurrentPopup(true);
          popup.GetTransform().Find("Dimmed")->GetGameObject().GetComponent<eng::Button>()->Press();
          popup.OnClickClose();
          triedToClose = true;
        }
        return !flights.requests.empty();
      },
      3));
  constexpr double frameSlack = 0.05;
  EXPECT_NEAR(poppedAt[0], 0.0, frameSlack);
  // Rows start 0.25 s apart, at 0, 0.25 and 0.5 s, and the first flight follows one more interval
  // later, at 0.75 s.
  EXPECT_NEAR(poppedAt[1], 0.25, frameSlack);
  EXPECT_NEAR(poppedAt[2], 0.5, frameSlack);
  EXPECT_NEAR(flights.requests[0].at - start, 0.75, frameSlack) << "the first flight follows the last row";
  // None of the three attempts to close during the rows may have had an effect.
  EXPECT_FALSE(popup.IsClosing());
  EXPECT_TRUE(PopupManager::Instance()->IsShowDialog(RewardPopup::KEY));
  for (const auto& row : popup.Rows()) EXPECT_FLOAT_EQ(ScaleOf(row->GetGameObject()), RewardPopup::ROW_SCALE);
  EXPECT_EQ(flights.requests[0].type, E_ItemType::Coin_A);
  EXPECT_EQ(flights.requests[0].count, 1500);
  EXPECT_EQ(flights.requests[0].from, "Reward_0") << "the item flies from its row";

  // The next flight waits for the one in the air, however long it takes.
  Advance(2.0);
  // Two seconds passed with the first flight still pending, so a second request here would mean
  // that the popup goes by time and not by completion.
  EXPECT_EQ(flights.requests.size(), 1u);
  popup.OnClickClose();
  EXPECT_FALSE(popup.IsClosing());
  flights.requests[0].done.TrySetResult();
  // The popup resumes from its await as the engine runs; the frames give it the chance to make the
  // next request.
  Frames(2);
  ASSERT_EQ(flights.requests.size(), 2u);
  EXPECT_EQ(flights.requests[1].type, E_ItemType::Dice);
  EXPECT_EQ(flights.requests[1].from, "Reward_1");
  flights.requests[1].done.TrySetResult();
  Frames(2);
  ASSERT_EQ(flights.requests.size(), 3u);
  flights.requests[2].done.TrySetResult();
  // The pause before the close button counts from the landing of the last flight, not from its
  // request.
  const double lastLanded = Now();

  // Stops just short of the pause, to show that the button does not come early.
  Advance(0.45);
  EXPECT_FALSE(popup.IsCloseButtonShown());
  ASSERT_TRUE(RunUntil([&] { return popup.IsCloseButtonShown(); }, 1));
  EXPECT_NEAR(Now() - lastLanded, RewardPopup::AFTER_FLIGHT_SECONDS, frameSlack);
  EXPECT_EQ(flights.Pending(), 0);
  // Being shown and being fully grown are separate moments: the button counts as shown while its
  // scale is still below 1, and it reaches 1 after CLOSE_BUTTON_SECONDS.
  EXPECT_LT(ScaleOf(*popup.closeBtn), 1.f) << "the close button pops in";
  Advance(RewardPopup::CLOSE_BUTTON_SECONDS + 0.05);
  EXPECT_FLOAT_EQ(ScaleOf(*popup.closeBtn), 1.f);

  // The same call was refused during the rows and during a flight; it takes effect now that the
  // close button is there.
  popup.OnClickClose();
  EXPECT_TRUE(popup.IsClosing());
}

TEST_F(RewardPopupTest, TheRewardAndTheStageClearAreTitledAndClaimedInTheirTerms) {
  auto& terms = Engine().Service<eng::Localization>();
  // Terms may already be loaded in this engine, so the default file is read only when no language
  // is present.
  if (terms.Languages().empty())
    terms.LoadFile(eng::Localization::DefaultTermsFile(Engine().Service<eng::Assets>().ContentPath()));
  // A path that is not found yields "(none)", so a renamed object fails the comparison instead of
  // dereferencing null.
  auto text = [](const eng::GameObject& root, const char* path) {
    const eng::Transform* t = root.GetTransform().Find(path);
    return t ? t->GetGameObject().GetComponent<eng::Text>()->GetText() : std::string("(none)");
  };
  // Both builders are checked through the same object paths, so the two prefabs have to keep the
  // same panel structure and differ in the title.
  const struct {
    eng::GameObject& (*build)(eng::Transform*);
    const char* title;
  } cases[] = {{&RewardPopup::Build, "Reward"}, {&RewardPopup::BuildStageClear, "Stage Clear!"}};
  for (const auto& c : cases) {
    eng::GameObject& popup = c.build(nullptr);
    EXPECT_EQ(text(popup, "Panel/Title"), c.title);
    EXPECT_EQ(text(popup, "Panel/CloseButton/Label"), "Claim");
    eng::Destroy(&popup);
    // Lets the destroyed popup go before the next prefab is built.
    Frames(1);
  }
}

// With no rows there is nothing to pop or to fly, even though a spawner is set, so the closing
// pause starts right away.
TEST_F(RewardPopupTest, WithoutRowsTheCloseButtonShowsHalfASecondLater) {
  ManualFlights& flights = UseFlights();
  RewardPopup& popup = Open();
  ui_test::LogCapture log;
  const double start = Now();
  popup.ShowRewards();
  ASSERT_TRUE(RunUntil([&] { return popup.IsCloseButtonShown(); }, 2));
  EXPECT_NEAR(Now() - start, RewardPopup::AFTER_FLIGHT_SECONDS, 0.05);
  EXPECT_TRUE(flights.requests.empty());
  EXPECT_TRUE(popup.GetCardPackList().empty());
  EXPECT_TRUE(log.Contains("[RewardPopup] Total card packs collected: 0"));
}

TEST_F(RewardPopupTest, AFailedFlightIsLoggedAndThePopupStillEndsClosable) {
  ManualFlights& flights = UseFlights();
  RewardPopup& popup = Open();
  popup.AddReward(E_ItemType::Coin_A, 10);
  popup.AddReward(E_ItemType::Dice, 5);
  ui_test::LogCapture log;
  popup.ShowRewards();
  ASSERT_TRUE(RunUntil([&] { return !flights.requests.empty(); }, 2));
  // The exception travels through the awaited task, so for the popup it looks the same as a
  // spawner that throws in the middle of a flight.
  flights.requests[0].done.TrySetException(std::make_exception_ptr(std::runtime_error("no target")));
  ASSERT_TRUE(RunUntil([&] { return flights.requests.size() == 2; }, 1)) << "the next row still flies";
  flights.requests[1].done.TrySetResult();
  // Both flights are over, one failed and one landed, and the sequence runs on to its end as
  // usual.
  ASSERT_TRUE(RunUntil([&] { return popup.IsCloseButtonShown(); }, 2));
  EXPECT_TRUE(log.HasError("[RewardPopup] The flight of Coin_A failed: no target"));
}

// No spawner is set, so the rows show without flights and the test reaches the collecting step
// directly. Amounts are rounded up to whole packs: 3 gives 3, 2.5 gives 3, 0 gives none and 1
// gives 1, seven in total.
TEST_F(RewardPopupTest, CardPacksAreCollectedOncePerStartedUnitInRowOrder) {
  RewardPopup& popup = Open();
  popup.AddReward(E_ItemType::CardPack_B, 3);
  popup.AddReward(E_ItemType::Coin_A, 100);
  popup.AddReward(E_ItemType::CardPack_B, LargeNumber(2.5));
  popup.AddReward(E_ItemType::CardPack_C, 0);
  popup.AddReward(E_ItemType::CardPack_A, 1);
  ui_test::LogCapture log;
  popup.ShowRewards();
  // Collecting belongs to the sequence that ShowRewards starts, so the list is still empty when
  // that call returns.
  EXPECT_TRUE(popup.GetCardPackList().empty()) << "nothing is collected before the flights";
  ASSERT_TRUE(RunUntil([&] { return popup.IsCloseButtonShown(); }, 3));
  using T = E_ItemType;
  // Six CardPack_B from two separate rows come first and the CardPack_A last. The coin row between
  // them and the row with amount zero leave no trace.
  EXPECT_EQ(popup.GetCardPackList(), (std::vector<T>{T::CardPack_B, T::CardPack_B, T::CardPack_B, T::CardPack_B,
                                                     T::CardPack_B, T::CardPack_B, T::CardPack_A}));
  // A row that is no card pack is checked and logged as well, but adds nothing to the list.
  EXPECT_TRUE(log.Contains("[RewardPopup] Checking reward: Coin_A (CardPack range: 300 ~ 400)"));
  // The rows of 3 and of 2.5 log the same count, which is why the message appears twice.
  EXPECT_EQ(log.Count("[RewardPopup] Added 3 card packs of type CardPack_B"), 2);
  EXPECT_TRUE(log.Contains("[RewardPopup] Added 0 card packs of type CardPack_C"));
  EXPECT_TRUE(log.Contains("[RewardPopup] Total card packs collected: 7"));
}

TEST_F(RewardPopupTest, ACardPackOfALockedCollectionShowsAndFliesAsDiceAndIsNoPack) {
  // Set before the popup opens, so that adding the row and showing it both meet the locked
  // collection.
  CoreLinks::Get().rules = std::make_shared<LockedCollection>();
  ManualFlights& flights = UseFlights();
  RewardPopup& popup = Open();
  popup.AddReward(E_ItemType::CardPack_B, 2);
  popup.ShowRewards();
  ASSERT_TRUE(RunUntil([&] { return !flights.requests.empty(); }, 2));
  EXPECT_EQ(flights.requests[0].type, E_ItemType::Dice);
  flights.requests[0].done.TrySetResult();
  ASSERT_TRUE(RunUntil([&] { return popup.IsCloseButtonShown(); }, 2));
  // The row was turned into dice before the collecting step, so it no longer counts as a pack
  // there.
  EXPECT_TRUE(popup.GetCardPackList().empty());
}

TEST_F(RewardPopupTest, AFlightCountIsHeldToTheIntRange) {
  ManualFlights& flights = UseFlights();
  RewardPopup& popup = Open();
  // That is 5,000,000,000,000, far above the int maximum of 2,147,483,647. The spawner takes an
  // int, so the popup has to clamp the amount, or the conversion could not represent it.
  popup.AddReward(E_ItemType::Coin_A, LargeNumber(5.0, 4));  // 5 x 1000^4
  popup.ShowRewards();
  ASSERT_TRUE(RunUntil([&] { return !flights.requests.empty(); }, 2));
  EXPECT_EQ(flights.requests[0].count, std::numeric_limits<int>::max());
}

}  // namespace
