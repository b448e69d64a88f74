/*
 * Loads the stage scene through the engine and checks, from log lines and scene objects, which
 * ground column a player's record produces. The fixture prepares the record and the unit table and
 * registers the scene; a test then edits the record if it needs to and calls LoadStage. The order
 * matters, because the column is built from the record during the load.
 */
#include "game/stage/StageScene.h"
#include "tests/game/stage/GroundTestSupport.h"

namespace {

// The stage scene as the game builds it, on a new player's record.
class GroundSceneTest : public player_test::PlayerDataTest {
 protected:
  void SetUp() override {
    PlayerDataTest::SetUp();
    record = &UseRecord();
    record->Inventory[E_ItemType::Dice] = LargeNumber(30);
    player_test::FillTable<GameData::UnitData>({"index:int", "atk:float", "hp:float"},
                                               {{"1", "10", "100"}, {"2", "0", "0"}});
    // Registering only stores the builder. Nothing is built before LoadStage, which leaves a test
    // room to change the record first.
    Engine().RegisterScene(StageScene::NAME, [](eng::Scene& s) { StageScene::Build(s); });
  }
  void LoadStage() {
    // The log is emptied before each load, so the counts a test checks belong to its latest load
    // alone.
    logs.lines.clear();
    Engine().LoadScene(StageScene::NAME);
    ASSERT_TRUE(RunUntil(
        [] {
          // The instance is tested first because there may be no manager yet while the scene
          // loads. Any state past None and Ready ends the wait, so a stage that goes on to End
          // passes as well as one that rests in Idle.
          return StageManager::Instance() && StageManager::Instance()->GetState() != E_GameState::None &&
                 StageManager::Instance()->GetState() != E_GameState::Ready;
        },
        10));
    Advance(0.5);
  }
  UserData* record = nullptr;
};

}  // namespace

TEST_F(GroundSceneTest, ANewPlayersStageBuildsItsTenBlocksGoalAndLightThroughThePool) {
  LoadStage();
  EXPECT_EQ(StageManager::Instance()->GetState(), E_GameState::Idle);
  EXPECT_TRUE(logs.Contains("[StageManager] Loaded light for stage 1: S1_Light"));
  for (auto [index, key] : std::vector<std::pair<int, const char*>>{{0, "S1_GroundBlock_1"},
                                                                    {1, "S1_GroundBlock_2"},
                                                                    {4, "S1_GroundBlock_1"},
                                                                    {5, "BG_GoldBlock"},
                                                                    {8, "S1_GroundBlock_1"},
                                                                    {9, "BG_DiceBlock"}})
    EXPECT_EQ(logs.Count(fmt::format("Block Generated - Index: {0}, groundCount: {1}", index, index + 1)), 1) << index;
  EXPECT_EQ(logs.Count("Block Generated - Index: 9, groundCount: 10, groundList.Count: 10, Type: BG_DiceBlock"), 1);
  EXPECT_EQ(logs.Count("[GroundManager] Block Generated"), 10);
  EXPECT_EQ(logs.Count("[GroundManager] ========== GOAL SET =========="), 1);
  EXPECT_EQ(logs.Count("[GroundManager] Decorative block created below Goal"), 8);
  EXPECT_TRUE(logs.Contains("[GroundManager] ========== INIT COMPLETE =========="));

  GroundManager* ground = GroundManager::Instance();
  ASSERT_NE(ground, nullptr);
  EXPECT_NEAR(ground->GetGoal()->GetTransform().Position().y, -28.f, 1e-4f);
  EXPECT_NEAR(eng::Camera::Main()->GetTransform().Position().y, 3.f, 1e-4f);
  EXPECT_TRUE(BgManager::Instance()->IsInitialized());
  for (const char* path : {"GroundManager/Goal", "BgManager/GroundShadow", "PoolManager", GroundScene::LEFT_WALL_NAME,
                           GroundScene::RIGHT_WALL_NAME})
    EXPECT_NE(eng::GameObject::Find(path), nullptr) << path;
  EXPECT_NE(eng::Camera::Main()->GetGameObject().GetComponent<CameraUtils>(), nullptr);
  EXPECT_FALSE(logs.HasError("[GroundManager]"));
}

TEST_F(GroundSceneTest, AnEditedSaveResumesAtItsBreakCountOrClearsAtTheBlockCount) {
  record->StageRecord.BreakCount = 7;
  record->StageRecord.BlockLeftHp = LargeNumber(3);
  LoadStage();
  EXPECT_TRUE(logs.Contains("[GroundManager] Stage: 1, MaxBlockCount: 10, BreakCount: 7"));
  // Of 10 blocks 7 are already broken, so only indexes 7, 8 and 9 are generated.
  EXPECT_EQ(logs.Count("[GroundManager] Block Generated"), 3);
  EXPECT_TRUE(logs.Contains("Block Generated - Index: 7, groundCount: 8"));
  eng::Transform* top = GroundManager::Instance()->GetTopGround();
  ASSERT_NE(top, nullptr);
  EXPECT_NEAR(top->Position().y, -16.f, 1e-4f);
  // The saved health goes to the top block, the one the player was hitting, in place of a full
  // bar.
  EXPECT_EQ(top->GetGameObject().GetComponent<GroundBlock>()->GetLeftHp(), LargeNumber(3));

  // A break count equal to the block count leaves nothing to generate, so this load must end in a
  // clear.
  record->StageRecord.BreakCount = 10;
  record->StageRecord.BlockLeftHp = LargeNumber::Zero();
  LoadStage();
  EXPECT_EQ(logs.Count("[GroundManager] Block Generated"), 0);
  // LoadStage may return before the clear has reached End, hence the further wait.
  ASSERT_TRUE(RunUntil([] { return StageManager::Instance()->GetState() == E_GameState::End; }, 2));
  EXPECT_EQ(logs.Count("[GroundManager] Stage Clear! 10/10 blocks destroyed"), 1);
  EXPECT_TRUE(record->StageRecord.HasPendingStageClear);
  // The goal stands at -28 as on a new record, though no block was generated: its height does not
  // depend on the blocks left.
  EXPECT_NEAR(GroundManager::Instance()->GetGoal()->GetTransform().Position().y, -28.f, 1e-4f);
}
