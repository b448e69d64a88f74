/*
 * Plays the egg drop popup through from a tap to the counted egg, with real popups and a running
 * event. A tap spends one item and notes the chicken at once, while its egg is counted later,
 * after a flight to the view of its colour, so the tests step time between checks. Once all nine
 * chickens are used the flock returns and the list of tapped names is cleared.
 */
#include "engine/camera/Camera.h"
#include "engine/core/Random.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "game/minigames/EggDropPrefabs.h"
#include "game/minigames/Event_EggDropChicken.h"
#include "game/minigames/Event_EggDropChickenClickDetector.h"
#include "game/minigames/Event_EggDropPopup.h"
#include "game/minigames/Event_EggDropRainbowRewardView.h"
#include "game/minigames/Event_EggDropRewardView.h"
#include "game/minigames/Event_EggDropUtils.h"
#include "game/ui/RewardPopup.h"
#include "game/ui/WorldImage.h"
#include "tests/game/events/EventsTestSupport.h"
#include "tests/game/hud/HudTestSupport.h"

#include <gmock/gmock.h>

namespace {

using Egg = Event_EggDropUtils;

class EggDropPopupTest : public hud_test::HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    InitPopups();
    EggDropPrefabs::RegisterAll(Engine().Service<eng::Assets>());
    // This is the real service and not a fake, so the event rows and settings below must be filled
    // before StartEvent can succeed.
    IEventService::Use(std::make_shared<EventService>());
    player_test::FillRewards({{"1", "Coin_A", "100", ""}, {"2", "Dice", "10", ""}});
    // A growth rate of 0 keeps rewards at their table amount, and each colour has a single reward
    // that it pays again and again.
    player_test::FillConfig({{"Event_EggDrop", "Event_EggDrop"},
                             {"Event_EggDrop_Need_Egg_Count", "3"},
                             {"Event_EggDrop_Need_Rainbow_Egg_Count", "5"},
                             {"Event_EggDrop_Rewards_Red", "[1]"},
                             {"Event_EggDrop_Rewards_Blue", "[1]"},
                             {"Event_EggDrop_Rewards_Purple", "[1]"},
                             {"Event_EggDrop_Rewards_Rainbow", "[2]"},
                             {"Event_MiniGame_Reward_Growth_Rate", "0"}});
    events_test::FillEvents({{"Event_EggDrop", 1, "Event_MiniGame", 3, 1, true, "Popup"}});
    ASSERT_TRUE(EventHelper::StartEvent("Event_EggDrop"));
  }
  void TearDown() override {
    IEventService::Use(nullptr);
    HudTest::TearDown();
  }
  Event_EggDropPopup& Open() {
    eng::Task<Event_EggDropPopup*> open =
        PopupManager::Instance()->Add<Event_EggDropPopup>(EggDropPrefabs::POPUP_KEY, E_PopupType::Default);
    EXPECT_TRUE(RunUntil([&] { return open.IsCompleted(); }, 5));
    Event_EggDropPopup* popup = open.Result();
    EXPECT_NE(popup, nullptr);
    // Gives the popup half a second to settle before a test looks for chickens or taps them.
    Advance(0.5);
    return *popup;
  }
  // Chickens 1 to 3 are red, 4 to 6 blue and 7 to 9 purple, so Chicken(5) looks up
  // "Chicken_Blue_5". The lookup result is dereferenced unchecked: call this with the popup open
  // and the chicken still in the scene.
  static eng::GameObject& Chicken(int i) {
    const std::string colour = i <= 3 ? "Red" : i <= 6 ? "Blue" : "Purple";
    return *eng::GameObject::Find("Chicken_" + colour + "_" + std::to_string(i));
  }
  LargeNumber Items() { return UDS().GetItemCount(E_ItemType::Event_EggDrop); }
  // Counts all eggs laid, including those already traded for rewards, since a payout takes the
  // need off the count and moves the reward index up by one. Four red eggs at a need of 3 leave a
  // count of 1 and an index of 1, and 1 + 1 * 3 gives 4 again. This holds only while the needs
  // stay unchanged.
  int TotalEggs() {
    int n = 0;
    for (E_EggType t : {E_EggType::Red, E_EggType::Blue, E_EggType::Purple, E_EggType::Rainbow})
      n += Egg::GetEggCount(t) + Egg::GetRewardIndex(t) * Egg::GetNeedCount(t);
    return n;
  }
};

TEST_F(EggDropPopupTest, ATapOnTheFarmImageLaysAnEggThatFliesToItsViewAndIsCounted) {
  Event_EggDropPopup& popup = Open();
  ASSERT_EQ(Items(), LargeNumber(10));
  auto* detector = popup.chickenClickDetector.TryGet();
  ASSERT_NE(detector, nullptr);
  eng::GameObject& fifth = Chicken(5);
  eng::Vector2 point;
  // The chicken is seen through an image of the farm, so its place has to be turned into a screen
  // point. Tapping there tests the whole way through the event system and the detector.
  ASSERT_TRUE(detector->ScreenPointOfObject(fifth, point));
  eng::EventSystem::Get().Tap(point);
  Frames(2);
  EXPECT_EQ(Items(), LargeNumber(9));
  EXPECT_TRUE(Egg::IsChickenClicked("ChickenContainer_5"));
  EXPECT_FALSE(popup.chickenClickDetector->isClickEnabled);
  Advance(0.5);  // the egg has popped: taps are open again
  EXPECT_TRUE(popup.chickenClickDetector->isClickEnabled);
  // The item is already spent, but the egg is still in flight and counts only when it arrives.
  EXPECT_EQ(TotalEggs(), 0);
  Advance(2.0);
  EXPECT_EQ(TotalEggs(), 1);
  Advance(1.0);  // the chicken has walked off
  EXPECT_FALSE(eng::GameObject::Find("ChickenContainer_5"));
  // A tapped chicken costs nothing again.
  popup.OnClickChicken(fifth);
  EXPECT_EQ(Items(), LargeNumber(9));
}

TEST_F(EggDropPopupTest, NineTapsSpendNineItemsAndTheFlockReturnsWithTheListCleared) {
  Event_EggDropPopup& popup = Open();
  std::vector<eng::GameObject*> chickens;
  // All nine are looked up before the first tap, while none has walked off and every lookup by
  // name can succeed.
  for (int i = 1; i <= 9; ++i) chickens.push_back(&Chicken(i));
  for (int i = 0; i < 9; ++i) {
    // Waits for the popup to be ready again, as a player would have to, because each tap closes
    // the detector until its egg has popped.
    ASSERT_TRUE(
        RunUntil([&] { return !popup.IsProcessingReward() && popup.chickenClickDetector->isClickEnabled; }, 10));
    popup.OnClickChicken(*chickens[static_cast<size_t>(i)]);
    Advance(0.5);
  }
  EXPECT_EQ(Items(), LargeNumber(1));
  // The ninth chicken's walk-off ends, then the flock comes back one by one and the list clears.
  ASSERT_TRUE(RunUntil([&] { return popup.IsResetting(); }, 15));
  // The names are still listed when the reset begins and are gone when it ends, so the list is
  // cleared during the reset.
  EXPECT_EQ(Egg::GetClickedChickenCount(), 9);
  ASSERT_TRUE(RunUntil([&] { return !popup.IsResetting(); }, 5));
  EXPECT_EQ(Egg::GetClickedChickenCount(), 0);
  for (int i = 1; i <= 9; ++i) EXPECT_TRUE(eng::GameObject::Find("ChickenContainer_" + std::to_string(i))) << i;
  Advance(4);
  EXPECT_EQ(TotalEggs(), 9);
  // Each colour that reached its need paid and started its count over (which colours the nine
  // eggs have depends on the rainbow draw).
  for (E_EggType t : {E_EggType::Red, E_EggType::Blue, E_EggType::Purple, E_EggType::Rainbow})
    EXPECT_LT(Egg::GetEggCount(t), Egg::GetNeedCount(t)) << static_cast<int>(t);
}

TEST_F(EggDropPopupTest, ReopeningHidesTheChickensAlreadyTapped) {
  Event_EggDropPopup& popup = Open();
  popup.OnClickChicken(Chicken(2));
  // Long enough for the egg to land and the chicken to leave, so what the reopened popup hides
  // comes from the saved list.
  Advance(4);
  Close(popup);
  Advance(1);
  Event_EggDropPopup& again = Open();
  (void)again;
  EXPECT_FALSE(eng::GameObject::Find("ChickenContainer_2"));
  EXPECT_TRUE(eng::GameObject::Find("ChickenContainer_3"));
}

TEST_F(EggDropPopupTest, LockedTapsAndMissingThingsSpendNothing) {
  Event_EggDropPopup& popup = Open();
  // No items: the lack-item popup.
  UDS().SubItem(E_ItemType::Event_EggDrop, 10);
  // All ten items are gone, so the tap is refused: the chicken must not be listed as tapped, or it
  // would be lost without laying an egg.
  popup.OnClickChicken(Chicken(1));
  Frames(5);
  EXPECT_EQ(Egg::GetClickedChickenCount(), 0);
  EXPECT_NE(OpenPopup("PopupLackItem"), nullptr);
}

TEST_F(EggDropPopupTest, AnEggWhoseFlightFailsIsStillCounted) {
  Event_EggDropPopup& popup = Open();
  // Chicken 4 is blue, but its egg may turn out rainbow. Removing all four views makes the flight
  // fail whichever colour is drawn.
  eng::Destroy(popup.redEggView->GetGameObject());
  eng::Destroy(popup.blueEggView->GetGameObject());
  eng::Destroy(popup.purpleEggView->GetGameObject());
  eng::Destroy(popup.rainbowEggView->GetGameObject());
  Frames(1);
  popup.OnClickChicken(Chicken(4));
  Advance(3);
  EXPECT_EQ(TotalEggs(), 1);
  // The failure must also open taps again and end the reward step, or the popup would stay stuck
  // after one bad flight.
  EXPECT_TRUE(popup.chickenClickDetector->isClickEnabled);
  EXPECT_FALSE(popup.IsProcessingReward());
  EXPECT_TRUE(logs.Contains("[EggDrop] The egg's flight failed (the egg is still counted): "));
}

TEST_F(EggDropPopupTest, AboutSevenInTenEggsAreRainbow) {
  player_test::FillConfig({{"Event_EggDrop", "Event_EggDrop"},
                           {"Event_EggDrop_Need_Egg_Count", "100000"},
                           {"Event_EggDrop_Need_Rainbow_Egg_Count", "100000"}});
  Event_EggDropPopup& popup = Open();
  // A fixed seed makes the thousand draws the same on each run, so the bounds below cannot fail by
  // chance.
  eng::Random::InitState(7);
  UDS().AddItem(E_ItemType::Event_EggDrop, 1000);
  eng::GameObject& red = Chicken(1);
  // The calls go straight to the popup, so the detector's closed state does not hold them back.
  // Clearing the list after each one lets the same red chicken lay again, and the high needs keep
  // payouts from lowering the counts.
  for (int i = 0; i < 1000; ++i) {
    popup.OnClickChicken(red);
    Egg::ResetClickedChickens();
  }
  Advance(3);
  const int rainbow = Egg::GetEggCount(E_EggType::Rainbow);
  EXPECT_EQ(rainbow + Egg::GetEggCount(E_EggType::Red), 1000);  // the rest follow the red chicken
  // About 700 are expected. The standard deviation is near 14.5, so a margin of 50 is more than
  // three of them.
  EXPECT_GT(rainbow, 650);
  EXPECT_LT(rainbow, 750);
}

}  // namespace
