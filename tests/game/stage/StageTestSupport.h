/*
 * Lets a test drive StageManager with parts whose answers it chooses. SetUp prepares a record with
 * 30 dice, the rules and a unit table of one row; MakeStage then creates the doubles ahead of the
 * manager and runs two frames; Roll runs one request to its end. The doubles count the calls they
 * get and answer through the engine's scheduler, so the engine has to advance before a result
 * arrives. Their public fields are meant to be changed between MakeStage and Roll.
 */
#pragma once
// Doubles of the stage's parts (dice, drill, drops, ground, progression rules) and a fixture with
// a player record and a stage manager over them.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scheduler.h"
#include "game/core/E_ItemType.h"
#include "game/data/UnitData.h"
#include "game/drops/IDropCollector.h"
#include "game/stage/IStageDice.h"
#include "game/stage/IStageDrill.h"
#include "game/stage/IStageGround.h"
#include "game/stage/StageManager.h"
#include "game/stage/StageRules.h"
#include "tests/game/core/PlayerDataTestSupport.h"

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace stage_test {

// Reports the set result the next frame; a Lucky roll shows the slot, runs it 0.75 s later, then
// reports. Silent: never reports.
class FakeDice : public eng::Component, public IStageDice {
 public:
  int sum = 5;
  E_DiceEvent diceEvent = E_DiceEvent::None;
  bool silent = false;
  int rolls = 0;
  int initCount = 0;

  // The silent check comes after the count, so an unanswered roll is still seen in rolls.
  // Otherwise sum and event are copied now, and later changes to the fields affect only the next
  // roll. For Lucky, showCb runs before this call returns, while runCb and endCb run in that order
  // from one timer.
  void RollDice(EndCallback endCb, Callback showCb, Callback runCb) override {
    ++rolls;
    if (silent) return;
    const int s = sum;
    const E_DiceEvent e = diceEvent;
    if (e == E_DiceEvent::Lucky) {
      showCb();
      eng::Scheduler::Current().AddTimer(eng::TimeKind::Scaled, 0.75, [runCb, endCb, s, e] {
        runCb();
        endCb(s, e);
      });
    } else {
      eng::Scheduler::Current().AtNextFrame([endCb, s, e] { endCb(s, e); });
    }
  }
  // Adds up the dice asked for: two calls with 1 and one call with 2 both give 2.
  eng::Task<void> InitDice(int count) override {
    initCount += count;
    return eng::CompletedTask();
  }
};

class FakeDrill : public eng::Component, public IStageDrill {
 public:
  enum class Mode { Reports, Silent, Throws };
  Mode mode = Mode::Reports;
  std::vector<int> jumps;
  int inits = 0;
  int celebrations = 0;
  std::function<void()> onJump;

  // The jump is recorded before anything else, so even a throwing drill leaves its entry in jumps.
  // onJump runs next, while the caller is still waiting. Silent drops onComplete, which leaves the
  // caller to its own time limit.
  void Jump(int count, std::function<void()> onComplete) override {
    jumps.push_back(count);
    if (onJump) onJump();
    if (mode == Mode::Throws) throw std::runtime_error("the drill broke");
    if (mode == Mode::Reports) eng::Scheduler::Current().AtNextFrame(std::move(onComplete));
  }
  void Init(const GameData::UnitData&) override { ++inits; }
  E_UnitState GetDrillState() const override { return E_UnitState::Idle; }
  void PlayVictoryCelebration() override { ++celebrations; }
};

class FakeDrops : public eng::Component, public IDropCollector {
 public:
  int coinPasses = 0;
  int eventPasses = 0;
  void CollectCoinsOnly() override { ++coinPasses; }
  eng::Task<void> CollectEventItemsAsync() override {
    ++eventPasses;
    return eng::CompletedTask();
  }
};

class FakeGround : public eng::Component, public IStageGround {
 public:
  float topY = -2.f;
  // An empty value means there is no top block.
  std::optional<LargeNumber> leftHp = LargeNumber(42);
  int inits = 0;
  int confetti = 0;
  eng::Task<void> Init() override {
    ++inits;
    return eng::CompletedTask();
  }
  float GetTopGroundY() const override { return topY; }
  std::optional<LargeNumber> GetTopGroundLeftHp() const override { return leftHp; }
  void ShowConfetti() override { ++confetti; }
  eng::Task<void> ShowDancingCharacter() override { return eng::CompletedTask(); }
};

class FakeRules : public IStageRules {
 public:
  bool autoRoll = true;
  int maxRollMult = 0;
  int clearBonus = 0;
  bool goldRush = false;
  int goldRushResets = 0;
  bool IsAutoRollUnlocked() const override { return autoRoll; }
  int GetMaxRollMultBonus() const override { return maxRollMult; }
  int GetStageClearRewardBonus() const override { return clearBonus; }
  // Only the gold rush can be active here; every other booster type gives false whatever the flag
  // says.
  bool IsBoosterActive(E_BoostType t) const override { return t == E_BoostType::Boost_GoldRush && goldRush; }
  // Counts every call, including those that return false because no gold rush is on.
  bool ResetGoldRushTimer() override {
    ++goldRushResets;
    return goldRush;
  }
};

class StageTest : public player_test::PlayerDataTest {
 protected:
  void SetUp() override {
    PlayerDataTest::SetUp();
    // Must come before SetDice, which writes through this pointer. A test that calls UseRecord
    // again has to store the new address here too, because Dice reads through UDS() and not
    // through the pointer.
    record = &UseRecord();
    SetDice(30);
    StageRules::Use(rules);
    player_test::FillTable<GameData::UnitData>({"index:int", "atk:float", "hp:float"}, {{"1", "10", "100"}});
  }

  void SetDice(int n) { record->Inventory[E_ItemType::Dice] = LargeNumber(n); }
  int Dice() { return static_cast<int>(UDS().GetItemCount(E_ItemType::Dice).ToInt64()); }

  // The scene's parts (each optional) and the stage manager, started into Idle.
  StageManager& MakeStage(bool withParts = true) {
    // Without parts the pointers below are left as they were: null in a new test, or still set to
    // the doubles of an earlier call.
    if (withParts) {
      eng::GameObject& parts = eng::GameObject::Create("Parts");
      dice = &parts.AddComponent<FakeDice>();
      drops = &parts.AddComponent<FakeDrops>();
      ground = &parts.AddComponent<FakeGround>();
      drill = &eng::GameObject::Create("Drill").AddComponent<FakeDrill>();
    }
    // Created last, so the parts already exist when the manager starts.
    StageManager& sm = eng::GameObject::Create("StageManager").AddComponent<StageManager>();
    Frames(2);
    return sm;
  }

  // Runs one roll request to its end.
  void Roll(StageManager& sm, double limit = 60) {
    eng::Task<void> request = sm.HandleDiceRollAsync();
    // On a timeout this leaves Roll only, and the calling test goes on. It also keeps Result from
    // being read on a request that has not finished.
    ASSERT_TRUE(RunUntil([&] { return request.IsCompleted(); }, limit));
    request.Result();
  }

  // Counts over the whole test, including events sent by an earlier manager.
  int Events(const std::string& name) const {
    int n = 0;
    for (const auto& e : cloud->events) n += e.name == name;
    return n;
  }

  UserData* record = nullptr;
  std::shared_ptr<FakeRules> rules = std::make_shared<FakeRules>();
  // Not owned: the doubles belong to their scene objects, and the pointers are dead once those are
  // destroyed.
  FakeDice* dice = nullptr;
  FakeDrill* drill = nullptr;
  FakeDrops* drops = nullptr;
  FakeGround* ground = nullptr;
};

}  // namespace stage_test
