/*
 * Exercises the stage HUD's booster buttons: their order under the container, the container's
 * hiding and pop, one button per kind, retries after a failed load, and the gold rush
 * announcement. The tests activate boosters through BoosterHelper, build a fake HUD and then run
 * frames or time, because buttons and popups are created asynchronously. BoosterHelper's state,
 * the asset service's injected faults and the captured logs are shared with the HUD under test, so
 * boosters meant for its first pass and faults meant for its loads are set up before BuildFakeHud.
 */
#include "engine/assets/LoadLatency.h"
#include "game/core/BoostRecord.h"
#include "game/hud/BoostButton.h"
#include "game/hud/BoostGoldRushPopup.h"
#include "game/hud/BoosterHelper.h"
#include "game/ui/CacheManager.h"
#include "tests/game/hud/HudTestSupport.h"

#include <string>
#include <vector>

namespace {

class UI_StageBoostTest : public hud_test::HudTest {
 protected:
  // Onboarding has to be complete before a HUD is built, because the HUD keeps the boost container
  // hidden for a new player and the visibility checks here would then fail.
  void SetUp() override {
    HudTest::SetUp();
    CompleteOnboarding();
    InitPopups();
  }
  // The container's children by name, in order.
  static std::vector<std::string> Order(const hud_test::FakeHud& f) {
    // Inactive children are listed too, so a button that has hidden itself still shows up in its
    // place.
    std::vector<std::string> names;
    for (const auto& child : f.boosts->Children()) names.push_back(child->Name());
    return names;
  }
  // The same for the children shown.
  static std::vector<std::string> ShownOrder(const hud_test::FakeHud& f) {
    std::vector<std::string> names;
    for (const auto& child : f.boosts->Children())
      if (child->ActiveSelf()) names.push_back(child->Name());
    return names;
  }
  // Moves the clock relative to its current reading. Activations separated by this call get
  // different start times, which the newest-first order needs.
  void LaterBy(double seconds) { SetClock(TimeSystem::GetCurTime().AddSeconds(seconds)); }
};

TEST_F(UI_StageBoostTest, ButtonsFollowInnerNewestStartFirstAndAnEndedOneStaysInPlace) {
  BoosterHelper::ActivateBooster(E_BoostType::Boost_DiceMatch, 60);
  LaterBy(10);
  BoosterHelper::ActivateBooster(E_BoostType::Boost_CoinUp, 60);
  hud_test::FakeHud f = hud_test::BuildFakeHud();
  // Two entries in boostButtons do not prove that the pass is over. Waiting for isCheckingBoosts
  // to drop as well keeps the order from being read halfway through.
  ASSERT_TRUE(RunUntil([&] { return f.hud->boostButtons.size() == 2 && !f.hud->isCheckingBoosts; }, 3));
  EXPECT_EQ(Order(f), (std::vector<std::string>{"Inner", "BoostButton_Boost_CoinUp", "BoostButton_Boost_DiceMatch"}));
  EXPECT_TRUE(f.boosts->ActiveSelf());

  // A third, newest booster goes first after "inner".
  LaterBy(10);
  // Start times are now 0 s for DiceMatch, 10 s for CoinUp and 20 s for LuckyRoll. The living HUD
  // reacts to the activation by itself, without a CheckBoosts call from the test.
  BoosterHelper::ActivateBooster(E_BoostType::Boost_LuckyRoll, 60);
  ASSERT_TRUE(RunUntil([&] { return f.hud->GetBoostButton(E_BoostType::Boost_LuckyRoll) != nullptr; }, 3));
  Frames(2);
  EXPECT_EQ(Order(f), (std::vector<std::string>{"Inner", "BoostButton_Boost_LuckyRoll", "BoostButton_Boost_CoinUp",
                                                "BoostButton_Boost_DiceMatch"}));
  // Ending the middle one: its button hides itself and stays; the others keep their order.
  BoosterHelper::DeactivateBooster(E_BoostType::Boost_CoinUp);
  Frames(1);
  EXPECT_FALSE(f.hud->GetBoostHud(E_BoostType::Boost_CoinUp)->ActiveSelf());
  EXPECT_EQ(ShownOrder(f),
            (std::vector<std::string>{"Inner", "BoostButton_Boost_LuckyRoll", "BoostButton_Boost_DiceMatch"}));
  // Four children are Inner and three buttons: the ended booster's button is hidden, not
  // destroyed.
  EXPECT_EQ(Order(f).size(), 4u);
  // Started again, it is the newest and shows first.
  LaterBy(10);
  // The restart at 30 s beats LuckyRoll's 20 s, so CoinUp moves from behind it to index 1, right
  // after Inner. The count of three at the end shows that its old button was reused.
  BoosterHelper::ActivateBooster(E_BoostType::Boost_CoinUp, 60);
  Frames(2);
  EXPECT_TRUE(f.hud->GetBoostHud(E_BoostType::Boost_CoinUp)->ActiveSelf());
  EXPECT_EQ(Order(f)[1], "BoostButton_Boost_CoinUp");
  EXPECT_EQ(f.boosts->GetComponentsInChildren<BoostButton>(true).size(), 3u);
}

TEST_F(UI_StageBoostTest, TheContainerHidesWhenNoBoosterRunsAndPopsBackForTheNextOne) {
  // The short duration lets this booster run out by itself within the limit of 61 given below,
  // instead of being deactivated by hand.
  BoosterHelper::ActivateBooster(E_BoostType::Boost_JackpotHeist, 1);
  hud_test::FakeHud f = hud_test::BuildFakeHud();
  ASSERT_TRUE(RunUntil([&] { return f.hud->GetBoostButton(E_BoostType::Boost_JackpotHeist) != nullptr; }, 3));
  // The button notices the end within a second; the HUD re-sorts and, with nothing left, hides
  // the container.
  ASSERT_TRUE(RunUntil([] { return !BoosterHelper::IsBoosterActive(E_BoostType::Boost_JackpotHeist); }, 61));
  // At the moment the booster ends nothing has reacted yet. Seeing the container still shown here
  // makes its hiding after the next second a real change.
  EXPECT_TRUE(f.boosts->ActiveSelf());
  Advance(1.0);
  EXPECT_FALSE(f.hud->GetBoostHud(E_BoostType::Boost_JackpotHeist)->ActiveSelf());
  EXPECT_FALSE(f.boosts->ActiveSelf());
  BoosterHelper::ActivateBooster(E_BoostType::Boost_JackpotHeist, 5);
  // No frame runs between the activation and these two checks, so the container is shown at once,
  // at scale 0 where its pop begins. After 0.35 s it is back at full size.
  EXPECT_TRUE(f.boosts->ActiveSelf());
  EXPECT_FLOAT_EQ(f.boosts->GetTransform().LocalScale().x, 0.f);
  Advance(0.35);
  EXPECT_FLOAT_EQ(f.boosts->GetTransform().LocalScale().x, 1.f);
}

TEST_F(UI_StageBoostTest, AnActivationDuringTheButtonsCreationLeavesOneButton) {
  // The half-second load keeps the creation open long enough for a second activation to fall into
  // it.
  Engine().Service<eng::Assets>().SetLatency("Boost_CoinUp", eng::LoadLatency::Seconds(0.5));
  BoosterHelper::ActivateBooster(E_BoostType::Boost_CoinUp, 60);
  hud_test::FakeHud f = hud_test::BuildFakeHud();
  Frames(2);
  // The kind's entry in creatingBoostTypes marks the load in flight. The second activation meets
  // it and is skipped with a warning straight away, before another frame runs.
  ASSERT_EQ(f.hud->creatingBoostTypes.count(E_BoostType::Boost_CoinUp), 1u);
  BoosterHelper::ActivateBooster(E_BoostType::Boost_CoinUp, 30);
  EXPECT_TRUE(logs.HasWarning("[UI_Stage] Boost button for Boost_CoinUp is already being created, skipping"));
  // One second outlasts the 0.5 s load. The entry must be gone afterwards, or later activations of
  // this kind would still be skipped as being created.
  Advance(1);
  EXPECT_TRUE(f.hud->creatingBoostTypes.empty());
  const auto buttons = f.boosts->GetComponentsInChildren<BoostButton>(true);
  ASSERT_EQ(buttons.size(), 1u);
  EXPECT_EQ(buttons[0]->GetGameObject().Name(), "BoostButton_Boost_CoinUp");
  EXPECT_EQ(f.hud->GetBoostButton(E_BoostType::Boost_CoinUp), buttons[0]);
  // A second check finds the button and makes none.
  f.hud->CheckBoosts();
  Frames(2);
  EXPECT_EQ(f.boosts->GetComponentsInChildren<BoostButton>(true).size(), 1u);
}

TEST_F(UI_StageBoostTest, AFailingButtonAssetIsLoggedAndTheNextCheckTriesAgain) {
  Engine().Service<eng::Assets>().FailKey("Boost_LuckyRoll", "no such art");
  BoosterHelper::ActivateBooster(E_BoostType::Boost_LuckyRoll, 60);
  // The second kind has a working asset and shows that one failed creation does not end the pass
  // for the rest.
  BoosterHelper::ActivateBooster(E_BoostType::Boost_DiceMatch, 60);
  hud_test::FakeHud f = hud_test::BuildFakeHud();
  Advance(0.5);
  EXPECT_TRUE(logs.HasError("[UI_Stage] Error creating boost button for Boost_LuckyRoll"));
  EXPECT_EQ(f.hud->GetBoostButton(E_BoostType::Boost_LuckyRoll), nullptr);
  EXPECT_NE(f.hud->GetBoostButton(E_BoostType::Boost_DiceMatch), nullptr) << "the other kinds still get theirs";
  // A failure must still end the pass and take the kind out of the set, or the retry below could
  // be turned away as already in progress.
  EXPECT_FALSE(f.hud->isCheckingBoosts);
  EXPECT_TRUE(f.hud->creatingBoostTypes.empty());
  // The retry needs both steps: ClearFailure makes the asset loadable again, and Release drops the
  // failed result held under the same key.
  Engine().Service<eng::Assets>().ClearFailure("Boost_LuckyRoll");
  CacheManager::Instance()->Release("Boost_LuckyRoll");  // the cache keeps a failed load
  f.hud->CheckBoosts();
  EXPECT_TRUE(RunUntil([&] { return f.hud->GetBoostButton(E_BoostType::Boost_LuckyRoll) != nullptr; }, 2));
}

TEST_F(UI_StageBoostTest, WithoutAContainerEveryCreationFailsAndNothingElseBreaks) {
  BoosterHelper::ActivateBooster(E_BoostType::Boost_DiceMatch, 60);
  hud_test::FakeHud f = hud_test::BuildFakeHud();
  f.hud->boostButtonContainer = nullptr;
  Advance(0.5);
  EXPECT_TRUE(logs.HasError("[UI_Stage] Error creating boost button for Boost_DiceMatch"));
  EXPECT_TRUE(f.hud->boostButtons.empty());
  EXPECT_FALSE(f.hud->isCheckingBoosts);
}

TEST_F(UI_StageBoostTest, TheGoldRushAnnouncementShowsOncePerRecord) {
  BoosterHelper::ActivateBooster(E_BoostType::Boost_GoldRush, 720);
  hud_test::FakeHud f = hud_test::BuildFakeHud();
  Frames(2);
  BoosterHelper::ActivateBooster(E_BoostType::Boost_GoldRush, 10);  // a second request behind the first
  ASSERT_TRUE(RunUntil([] { return OpenPopup(BoostGoldRushPopup::KEY) != nullptr; }, 3));
  Advance(0.5);
  Close(*OpenPopup(BoostGoldRushPopup::KEY));
  // This second gives the request queued behind the first its turn. It finds the record already
  // marked and logs that instead of opening the popup again.
  Advance(1);
  EXPECT_EQ(OpenPopup(BoostGoldRushPopup::KEY), nullptr);
  EXPECT_EQ(logs.Count("[UI_Stage] Showing GoldRush popup"), 1);
  EXPECT_TRUE(logs.Contains("[UI_Stage] GoldRush popup already shown"));
  // The mark is kept in the booster's own record, not in the HUD, which is why a rebuilt HUD can
  // still see it.
  EXPECT_EQ(record->BoosterRecordMap.at(E_BoostType::Boost_GoldRush).CustomData.at(UI_Stage::GOLD_RUSH_SHOWN_KEY), "1");

  // The next HUD (the stage scene loaded again) does not show it for the same record.
  eng::DestroyImmediate(f.root);
  hud_test::BuildFakeHud();
  Advance(1);
  EXPECT_EQ(OpenPopup(BoostGoldRushPopup::KEY), nullptr);
  EXPECT_EQ(logs.Count("[UI_Stage] Showing GoldRush popup"), 1);
}

TEST_F(UI_StageBoostTest, AFailedGoldRushPopupIsOfferedAgain) {
  Engine().Service<eng::Assets>().FailKey(BoostGoldRushPopup::KEY, "broken");
  BoosterHelper::ActivateBooster(E_BoostType::Boost_GoldRush, 720);
  hud_test::FakeHud f = hud_test::BuildFakeHud();
  Advance(1);
  EXPECT_TRUE(logs.HasError("[UI_Stage] Failed to show GoldRush popup"));
  // A failed show must leave no mark, since the mark is what suppresses later offers for this
  // record.
  EXPECT_EQ(record->BoosterRecordMap.at(E_BoostType::Boost_GoldRush).CustomData.count(UI_Stage::GOLD_RUSH_SHOWN_KEY),
            0u);
  Engine().Service<eng::Assets>().ClearFailure(BoostGoldRushPopup::KEY);
  f.hud->CheckBoosts();
  ASSERT_TRUE(RunUntil([] { return OpenPopup(BoostGoldRushPopup::KEY) != nullptr; }, 3));
  Advance(0.5);
  Close(*OpenPopup(BoostGoldRushPopup::KEY));
  // Polled rather than checked at once, so the mark may be written some frames after the close. It
  // is read with a default of false, so a missing entry does not pass.
  EXPECT_TRUE(RunUntil(
      [&] {
        return record->BoosterRecordMap.at(E_BoostType::Boost_GoldRush).Get<bool>(UI_Stage::GOLD_RUSH_SHOWN_KEY, false);
      },
      2));
}

}  // namespace
