#pragma once
// The stage's drops without the stage: a player record, the main camera, the scene's pool, the
// drop manager with a stage double (drill, HUD targets on an overlay canvas, an optional ground
// block with its "Ground" slab on the layer "Enemy"), the pickup assets and a seeded random source.
#include "engine/assets/Assets.h"
#include "engine/camera/Camera.h"
#include "engine/camera/Layers.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/core/E_ItemType.h"
#include "game/data/EventData.h"
#include "game/drops/BaseDroppable.h"
#include "game/drops/DropManager.h"
#include "game/drops/DropPrefabs.h"
#include "game/drops/IDropStage.h"
#include "game/drops/IDroppable.h"
#include "game/drops/PoolManager.h"
#include "game/drops/UIParticleManager.h"
#include "game/drops/UIParticlePrefabs.h"
#include "tests/game/core/PlayerDataTestSupport.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pickup_test {

class FakeDropStage : public eng::Component, public IDropStage {
 public:
  eng::Ref<eng::Transform> drill;
  eng::Ref<eng::GameObject> hud;
  eng::Ref<eng::GameObject> diceButton;
  eng::Ref<eng::Transform> top;
  eng::Transform* GetDrill() const override { return drill.TryGet(); }
  float GetDrillY() const override { return drill ? drill->Position().y : 0.f; }
  eng::GameObject* GetHud() const override { return hud.TryGet(); }
  eng::GameObject* GetDiceButton() const override { return diceButton.TryGet(); }
  eng::Transform* GetTopGround() const override { return top.TryGet(); }
};

class PickupTest : public player_test::PlayerDataTest {
 protected:
  static constexpr const char* kEventKey = "Event_TurkeyMayhem";

  void SetUp() override {
    PlayerDataTest::SetUp();
    record = &UseRecord();
    eng::Random::InitState(7);
    Engine().SetResolution(750, 1334);
    UIParticlePrefabs::RegisterAll(Assets());
    player_test::FillTable<GameData::EventData>(
        {"index:int", "event_key:string", "order:int", "event_type:Enum<E_EventType>", "event_period:int",
         "grace_period:int", "include_slot:bool", "include_drop:bool", "enable:bool",
         "open_type:Enum<E_MiniGameOpenType>"},
        {{"1", kEventKey, "1", "Event_Harvest", "7", "1", "false", "true", "true", "Popup"}});
    DropPrefabs::RegisterAll(Assets());

    eng::GameObject& cam = eng::GameObject::Create("Main Camera");
    cam.SetTag("MainCamera");
    camera = &cam.AddComponent<eng::Camera>();
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(10.f);
    cam.GetTransform().SetPosition({0.f, 5.f, -10.f});

    pool = &PoolManager::Build();
    eng::RectTransform& canvas = eng::RectTransform::Create("BaseCanvas");
    canvas.GetGameObject().AddComponent<eng::Canvas>();
    hud = &eng::RectTransform::Create("UI_Stage", &canvas);
    coinText = &Element("CoinText", {-200.f, 600.f});
    diceButton = &Element("RollDiceButton", {0.f, -500.f});
    shieldCounter = &Element("ShieldCount", {200.f, 600.f});
    eventHud = &Element(std::string(kEventKey) + "_Button", {300.f, 300.f});

    drops = &DropManager::Build(camera, nullptr, &DropPrefabs::BuildCollectionText());
    stage = &drops->GetGameObject().AddComponent<FakeDropStage>();
    drops->stage = stage;
    eng::GameObject& drillObject = eng::GameObject::Create("Drill");
    drillObject.GetTransform().SetPosition({0.f, 3.f, 0.f});
    stage->drill = drillObject.GetTransform();
    stage->hud = hud->GetGameObject();
    stage->diceButton = diceButton->GetGameObject();
    Frames(1);
  }

  eng::Assets& Assets() { return Engine().Service<eng::Assets>(); }

  eng::RectTransform& Element(const std::string& name, eng::Vector2 at) {
    eng::RectTransform& e = eng::RectTransform::Create(name, hud);
    e.SetSizeDelta({80.f, 80.f});
    e.SetAnchoredPosition(at);
    return e;
  }

  // A ground block at the origin whose slab ("Ground", layer "Enemy") spans `width` x `width` with
  // its top at y 0; it becomes the stage's top block.
  eng::GameObject& MakeGround(float width) {
    eng::GameObject& block = eng::GameObject::Create("Block");
    eng::GameObject& slab = eng::GameObject::Create("Ground", &block.GetTransform());
    slab.SetLayer(eng::Layers::Register("Enemy"));
    auto& box = slab.AddComponent<eng::BoxCollider>();
    box.SetSize({width, 2.f, width});
    box.SetCenter({0.f, -1.f, 0.f});
    stage->top = block.GetTransform();
    return block;
  }

  // A pickup of the key thrown from `at` through the drop manager.
  IDroppable& DropAt(const std::string& key, eng::Vector3 at, double value, eng::GameObject* target = nullptr) {
    IDroppable* d = drops->Drop(key, at, LargeNumber(value), target);
    EXPECT_NE(d, nullptr);
    return *d;
  }
  static BaseDroppable& Base(IDroppable& d) { return *dynamic_cast<BaseDroppable*>(&d); }
  // Holds a thrown pickup where it is (no gravity, no throw).
  static void Pin(IDroppable& d) {
    auto* body = d.SceneObject().GetComponent<eng::Rigidbody>();
    body->SetIsKinematic(true);
  }
  // Lands a thrown pickup by a contact with the ground slab (its drop must be over 0.2 s old).
  static void Touch(IDroppable& d, eng::GameObject& ground) {
    eng::Collision c;
    c.collider = ground.GetComponent<eng::Collider>();
    Base(d).OnCollisionEnter(c);
  }

  double Count(E_ItemType type) { return UDS().GetItemCount(type).ToDouble(); }

  // Runs frames until the log holds `part`; the seconds it took (-1 when it never came).
  double SecondsUntilLog(std::string_view part, double limit = 5) {
    const double start = eng::Time::Scaled();
    if (!RunUntil([&] { return logs.Contains(part); }, limit)) return -1;
    return eng::Time::Scaled() - start;
  }

  UserData* record = nullptr;
  eng::Camera* camera = nullptr;
  PoolManager* pool = nullptr;
  eng::RectTransform* hud = nullptr;
  eng::RectTransform* coinText = nullptr;
  eng::RectTransform* diceButton = nullptr;
  eng::RectTransform* shieldCounter = nullptr;
  eng::RectTransform* eventHud = nullptr;
  DropManager* drops = nullptr;
  FakeDropStage* stage = nullptr;
};

}  // namespace pickup_test
