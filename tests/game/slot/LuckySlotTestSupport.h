#pragma once
// A stage with the Lucky slot on the manual clock: a player record, the stage manager over fake
// parts, a HUD double whose fly-to targets are UI objects, the popup layer, the flying-icon service
// and the real slot manager with its machine over a small symbol table.
#include "engine/assets/Assets.h"
#include "engine/assets/SpriteAsset.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "game/core/IEventService.h"
#include "game/drops/UIParticleManager.h"
#include "game/drops/UIParticlePrefabs.h"
#include "game/raids/RaidPrefabs.h"
#include "game/slot/SlotManager.h"
#include "game/slot/kestrom/SlotController.h"
#include "game/stage/IStageHud.h"
#include "game/stage/RollDiceButton.h"
#include "game/ui/AtlasManager.h"
#include "game/ui/PopupManager.h"
#include "game/ui/PopupPrefabs.h"
#include "tests/game/stage/StageTestSupport.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace lucky_test {

using LogCapture = testing_support::LogCapture;

// The HUD as the slot sees it: a roll button, a coin counter, a shield row and one mini-game
// event button, each a UI object on an overlay canvas.
class FakeHud : public eng::Component, public IStageHud {
 public:
  eng::Ref<RollDiceButton> button;
  eng::Ref<eng::GameObject> coinText;
  eng::Ref<eng::GameObject> eventButton;

  RollDiceButton* GetDiceButton() const override { return button.TryGet(); }
  eng::GameObject* GetShieldMoveTarget() const override { return nullptr; }
  eng::GameObject* GetCoinText() const override { return coinText.TryGet(); }
  eng::GameObject* GetEventHud(const std::string& key) const override {
    eng::GameObject* e = eventButton.TryGet();
    return e && !key.empty() && e->Name().find(key) != std::string::npos ? e : nullptr;
  }
  eng::GameObject* GetBoostHud(E_BoostType) const override { return nullptr; }
  eng::Task<void> HandleDiceRoll() override { return eng::CompletedTask(); }
};

// The symbol table of the tests: (index, symbol, kind, jackpot-only, event key).
inline void InstallSymbols() {
  player_test::FillTable<GameData::SlotSymbolData>({"index:int", "symbol:int", "evnet_type:Enum<E_SlotEventType>",
                                                    "jackpot_only:bool", "is_default:bool", "event_key:string"},
                                                   {{"1", "7", "Attack", "false", "true", ""},
                                                    {"2", "1", "Steal", "false", "true", ""},
                                                    {"3", "2", "Shield", "false", "true", ""},
                                                    {"4", "9", "Dice", "false", "true", ""},
                                                    {"5", "5", "Coin_2", "false", "true", ""},
                                                    {"6", "3", "Coin_5", "true", "true", ""},
                                                    {"7", "4", "Coin_1", "false", "true", ""},
                                                    {"8", "6", "Coin_4", "true", "true", ""},
                                                    {"9", "8", "Coin_3", "true", "true", ""},
                                                    {"10", "10", "Event", "false", "false", "Event_EggDrop"}});
}

class LuckySlotTest : public stage_test::StageTest {
 protected:
  void SetUp() override {
    StageTest::SetUp();
    eng::Random::InitState(77);
    eng::Screen::SetResolution(750, 1334);
    InstallSymbols();
    player_test::FillConfig({{"Default_Shield_Max_Count", "4"}, {"Balance_Base_Coin_Per_Hit", "10"}});
    player_test::FillTable<GameData::EventData>(
        {"index:int", "event_key:string", "order:int", "event_type:Enum<E_EventType>", "event_period:int",
         "grace_period:int", "include_slot:bool", "include_drop:bool", "enable:bool"},
        {{"1", "Event_EggDrop", "1", "Event_MiniGame", "7", "1", "true", "false", "true"}});
    events = std::make_shared<player_test::FakeEventService>();
    events->SetCurrent(E_EventType::Event_MiniGame, "Event_EggDrop");
    IEventService::Use(events);

    eng::Assets& assets = Engine().Service<eng::Assets>();
    // The event item's picture, for its flight.
    eng::SpriteAsset eventItem;
    eventItem.key = "item_Event_EggDrop";
    eventItem.width = eventItem.height = 64;
    assets.RegisterAtlas(AtlasManager::AtlasName(E_AtlasType::Item), {eventItem});
    assets.AddLabel(AtlasManager::ESSENTIAL_ATLAS_LABEL, AtlasManager::AtlasName(E_AtlasType::Item));
    eng::Task<void> atlases = AtlasManager::Instance()->Init();
    ASSERT_TRUE(RunUntil([&] { return atlases.IsCompleted(); }, 5));
    PopupPrefabs::RegisterAll(assets);
    RaidPrefabs::RegisterAll(assets);
    UIParticlePrefabs::RegisterAll(assets);
    eng::GameObject& cam = eng::GameObject::Create("Main Camera");
    cam.SetTag("MainCamera");
    cam.AddComponent<eng::Camera>().SetOrthographic(true);
    cam.GetTransform().SetPosition({0.f, 0.f, -10.f});
    eng::Task<void> layer = PopupManager::Instance()->Init();
    ASSERT_TRUE(RunUntil([&] { return layer.IsCompleted(); }, 5));
    eng::Task<void> flights = UIParticleManager::Instance()->EnsureInitializedAsync();
    ASSERT_TRUE(RunUntil([&] { return flights.IsCompleted(); }, 5));
  }

  // The stage, its HUD and the slot; the machine spins for half a second.
  SlotManager& MakeSlot() {
    sm = &MakeStage();
    eng::RectTransform& canvas = eng::RectTransform::Create("Hud");
    canvas.GetGameObject().AddComponent<eng::Canvas>().SetRenderMode(eng::CanvasRenderMode::ScreenSpaceOverlay);
    hud = &canvas.GetGameObject().AddComponent<FakeHud>();
    eng::RectTransform& rollButton = eng::RectTransform::Create("RollDiceButton", &canvas);
    hud->button = &rollButton.GetGameObject().AddComponent<RollDiceButton>();
    hud->coinText = &eng::RectTransform::Create("CoinText", &canvas).GetGameObject();
    eng::RectTransform::Create(SlotManager::SHIELD_CONTAINER_NAME, &canvas);
    hud->eventButton = &eng::RectTransform::Create("MiniGame_Event_Event_EggDrop", &canvas).GetGameObject();
    sm->ui = hud;
    slot = &SlotManager::Build();
    slot->luckySlot->mainRotateTime = 0.5f;
    Frames(2);
    return *slot;
  }

  // One Lucky roll's slot part with the fixed triple: shown, run, and awaited until the stage is
  // Idle again. Samples every frame: the 3D icons in flight and the order in which the counters
  // changed ("dice", "coins", "shields", "event").
  struct Run {
    std::vector<int> flights;  // icons of each flight (2D or 3D), in order
    std::vector<std::string> order;
    bool idle = false;
  };
  Run Play(int a, int b, int c, double limit = 30) {
    slot->SetFixedSlotValues(a, b, c);
    sm->gameState = E_GameState::Processing;
    Run run;
    std::set<const eng::GameObject*> flying;
    auto counts = [this] {
      return std::vector<double>{
          UDS().GetItemCount(E_ItemType::Shield).ToDouble(), UDS().GetItemCount(E_ItemType::Dice).ToDouble(),
          UDS().GetItemCount(E_ItemType::Coin_A).ToDouble(), static_cast<double>(events->added.size())};
    };
    // Counters that change in the same frame are listed in this order.
    static const char* names[] = {"shields", "dice", "coins", "event"};
    std::vector<double> last = counts();
    slot->ShowLuckySlot();
    slot->RunLuckySlot();
    run.idle = RunUntil(
        [&] {
          // A flight sends all its icons in one frame: the icons that took off this frame.
          std::set<const eng::GameObject*> now3d;
          int started = 0;
          UIParticleManager& particles = *UIParticleManager::Instance();
          for (const eng::GameObject* container : {particles.Particle3DContainer(), particles.ParticleContainer()})
            for (const auto& child : container->Children())
              if (child->ActiveSelf() && !child->GetComponent<eng::Camera>()) {
                now3d.insert(child.get());
                started += flying.count(child.get()) ? 0 : 1;
              }
          if (started > 0) run.flights.push_back(started);
          flying = std::move(now3d);
          const std::vector<double> now = counts();
          for (size_t i = 0; i < now.size(); ++i)
            if (now[i] != last[i]) run.order.push_back(names[i]);
          last = now;
          return sm->GetState() == E_GameState::Idle;
        },
        limit);
    return run;
  }

  double Count(E_ItemType t) { return UDS().GetItemCount(t).ToDouble(); }
  // Coins per coin multiplier at stage 1 with a base of 10 coins per hit: round(10 x 1.42).
  static constexpr double COIN_UNIT = 14;

  std::shared_ptr<player_test::FakeEventService> events;
  StageManager* sm = nullptr;
  FakeHud* hud = nullptr;
  SlotManager* slot = nullptr;
};

}  // namespace lucky_test
