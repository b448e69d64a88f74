// The star progression played through the stage HUD: a player with a finished onboarding and a
// million coins taps the upgrade button, buys Body, and the star it earns reaches a reward.
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/drops/UIParticlePrefabs.h"
#include "game/hud/UI_Stage.h"
#include "game/hud/star/StarLvUpPopup.h"
#include "game/hud/star/StarRewardPopup.h"
#include "game/hud/star/UpgradePopup.h"
#include "game/slot/SlotManager.h"
#include "game/stage/StageManager.h"
#include "game/stage/StageScene.h"
#include "game/ui/RewardPopup.h"
#include "tests/game/hud/star/StarTestSupport.h"

#include <algorithm>

namespace {

using star_test::StarTest;

class StarProgressionFlowTest : public StarTest {};

TEST_F(StarProgressionFlowTest, BuyingBodyOnTheStageReachesTheRewardAndSavesIt) {
  // One purchase takes the star count from 6 to 7 and reaches the first row, which pays reward 11.
  // The row at 12 stays ahead, so the track still has a next reward to show.
  SetStarRows({{7, 11}, {12, 12}});
  record->TutorialProgress.CompletedSteps.insert(E_TutorialStep::Onboarding_Complete);
  record->Inventory[E_ItemType::Dice] = LargeNumber(30);
  record->StarCount = 6;
  // The mark equals the star count, so no reward is owed before the tap and whatever is paid later
  // comes from this purchase.
  record->StarRewardPaidCount = 6;
  // Body at level 2 is below the maximum of 5, so its card can still be bought; the saved record
  // must then hold level 3.
  record->DrillRecord.UpgradeMap[E_DrillParts::Body] = 2;
  SetCoins(1000000);
  Engine().RegisterScene(StageScene::NAME, [](eng::Scene& s) {
    StageScene::Build(s);
    UI_Stage::Build();
    SlotManager::Build();
  });
  Engine().LoadScene(StageScene::NAME);
  ASSERT_TRUE(RunUntil(
      [] { return StageManager::Instance() && StageManager::Instance()->GetState() == E_GameState::Idle; }, 5));
  UsePopupLayer();
  UIParticlePrefabs::RegisterAll(Engine().Service<eng::Assets>());

  eng::GameObject* button = eng::GameObject::Find("BaseCanvas/UI_Stage/UpgradeButton");
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(eng::GameObject::Find("BaseCanvas/UI_Stage/UpgradeButton/RedDot"));  // a million coins buy a level
  Click(button);
  ASSERT_TRUE(RunUntil([&] { return IsOpen(UpgradePopup::KEY); }, 3));
  Frames(3);
  eng::GameObject* popup = Layer().GetPopup(UpgradePopup::KEY);
  for (const char* path :
       {"Panel/Cards/Card_Body", "Panel/Cards/Card_Booster", "Panel/Cards/Card_Core", "Panel/Cards/Card_Drill",
        "Panel/InfinityUpgradeButton", "Panel/AtkText", "Panel/CloseButton"})
    EXPECT_NE(popup->GetTransform().Find(path), nullptr) << path;
  Click(&popup->GetTransform().Find("Panel/Cards/Card_Body")->GetGameObject());

  std::vector<std::string> order;
  ASSERT_TRUE(RunUntil(
      [&] {
        // Each name is stored only the first time its condition holds. The list therefore gives
        // the order of first appearance, however many polls a popup stays open or however long two
        // of them overlap.
        auto note = [&](const std::string& what, bool now) {
          if (now && std::find(order.begin(), order.end(), what) == order.end()) order.push_back(what);
        };
        note("level-up", IsOpen(StarLvUpPopup::KEY));
        note("curtain", Layer().IsShowTransition());
        note("track", IsOpen(StarRewardPopup::KEY));
        note("reward", IsOpen(RewardPopup::KEY));
        // The wait ends on the reward popup, so a step that had not appeared by then is absent
        // from the list and the comparison below fails.
        return IsOpen(RewardPopup::KEY);
      },
      20));
  EXPECT_EQ(order, (std::vector<std::string>{"level-up", "curtain", "track", "reward"}));
  EXPECT_FALSE(IsOpen(UpgradePopup::KEY));
  EXPECT_FALSE(Layer().IsShowTransition());

  // The saved copy is read back a little later, so these checks cover what was stored and not just
  // the record in memory.
  Frames(2);
  const nlohmann::json stored = StoredRecord();
  ASSERT_FALSE(stored.is_null());
  EXPECT_EQ(stored.at("StarCount"), 7);
  EXPECT_EQ(stored.at("StarRewardPaidCount"), 7);
  EXPECT_EQ(stored.at("DrillRecord").at("UpgradeMap").at("Body"), 3);
  EXPECT_EQ(record->StageRecord.StarterCard, E_DrillParts::Body);
  // The expected value is made by converting the live record to JSON, which keeps the test
  // independent of how the enum is written in the save.
  EXPECT_EQ(stored.at("StageRecord").at("StarterCard"), nlohmann::json(record->StageRecord).at("StarterCard"));
  const std::vector<std::string> events = CloudEventNames();
  EXPECT_NE(std::find(events.begin(), events.end(), "m_level"), events.end());
}

}  // namespace
