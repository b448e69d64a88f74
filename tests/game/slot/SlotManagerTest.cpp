/*
 * Checks the slot manager at its edges: a run with no machine to turn, and the strips of the reels
 * as event symbols join and leave. MakeSlot builds the stage, the HUD and the slot, and the tests
 * then read the manager's and the machine's own fields. The order matters, because the event's
 * symbol is added only once the machine has been shown and frames have run, so the default strips
 * are checked before that.
 */
#include "game/slot/SlotManager.h"
#include "game/slot/kestrom/SlotGroupBehavior.h"
#include "tests/game/slot/LuckySlotTestSupport.h"

namespace lucky_test {
namespace {

class SlotManagerTest : public LuckySlotTest {};

TEST_F(SlotManagerTest, WithoutAMachineTheRunLogsAndHidesSoTheRollEndsAndAClearedStageStaysEnded) {
  for (E_GameState state : {E_GameState::Processing, E_GameState::End}) {
    LogCapture caseLogs;
    MakeSlot();
    // Immediate, since the run starts in this same frame and must already find the machine gone.
    eng::DestroyImmediate(slot->luckySlot->GetGameObject());
    sm->gameState = state;
    slot->ShowLuckySlot();
    slot->RunLuckySlot();
    Frames(2);
    EXPECT_TRUE(caseLogs.HasError("[SlotManager] RunLuckySlot Error: the slot machine is missing"));
    // Hiding returns a stage in Processing to Idle, but End has to survive it.
    EXPECT_EQ(sm->GetState(), state == E_GameState::End ? E_GameState::End : E_GameState::Idle);
    EXPECT_FALSE(slot->IsRunning());
    for (const char* name : {"Parts", "Drill", "StageManager", "Hud", SlotManager::NAME, SlotManager::CONTAINER_NAME})
      if (eng::GameObject* go = eng::GameObject::FindIncludingInactive(name)) eng::Destroy(go);
    Frames(2);
  }
}

TEST_F(SlotManagerTest, TheStageSlotHasAHiddenContainerAndThreeDownwardReelsOfTheDefaultSymbols) {
  MakeSlot();
  eng::GameObject* container = eng::GameObject::FindIncludingInactive(SlotManager::CONTAINER_NAME);
  ASSERT_NE(container, nullptr);
  EXPECT_FALSE(container->ActiveSelf());
  Kestrom::SlotController& machine = *slot->luckySlot;
  ASSERT_EQ(machine.slotGroupsBeh.size(), 3u);
  for (const auto& reel : machine.slotGroupsBeh) {
    EXPECT_TRUE(reel->IsSpinDirDown());
    // Strips hold zero-based table positions, not symbol numbers: the nine default rows are 0 to 8
    // and the event's row is 9.
    EXPECT_EQ(*reel->symbOrder, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));  // no event symbol
  }
  // The active event's symbol joins every strip when the machine first starts, once.
  slot->ShowLuckySlot();
  Frames(2);
  for (const auto& reel : machine.slotGroupsBeh) EXPECT_EQ(reel->symbOrder->back(), 9);
  EXPECT_TRUE(slot->IsEventActive("Event_EggDrop"));
  // A repeated enable warns and adds nothing, so the strip stays at ten entries.
  slot->EnableEventSymbols("Event_EggDrop", true);
  EXPECT_TRUE(logs.HasWarning("이벤트 'Event_EggDrop'는 이미 활성화되어 있습니다!"));
  EXPECT_EQ(machine.slotGroupsBeh[0]->symbOrder->size(), 10u);
  EXPECT_EQ(slot->GetAvailableEventIDs(), std::vector<std::string>{"Event_EggDrop"});
  slot->DisableEventSymbols("Event_EggDrop");
  EXPECT_EQ(machine.slotGroupsBeh[0]->symbOrder->size(), 9u);
  EXPECT_FALSE(slot->IsEventActive("Event_EggDrop"));
}

}  // namespace
}  // namespace lucky_test
