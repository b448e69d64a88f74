/*
 * Builds the pickups and the merge effect in code instead of loading them from files. RegisterAll
 * hands the asset loader one builder function for each key, so a request for a key ends in one of
 * the Build methods. The pickup builders share PickupBody for the root, collider, rigid body and
 * model, then add the one component that decides what the pickup grants and set its type field.
 * BuildCollectionText stands apart: it is registered under no key, and its object is returned
 * inactive to whoever calls it.
 */
#include "game/drops/DropPrefabs.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/assets/Assets.h"
#include "engine/camera/Layers.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/EventData.h"
#include "game/drops/DroppedEventCoin.h"
#include "game/drops/DroppedItem.h"
#include "game/drops/DroppedShield.h"
#include "game/drops/SelfDeactivation.h"
#include "game/ui/FloatingText.h"

#include <utility>

namespace {

// The common body: a sphere collider and a rigid body on the root, the model as a child.
eng::GameObject& PickupBody(const std::string& name, eng::Transform* parent, eng::PrimitiveType shape,
                            eng::Vector3 modelScale, eng::Color color) {
  eng::GameObject& root = eng::GameObject::Create(name, parent);
  root.SetLayer(eng::Layers::Register(DropPrefabs::PICKUP_LAYER));  // before the pickup wakes
  root.AddComponent<eng::SphereCollider>().SetRadius(DropPrefabs::PICKUP_RADIUS);
  root.AddComponent<eng::Rigidbody>();
  // The model is a child, so modelScale changes only what is drawn. The collider sits on the
  // unscaled root and keeps its radius of 0.3 for every shape.
  eng::GameObject& model = eng::Primitives::CreateObject(shape, "Model", &root.GetTransform());
  model.GetTransform().SetLocalScale(modelScale);
  model.GetComponent<eng::MeshRenderer>()->GetMaterial().SetColor(color);
  return root;
}

}  // namespace

void DropPrefabs::RegisterAll(eng::Assets& assets) {
  auto add = [&assets](const std::string& key, eng::PrefabAsset::Builder builder) {
    // A key that is already registered keeps its first builder. This makes a second call with the
    // same loader harmless, and of two event rows with the same key the first one wins.
    if (!assets.Contains(key)) assets.RegisterPrefab(key, std::move(builder));
  };
  add(COIN_KEY,
      [](eng::Transform* parent) -> eng::GameObject& { return BuildItem(COIN_KEY, E_ItemType::Coin_A, parent); });
  add(DICE_KEY,
      [](eng::Transform* parent) -> eng::GameObject& { return BuildItem(DICE_KEY, E_ItemType::Dice, parent); });
  add(SHIELD_KEY, &BuildShield);
  add(MERGE_FX_KEY, &BuildMergeFx);
  // Without a loaded event list only the four fixed keys above are registered.
  if (const auto& rows = GameData::EventData::EventDataList.Get())
    for (const auto& row : *rows) {
      if (!row || !row->include_drop || row->event_key.empty()) continue;
      const std::string key = row->event_key + EVENT_SUFFIX;
      const E_EventType type = row->event_type;
      // The builder is kept after this loop has ended, so it captures copies of the key and the
      // type, not the row.
      add(key, [key, type](eng::Transform* parent) -> eng::GameObject& { return BuildEventCoin(key, type, parent); });
    }
}

eng::GameObject& DropPrefabs::BuildItem(const std::string& name, E_ItemType itemType, eng::Transform* parent) {
  // Every item type other than Coin_A gets the look of a plain white die.
  const bool coin = itemType == E_ItemType::Coin_A;
  // A coin is a short cylinder, thick enough to read as a coin edge-on, with a lighter raised face
  // on both sides.
  eng::GameObject& root = PickupBody(name, parent, coin ? eng::PrimitiveType::Cylinder : eng::PrimitiveType::Die,
                                     coin ? eng::Vector3{0.5f, 0.12f, 0.5f} : eng::Vector3{0.4f},
                                     coin ? eng::Color(0.93f, 0.66f, 0.12f) : eng::Color::White());
  if (coin) {
    eng::GameObject& face =
        eng::Primitives::CreateObject(eng::PrimitiveType::Cylinder, "Face", root.GetTransform().Find("Model"));
    // The face is a child of the model, so the scales multiply: 0.5 * 0.72 = 0.36 across and 0.12
    // * 1.08 = 0.1296 along the axis. It is narrower than the coin but a little thicker, which is
    // why one object shows on both sides.
    face.GetTransform().SetLocalScale({0.72f, 1.08f, 0.72f});
    face.GetComponent<eng::MeshRenderer>()->GetMaterial().SetColor(eng::Color(1.f, 0.86f, 0.3f));
  }
  root.AddComponent<DroppedItem>().itemType = itemType;
  return root;
}

eng::GameObject& DropPrefabs::BuildShield(eng::Transform* parent) {
  eng::GameObject& root =
      PickupBody(SHIELD_KEY, parent, eng::PrimitiveType::Sphere, eng::Vector3{0.5f}, eng::Color(0.3f, 0.6f, 1.f));
  root.AddComponent<DroppedShield>();
  return root;
}

eng::GameObject& DropPrefabs::BuildEventCoin(const std::string& name, E_EventType eventType, eng::Transform* parent) {
  eng::GameObject& root =
      PickupBody(name, parent, eng::PrimitiveType::Sphere, eng::Vector3{0.45f}, eng::Color(0.9f, 0.4f, 0.8f));
  root.AddComponent<DroppedEventCoin>().eventType = eventType;
  return root;
}

eng::GameObject& DropPrefabs::BuildMergeFx(eng::Transform* parent) {
  eng::GameObject& go = eng::GameObject::Create(MERGE_FX_KEY, parent);
  eng::ParticleSystemSettings settings;
  settings.duration = 0.5;
  settings.loop = false;
  settings.startLifetime = 0.5;
  // 60 particles a second for 0.5 seconds make about 30, which stays under the limit of 40.
  settings.rateOverTime = 60;
  settings.maxParticles = 40;
  go.AddComponent<eng::ParticleSystem>(settings);
  // The last particles are born at 0.5 seconds and live another 0.5, so the object may turn itself
  // off after 1.0 seconds. A longer duration or lifetime needs a larger MERGE_FX_SECONDS, or the
  // burst is cut short.
  go.AddComponent<SelfDeactivation>().seconds = MERGE_FX_SECONDS;
  return go;
}

eng::GameObject& DropPrefabs::BuildCollectionText() {
  eng::RectTransform& rect = eng::RectTransform::Create("CoinAmountText");
  rect.SetSizeDelta({400.f, 80.f});
  auto& text = rect.GetGameObject().AddComponent<eng::Text>();
  text.SetFontSize(40.f);
  text.SetRichTextEnabled(true);
  text.SetColor(eng::Color(1.f, 0.95f, 0.4f));
  auto& floating = rect.GetGameObject().AddComponent<FloatingText>();
  floating.riseDistance = 120.f;
  floating.duration = 1.f;
  floating.fadeDuration = 0.4f;
  rect.GetGameObject().SetActive(false);
  return rect.GetGameObject();
}
