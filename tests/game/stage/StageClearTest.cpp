#include "engine/assets/Assets.h"
#include "engine/camera/Camera.h"
#include "game/core/BoostRecord.h"
#include "game/data/Config.h"
#include "game/data/RewardData.h"
#include "game/hud/BoosterHelper.h"
#include "game/hud/HudStageRules.h"
#include "game/stage/StageScene.h"
#include "game/ui/Item_Article.h"
#include "game/ui/PopupManager.h"
#include "game/ui/PopupPrefabs.h"
#include "game/ui/RewardPopup.h"
#include "tests/game/stage/StageTestSupport.h"

namespace {

class StageClearTest : public stage_test::StageTest {
 protected:
  void SetUp() override {
    StageTest::SetUp();
    PopupPrefabs::RegisterAll(Engine().Service<eng::Assets>());
    StageScene::RegisterAssets(Engine().Service<eng::Assets>());
    // The reload after the clear: a stage scene of only its manager (no dice, ground or drill, so
    // it reaches Idle at once), with the clear's popups registered.
    Engine().RegisterScene(StageScene::NAME, [](eng::Scene&) {
      StageScene::RegisterAssets(eng::Engine::Get().Service<eng::Assets>());
      eng::GameObject::Create("StageManager").AddComponent<StageManager>();
    });
    eng::Task<void> init = PopupManager::Instance()->Init();
    ASSERT_TRUE(RunUntil([&] { return init.IsCompleted(); }, 5));
    player_test::FillRewards(
        {{"1", "Coin_A_Multyply", "10", ""}, {"2", "Dice", "3", ""}, {"3", "CardPack_A", "2", ""}});
  }
  // The open reward popup of that key (none while it is not there).
  static RewardPopup* Popup(const char* key) {
    eng::GameObject* go = PopupManager::Instance()->GetPopup(key);
    return go ? go->GetComponent<RewardPopup>() : nullptr;
  }
  // Runs the clear until the popup can close, closes it and waits for the advance.
  RewardPopup* ClearAndClose(StageManager& sm) {
    const int next = record->StageRecord.Stage + 1;
    sm.EndGame();
    RewardPopup* popup = nullptr;
    EXPECT_TRUE(RunUntil(
        [&] {
          eng::GameObject* go = PopupManager::Instance()->GetPopup(StageManager::CLEAR_POPUP_KEY);
          popup = go ? go->GetComponent<RewardPopup>() : nullptr;
          return popup && popup->IsCloseButtonShown();
        },
        30));
    if (popup) popup->OnClickClose();
    EXPECT_TRUE(RunUntil([&] { return record->StageRecord.Stage == next; }, 10));
    return popup;
  }
};

TEST_F(StageClearTest, AClearOfStageThreePaysAdvancesAndReports) {
  player_test::FillConfig({{"Default_Stage_Clear_Rewards", "[1, 9, 2, 3]"}});
  record->StageRecord.Stage = 3;
  record->StageRecord.BreakCount = 12;
  record->StageRecord.BlockLeftHp = LargeNumber(5);
  rules->clearBonus = 5;
  rules->goldRush = true;
  eng::GameObject::Create("Main Camera").SetTag("MainCamera");
  eng::GameObject::Find("Main Camera")->AddComponent<eng::Camera>();
  StageManager& sm = MakeStage();
  Advance(65);  // the stage has run for a while
  const int diceBefore = Dice();
  ClearAndClose(sm);
  sm.EndGame();  // a second clear (the debug menu's) does nothing

  EXPECT_EQ(record->StageRecord.BreakCount, 0);
  EXPECT_EQ(record->StageRecord.BlockLeftHp, LargeNumber::Zero());
  EXPECT_FALSE(record->StageRecord.HasPendingStageClear);
  EXPECT_EQ(Dice(), diceBefore + 3);
  EXPECT_EQ(GameData::RewardData::RewardDataMap->at(1)->amount, 10);  // the bonus went on a copy
  EXPECT_TRUE(logs.HasError("Default_Stage_Clear_Rewards index 9 has no RewardData row"));
  EXPECT_TRUE(logs.Contains("[StageManager] Opening 2 card packs"));
  EXPECT_EQ(rules->goldRushResets, 1);
  EXPECT_EQ(record->StageStartDate, eng::DateTime::MinValue);
  Frames(3);
  EXPECT_EQ(Events("m_stage_clear_3"), 1);
  ASSERT_EQ(Events("m_stage_clear"), 1);
  for (const auto& e : cloud->events)
    if (e.name == "m_stage_clear") {
      ASSERT_EQ(e.parameters.size(), 3u);
      EXPECT_EQ(std::get<std::int64_t>(e.parameters[0].value), 3);
      EXPECT_GE(std::stoi(std::get<std::string>(e.parameters[2].value)), 65);
    }
  EXPECT_EQ(logs.Count("[StageManager] Saved pending stage clear: Stage 3"), 1);
}

// The HUD's rules over a star bonus of 5 on clear rewards: the coin-multiplier row of 10 is shown
// and granted as 15 (resolved to coins at stage 1: 15 x 14 with a base of 10 coins per hit), the
// dice row unchanged, and the table keeps its 10.
TEST_F(StageClearTest, TheStarBonusRaisesOnlyTheCoinMultiplierReward) {
  StageRules::Use(std::make_shared<HudStageRules>());
  player_test::FillConfig({{"Default_Stage_Clear_Rewards", "[1, 2]"}, {"Balance_Base_Coin_Per_Hit", "10"}});
  player_test::FillStarRewards({{1, "Inc_StageClearReward", 5}});
  record->StarCount = 3;
  StageManager& sm = MakeStage();
  const LargeNumber coinsBefore = UDS().GetItemCount(E_ItemType::Coin_A);
  const int diceBefore = Dice();

  RewardPopup* popup = ClearAndClose(sm);
  ASSERT_NE(popup, nullptr);
  ASSERT_EQ(popup->RowCount(), 2);
  EXPECT_EQ(popup->Rows()[0]->ShownType(), E_ItemType::Coin_A);
  EXPECT_EQ(popup->Rows()[0]->ShownAmount(), LargeNumber(210));
  EXPECT_EQ(popup->Rows()[1]->ShownType(), E_ItemType::Dice);
  EXPECT_EQ(popup->Rows()[1]->ShownAmount(), LargeNumber(3));
  EXPECT_EQ(UDS().GetItemCount(E_ItemType::Coin_A) - coinsBefore, LargeNumber(210));
  EXPECT_EQ(Dice(), diceBefore + 3);
  EXPECT_EQ(GameData::RewardData::RewardDataMap->at(1)->amount, 10);
}

// Without a main camera the celebration ends after its 1.5 s wait for the drill, and the popup
// comes 500 ms later (with a camera the moves, the dance and the drill's 2 s come between).
TEST_F(StageClearTest, WithoutAMainCameraTheCelebrationIsSkippedAndThePopupFollows) {
  player_test::FillConfig({{"Default_Stage_Clear_Rewards", "[2]"}});
  StageManager& sm = MakeStage();
  sm.EndGame();
  Advance(1.9);
  EXPECT_EQ(Popup(StageManager::CLEAR_POPUP_KEY), nullptr);
  EXPECT_EQ(drill->celebrations, 0);
  EXPECT_TRUE(logs.HasWarning("[StageManager] Main camera not found, skipping clear sequence"));
  EXPECT_TRUE(RunUntil([] { return Popup(StageManager::CLEAR_POPUP_KEY) != nullptr; }, 0.5));
  EXPECT_EQ(ground->confetti, 0);
}

// A clear while the gold rush runs: the booster starts again for 720 minutes from the advance, the
// scene is reloaded, and once the transition has gone the gold-rush popup shows the configured
// reward, which is granted.
TEST_F(StageClearTest, AGoldRushClearRestartsTheBoosterAndShowsItsRewardAfterTheReload) {
  StageRules::Use(std::make_shared<HudStageRules>());
  player_test::FillConfig({{"Default_Stage_Clear_Rewards", "[2]"}, {"Boost_GoldRush_Rewards", "4"}});
  player_test::FillRewards({{"2", "Dice", "3", ""}, {"4", "Coin_A", "777", ""}});
  BoosterHelper::ActivateBooster(E_BoostType::Boost_GoldRush, 60);
  SetClock(eng::DateTime(2025, 3, 10, 12, 40, 0));  // 20 minutes of the hour left
  StageManager& sm = MakeStage();
  const LargeNumber coinsBefore = UDS().GetItemCount(E_ItemType::Coin_A);

  ClearAndClose(sm);
  const BoostRecord& rush = record->BoosterRecordMap.at(E_BoostType::Boost_GoldRush);
  EXPECT_EQ(rush.EndDate - rush.StartDate, eng::TimeSpan::FromMinutes(720));
  EXPECT_LT((rush.StartDate - eng::DateTime(2025, 3, 10, 12, 40, 0)).TotalSeconds(), 60);

  // The reloaded scene's manager, then the popup after the transition.
  ASSERT_TRUE(RunUntil([&] { return StageManager::Instance() && StageManager::Instance() != &sm; }, 10));
  ASSERT_TRUE(RunUntil([] { return Popup(StageManager::GOLD_RUSH_POPUP_KEY) != nullptr; }, 10));
  RewardPopup* rushPopup = Popup(StageManager::GOLD_RUSH_POPUP_KEY);
  ASSERT_EQ(rushPopup->RowCount(), 1);
  EXPECT_EQ(rushPopup->Rows()[0]->ShownAmount(), LargeNumber(777));
  EXPECT_EQ(UDS().GetItemCount(E_ItemType::Coin_A) - coinsBefore, LargeNumber(777));
  EXPECT_FALSE(logs.HasError("GoldRush"));
}

// The gold-rush popup waits three frames before it asks for its popup.
TEST_F(StageClearTest, TheGoldRushPopupWaitsThreeFrames) {
  player_test::FillConfig({{"Boost_GoldRush_Rewards", "2"}});
  const int diceBefore = Dice();
  StageManager::ShowGoldRushRewardPopupAfterTransition().Forget();
  Frames(2);
  EXPECT_EQ(Popup(StageManager::GOLD_RUSH_POPUP_KEY), nullptr);
  EXPECT_EQ(Dice(), diceBefore);
  ASSERT_TRUE(RunUntil([] { return Popup(StageManager::GOLD_RUSH_POPUP_KEY) != nullptr; }, 5));
  EXPECT_EQ(Dice(), diceBefore + 3);
  // A reward index without a row: an error, no popup.
  eng::Destroy(Popup(StageManager::GOLD_RUSH_POPUP_KEY)->GetGameObject());
  player_test::FillConfig({{"Boost_GoldRush_Rewards", "99"}});
  StageManager::ShowGoldRushRewardPopupAfterTransition().Forget();
  Frames(5);
  EXPECT_TRUE(logs.HasError("[StageManager] Failed to show GoldRush reward popup after transition"));
}

}  // namespace
