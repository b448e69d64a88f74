/*
 * Builds the drill's objects in code and registers the prefab builders that the asset loader runs
 * on demand. RegisterAssets stores one builder per look plus the thruster, while BuildDrill and
 * BuildDamageText create their scene objects at once. The part names given in BuildModel are the
 * link to DrillModuleChecker, which searches the tree for them.
 */
#include "game/stage/DrillPrefabs.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/ui/WorldText.h"
#include "game/stage/Drill.h"
#include "game/stage/DrillModuleChecker.h"
#include "game/stage/PrefabPart.h"
#include "game/stage/ThrusterEffect.h"
#include "game/ui/FloatingText.h"

#include <fmt/format.h>

#include <array>
#include <memory>
#include <string>

namespace {

using eng::Color;
using MaterialPtr = std::shared_ptr<eng::Material>;

// One look per stage index: the hull and the accent colour.
struct DrillLook {
  Color hull, accent;
};

// Row 0 is the look of "S1_Drill". RegisterAssets loops over the size of this array, so another
// row also registers another key.
constexpr std::array<DrillLook, 5> kLooks{{
    {Color(0.85f, 0.62f, 0.18f), Color(0.35f, 0.75f, 0.71f)},
    {Color(0.80f, 0.36f, 0.22f), Color(0.95f, 0.80f, 0.30f)},
    {Color(0.45f, 0.45f, 0.50f), Color(0.90f, 0.30f, 0.20f)},
    {Color(0.37f, 0.43f, 0.90f), Color(0.85f, 0.85f, 0.95f)},
    {Color(0.55f, 0.80f, 0.20f), Color(0.20f, 0.30f, 0.75f)},
}};

// A model fitted to the drill's capsule (radius 1, 4.1 high, centred): the body in the middle,
// the core in front, the booster on top, the tip below. The upgraded models start hidden; the
// checker shows them by level.
eng::GameObject& BuildModel(const std::string& key, const DrillLook& look, eng::Transform* parent) {
  // Each call makes its own four materials, so two copies of a model do not share them. The key
  // goes in front of the name, as in "S2_Drill_Hull".
  auto hull = std::make_shared<eng::Material>(key + "_Hull", look.hull);
  auto accent = std::make_shared<eng::Material>(key + "_Accent", look.accent);
  auto steel = std::make_shared<eng::Material>(key + "_Steel", Color(0.75f, 0.75f, 0.78f));
  auto gold = std::make_shared<eng::Material>(key + "_Gold", Color(1.f, 0.84f, 0.2f));

  eng::GameObject& root = eng::GameObject::Create(key, parent);
  eng::Transform& r = root.GetTransform();
  PrefabPart(eng::PrimitiveType::Cylinder, "Basic_Body", r, {0.f, 0.4f, 0.f}, {1.8f, 1.1f, 1.8f}, hull);
  // The checker does not hide the basic body, core or booster when the upgraded one appears. Each
  // upgraded model is therefore a little larger, here 1.9 wide against 1.8, and covers the basic
  // one.
  PrefabPart(eng::PrimitiveType::Cylinder, "Body", r, {0.f, 0.4f, 0.f}, {1.9f, 1.15f, 1.9f}, gold).SetActive(false);
  PrefabPart(eng::PrimitiveType::Sphere, "Basic_Core", r, {0.f, 0.5f, -0.8f}, {0.6f, 0.6f, 0.6f}, accent);
  PrefabPart(eng::PrimitiveType::Sphere, "Core", r, {0.f, 0.5f, -0.85f}, {0.7f, 0.7f, 0.7f}, gold).SetActive(false);
  PrefabPart(eng::PrimitiveType::Cylinder, "Basic_Booster", r, {0.f, 1.75f, 0.f}, {1.2f, 0.3f, 1.2f}, steel);
  eng::GameObject& booster =
      PrefabPart(eng::PrimitiveType::Cylinder, "Booster", r, {0.f, 1.75f, 0.f}, {1.3f, 0.35f, 1.3f}, gold);
  booster.SetActive(false);
  // This name must stay equal to DrillModuleChecker::BASIC_DRILL_NAME, or InitializeModules
  // throws. The tip starts active, so a model that has not been checked yet still has one.
  PrefabPart(eng::PrimitiveType::Capsule, "Basic_Drill", r, {0.f, -1.2f, 0.f}, {1.2f, 0.85f, 1.2f}, steel);
  PrefabPart(eng::PrimitiveType::Capsule, "Drill", r, {0.f, -1.2f, 0.f}, {1.3f, 0.9f, 1.3f}, gold).SetActive(false);
  return root;
}

eng::GameObject& BuildThruster(eng::Transform* parent) {
  eng::GameObject& root = eng::GameObject::Create(Drill::THRUSTER_KEY, parent);
  auto& vfx = root.AddComponent<ThrusterEffect>();
  vfx.SetVector4(ThrusterEffect::HIGHLIGHT_PROPERTY, {1.f, 1.f, 1.f, 0.f});
  vfx.SetVector4(ThrusterEffect::TRAIL_PROPERTY, {1.f, 1.f, 1.f, 0.f});
  eng::ParticleSystemSettings flame;
  flame.duration = 1.0;
  flame.loop = true;
  flame.startLifetime = 0.25;
  // 40 particles a second living 0.25 seconds each keep about 10 alive at a time.
  flame.rateOverTime = 40;
  root.AddComponent<eng::ParticleSystem>(flame);
  return root;
}

void Register(eng::Assets& assets, const std::string& key, eng::PrefabAsset::Builder builder) {
  // The first registration of a key stays, which lets RegisterAssets run again on the same loader.
  if (!assets.Contains(key)) assets.RegisterPrefab(key, std::move(builder));
}

}  // namespace

void DrillPrefabs::RegisterAssets(eng::Assets& assets) {
  // Looks count from 1 in the keys and from 0 in the array: look 5 becomes "S5_Drill" with
  // kLooks[4].
  for (int look = 1; look <= static_cast<int>(kLooks.size()); ++look) {
    const std::string key = fmt::format("S{0}_Drill", look);
    // The key and the look are copied into the builder, because it can run long after this loop's
    // variables are gone.
    const DrillLook style = kLooks[static_cast<size_t>(look - 1)];
    Register(assets, key,
             [key, style](eng::Transform* parent) -> eng::GameObject& { return BuildModel(key, style, parent); });
  }
  Register(assets, Drill::THRUSTER_KEY, &BuildThruster);
}

Drill& DrillPrefabs::BuildDrill() {
  eng::GameObject& root = eng::GameObject::Create(DRILL_NAME);
  eng::GameObject& container = eng::GameObject::Create(CONTAINER_NAME, &root.GetTransform());
  auto& drill = root.AddComponent<Drill>();
  // The checker's autoInitialize stays false here, since the tree has no "Basic_Drill" yet and
  // initialising now would throw. InitializeModules has to be called once a model stands under the
  // drill.
  root.AddComponent<DrillModuleChecker>();
  drill.drillContainer = container;

  // Debris templates: small stone chips, kept inactive; the drill copies them.
  eng::GameObject& holder = eng::GameObject::Create("DebrisTemplates", &root.GetTransform());
  // The pieces are hidden through this inactive parent and are not switched off one by one.
  holder.SetActive(false);
  auto stone = std::make_shared<eng::Material>("Debris", Color::White());
  // The list needs as many shapes as DEBRIS_TEMPLATES; with fewer, the remaining entries would be
  // zero-initialised without a compile error.
  const std::array<eng::PrimitiveType, DEBRIS_TEMPLATES> shapes{eng::PrimitiveType::Box, eng::PrimitiveType::Sphere,
                                                                eng::PrimitiveType::Box};
  for (int i = 0; i < DEBRIS_TEMPLATES; ++i) {
    const std::string name = fmt::format("Debri_{0}", i + 1);
    eng::GameObject& piece = PrefabPart(shapes[static_cast<size_t>(i)], name.c_str(), holder.GetTransform(),
                                        {0.f, 0.f, 0.f}, {1.f, 1.f, 1.f}, stone);
    drill.debriPrefabs.emplace_back(piece);
  }
  return drill;
}

eng::GameObject& DrillPrefabs::BuildDamageText() {
  eng::GameObject& go = eng::GameObject::Create(DAMAGE_TEXT_NAME);
  auto& text = go.AddComponent<eng::WorldText>();
  text.SetFontSize(8.f);
  text.SetColor(Color(1.f, 0.95f, 0.4f));
  go.AddComponent<FloatingText>();
  // The template itself stays off, so a copy of it has to be activated before it shows.
  go.SetActive(false);
  return go;
}
