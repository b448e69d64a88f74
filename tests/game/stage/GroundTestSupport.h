#pragma once
// A stage scene's ground column on a player record: the main camera (aspect 0.5625, with its
// CameraUtils), the scene's pool, the ground manager and optionally the backgrounds, the column's
// assets, every block at 100 health, and a test attacker that hits blocks through the unit
// exchange.
#include "engine/assets/Assets.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/core/E_TutorialStep.h"
#include "game/data/UnitData.h"
#include "game/drops/PoolManager.h"
#include "game/stage/BgManager.h"
#include "game/stage/CameraUtils.h"
#include "game/stage/GroundBlock.h"
#include "game/stage/GroundManager.h"
#include "game/stage/GroundScene.h"
#include "game/stage/IStageDrill.h"
#include "game/stage/StageManager.h"
#include "game/stage/UnitRoot.h"
#include "tests/game/core/PlayerDataTestSupport.h"

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace ground_test {

// Hits with a set damage.
class Attacker : public UnitRoot {
 public:
  LargeNumber damage = LargeNumber(10);
  LargeNumber GetDamage() const override { return damage; }
};

class GroundTest : public player_test::PlayerDataTest {
 protected:
  static constexpr double kBlockHp = 100;

  void SetUp() override {
    PlayerDataTest::SetUp();
    record = &UseRecord();
    record->StageRecord.StageStartAtk = LargeNumber(1);
    record->TutorialProgress.CompletedSteps.insert(E_TutorialStep::Onboarding_Complete);
    Engine().SetResolution(1080, 1920);
    player_test::FillTable<GameData::UnitData>({"index:int", "atk:float", "hp:float"},
                                               {{"1", "10", "100"}, {"2", "0", "0"}});
    SetBlockCount(10);
    GroundScene::RegisterAssets(Engine().Service<eng::Assets>());
    eng::GameObject& cam = eng::GameObject::Create("Main Camera");
    cam.SetTag("MainCamera");
    auto& camera = cam.AddComponent<eng::Camera>();
    camera.SetOrthographic(true);
    camera.SetOrthographicSize(10.f);
    cam.GetTransform().SetPosition({0.f, 5.f, -10.f});
    cameraUtils = &cam.AddComponent<CameraUtils>();
    pool = &PoolManager::Build();
    ground = &GroundManager::Build();
    attacker = &eng::GameObject::Create("Attacker").AddComponent<Attacker>();
  }

  // The stage's block count (the stage-1 floors), every block at 100 health; other config keys
  // go with it.
  void SetBlockCount(int n, std::map<std::string, std::string> more = {}) {
    more["Balance_Stage_Start_Floor_Count"] = std::to_string(n);
    more["Balance_Stage_Floor_Increment"] = "0";
    more["Balance_Stage_Max_Floor_Count"] = "1000";
    more["Balance_Stage_HP_Multiplier"] = "100";
    more["Balance_Floor_HP_Growth_Rate"] = "0";
    player_test::FillConfig(more);
  }

  void StartOnboarding() { record->TutorialProgress.CompletedSteps.clear(); }

  // Runs the ground's Init (and whatever generation it started) to the end.
  void InitGround(double settle = 0.5) {
    eng::Task<void> init = ground->Init();
    ASSERT_TRUE(RunUntil([&] { return init.IsCompleted(); }, 10));
    init.Result();
    Advance(settle);
  }

  // The active blocks of the column, top first.
  std::vector<GroundBlock*> Blocks() const {
    std::vector<GroundBlock*> out;
    for (eng::GameObject* go : ground->GetGroundList())
      if (go->ActiveSelf()) out.push_back(go->GetComponent<GroundBlock>());
    std::stable_sort(out.begin(), out.end(), [](GroundBlock* a, GroundBlock* b) {
      return a->GetTransform().Position().y > b->GetTransform().Position().y;
    });
    return out;
  }
  GroundBlock* Top() const {
    auto blocks = Blocks();
    return blocks.empty() ? nullptr : blocks.front();
  }

  // One hit of `damage` on a block; the break (if any) and its generation settle.
  void HitBlock(GroundBlock& block, double damage, double settle = 0.2) {
    attacker->damage = LargeNumber(damage);
    attacker->AttackTo(&block);
    Advance(settle);
  }
  void BreakTop(double settle = 0.2) {
    GroundBlock* top = Top();
    ASSERT_NE(top, nullptr);
    HitBlock(*top, top->GetLeftHp().ToDouble(), settle);
  }

  // Log lines that contain `part`, in order.
  std::vector<std::string> Lines(std::string_view part) const {
    std::vector<std::string> out;
    for (const auto& l : logs.lines)
      if (l.text.find(part) != std::string::npos) out.push_back(l.text);
    return out;
  }

  eng::Camera& MainCamera() { return *eng::Camera::Main(); }

  UserData* record = nullptr;
  CameraUtils* cameraUtils = nullptr;
  PoolManager* pool = nullptr;
  GroundManager* ground = nullptr;
  Attacker* attacker = nullptr;
};

}  // namespace ground_test

namespace ground_test {

// A drill as the stage manager exposes it.
class TestDrill : public eng::Component, public IStageDrill {
 public:
  bool quickBreaking = false;
  void Jump(int, std::function<void()> onComplete) override { onComplete(); }
  void Init(const GameData::UnitData&) override {}
  E_UnitState GetDrillState() const override { return E_UnitState::Idle; }
  void PlayVictoryCelebration() override {}
  bool IsQuickBreaking() const override { return quickBreaking; }
};

// A stage manager registered as the scene's instance without its start flow (its object stays
// inactive), with a drill at y 100 so that no block stands above it.
class GroundWithStageTest : public GroundTest {
 protected:
  void SetUp() override {
    GroundTest::SetUp();
    eng::GameObject& drillObject = eng::GameObject::Create("Drill");
    drillObject.GetTransform().SetPosition({0.f, 100.f, 0.f});
    drill = &drillObject.AddComponent<TestDrill>();
    NewStage();
  }
  // A fresh stage manager in Idle (the previous one and its clear flow are gone).
  void NewStage() {
    if (stage) eng::DestroyImmediate(stage->GetGameObject());
    eng::GameObject& go = eng::GameObject::Create("StageManager");
    go.SetActive(false);
    stage = &go.AddComponent<StageManager>();
    StageManager::SetInstance(stage);
    stage->drill = *drill;
    stage->gameState = E_GameState::Idle;
  }
  // The drill stands just below the given block (as after its jumps).
  void PutDrillUnder(const GroundBlock& block) {
    const eng::Vector3 p = block.GetTransform().Position();
    drill->GetTransform().SetPosition({0.f, p.y - 0.5f, 0.f});
  }
  int Clears() const { return logs.Count("[StageManager] Saved pending stage clear"); }

  StageManager* stage = nullptr;
  TestDrill* drill = nullptr;
};

}  // namespace ground_test
