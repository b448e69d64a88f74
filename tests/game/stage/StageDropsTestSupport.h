#pragma once
// The ground column with the stage's drops: the drop manager (its stage side the real
// StageDropLinks), the pickup, effect and treasure-box assets, an event table with one dropping
// event, switchable progression rules and helpers to look at the pickups and boxes.
#include "engine/core/Random.h"
#include "game/core/IEventService.h"
#include "game/data/EventData.h"
#include "game/drops/DropManager.h"
#include "game/drops/DropPrefabs.h"
#include "game/drops/IDroppable.h"
#include "game/drops/UIParticlePrefabs.h"
#include "game/stage/StageDropLinks.h"
#include "game/stage/StageRules.h"
#include "game/stage/TreasureBox.h"
#include "tests/game/stage/GroundTestSupport.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace drops_stage_test {

class BoostRules : public IStageRules {
 public:
  bool coinUp = false;
  bool IsAutoRollUnlocked() const override { return true; }
  int GetMaxRollMultBonus() const override { return 0; }
  int GetStageClearRewardBonus() const override { return 0; }
  bool IsBoosterActive(E_BoostType t) const override { return t == E_BoostType::Boost_CoinUp && coinUp; }
  bool ResetGoldRushTimer() override { return false; }
};

class StageDropsTest : public ground_test::GroundWithStageTest {
 protected:
  static constexpr const char* kEventKey = "Event_TurkeyMayhem";

  void SetUp() override {
    GroundWithStageTest::SetUp();
    eng::Random::InitState(11);
    StageRules::Use(rules);
    player_test::FillTable<GameData::EventData>(
        {"index:int", "event_key:string", "order:int", "event_type:Enum<E_EventType>", "event_period:int",
         "grace_period:int", "include_slot:bool", "include_drop:bool", "enable:bool",
         "open_type:Enum<E_MiniGameOpenType>"},
        {{"1", kEventKey, "1", "Event_Harvest", "7", "1", "false", "true", "true", "Popup"},
         {"2", "Event_ShineMine", "2", "Event_Harvest", "7", "1", "false", "false", "true", "Popup"}});
    eng::Assets& assets = Engine().Service<eng::Assets>();
    UIParticlePrefabs::RegisterAll(assets);
    DropPrefabs::RegisterAll(assets);
    assets.RegisterPrefab(TreasureBox::KEY, &TreasureBox::Build);
    drops = &DropManager::Build(&MainCamera(), nullptr, &DropPrefabs::BuildCollectionText());
    drops->stage = &drops->GetGameObject().AddComponent<StageDropLinks>();
  }

  // The column's config with the coin pay of the shipped sheet (10 per hit, 1 % of the damage).
  void Configure(int blocks, std::map<std::string, std::string> more = {}) {
    more.emplace("Balance_Base_Coin_Per_Hit", "10");
    more.emplace("Balance_Coin_Rate", "0.01");
    SetBlockCount(blocks, std::move(more));
  }

  // The event of the table runs.
  void RunEvent() {
    events->SetCurrent(E_EventType::Event_Harvest, kEventKey);
    IEventService::Use(events);
  }
  std::string EventKey() const { return std::string(kEventKey) + DropPrefabs::EVENT_SUFFIX; }

  // Pickups of the key ever made, and those active now.
  int Made(const std::string& key) const { return static_cast<int>(drops->Pickups(key).size()); }
  std::vector<IDroppable*> Active(const std::string& key) const {
    std::vector<IDroppable*> out;
    for (IDroppable* d : drops->Pickups(key))
      if (d->SceneObject().ActiveSelf()) out.push_back(d);
    return out;
  }
  std::vector<double> Values(const std::string& key) const {
    std::vector<double> out;
    for (IDroppable* d : Active(key)) out.push_back(d->GetValue().ToDouble());
    return out;
  }
  // The boxes handed out so far.
  std::vector<TreasureBox*> Boxes() const {
    std::vector<TreasureBox*> out;
    for (eng::GameObject* go : pool->Instances(TreasureBox::KEY)) out.push_back(go->GetComponent<TreasureBox>());
    return out;
  }
  double Held(E_ItemType type) { return UDS().GetItemCount(type).ToDouble(); }

  std::shared_ptr<BoostRules> rules = std::make_shared<BoostRules>();
  std::shared_ptr<player_test::FakeEventService> events = std::make_shared<player_test::FakeEventService>();
  DropManager* drops = nullptr;
};

}  // namespace drops_stage_test
