#include "game/slot/SlotManager.h"
#include "tests/game/stage/StageTestSupport.h"

namespace {

class SlotManagerTest : public stage_test::StageTest {};

TEST_F(SlotManagerTest, TheStandInHidesAfterOneSecondAndSetsIdleUnlessTheStageEnded) {
  StageManager& sm = MakeStage();
  SlotManager& slot = SlotManager::Build();
  for (E_GameState ended : {E_GameState::Processing, E_GameState::End}) {
    sm.gameState = ended;
    slot.ShowLuckySlot();
    slot.RunLuckySlot();
    Advance(0.9);
    EXPECT_EQ(sm.GetState(), ended);
    Advance(0.2);
    EXPECT_EQ(sm.GetState(), ended == E_GameState::End ? E_GameState::End : E_GameState::Idle);
  }
}

}  // namespace
