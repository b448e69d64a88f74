/*
 * Builds the service's icons and effects from primitives, images and particle systems, and
 * registers one builder per asset key. Each builder returns a root under the given parent; the 2D
 * ones have a rect transform, the 3D ones a plain transform. The two effects share one set of
 * particle settings, and the mesh icons share one root-and-child layout.
 */
#include "game/drops/UIParticlePrefabs.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/ArtKeys.h"

#include <string>
#include <utility>

namespace {

// At 50 particles a second for 0.6 seconds a burst emits about 30, of which about 20 are alive at
// once with a lifetime of 0.4, so the cap of 40 is not reached.
eng::ParticleSystemSettings Burst() {
  eng::ParticleSystemSettings settings;
  settings.duration = UIParticlePrefabs::EFFECT_SECONDS;
  settings.loop = false;
  settings.startLifetime = 0.4;
  settings.rateOverTime = 50;
  settings.maxParticles = 40;
  return settings;
}

// A 3D icon: an empty root (its pose is the flight's) with the shaped mesh as a child.
eng::GameObject& MeshIcon(const char* name, eng::Transform* parent, eng::PrimitiveType type, eng::MeshPtr mesh,
                          eng::Color color, eng::Vector3 childEuler) {
  eng::GameObject& root = eng::GameObject::Create(name, parent);
  eng::GameObject& body = eng::Primitives::CreateObject(type, "Model", &root.GetTransform());
  // A null mesh keeps the one that the primitive came with, as for the die.
  if (mesh) body.GetComponent<eng::MeshFilter>()->SetMesh(std::move(mesh));
  body.GetComponent<eng::MeshRenderer>()->GetMaterial().SetColor(color);
  // The turn goes on the child, so a flight can rotate the root without undoing it.
  body.GetTransform().SetLocalEulerAngles(childEuler);
  return root;
}

}  // namespace

void UIParticlePrefabs::RegisterAll(eng::Assets& assets) {
  auto add = [&assets](const std::string& key, eng::PrefabAsset::Builder builder) {
    // A key that is already registered keeps its asset.
    if (!assets.Contains(key)) assets.RegisterPrefab(key, std::move(builder));
  };
  add(STAR_ICON, &BuildStarIcon);
  add(ITEM_MERGE_FX, &BuildItemMergeFx);
  add(DICE_ICON, &BuildDiceIcon);
  add(COIN_ICON, &BuildCoinIcon);
  add(SHIELD_ICON, &BuildShieldIcon);
  add(ITEM_MERGE_FX_3D, &BuildItemMergeFx3D);
}

eng::GameObject& UIParticlePrefabs::BuildStarIcon(eng::Transform* parent) {
  eng::RectTransform& rect = eng::RectTransform::Create(STAR_ICON, parent);
  // Matches the 100 units to which the pools fit the longer side of sprite icons.
  rect.SetSizeDelta({100.f, 100.f});
  auto& image = rect.GetGameObject().AddComponent<eng::Image>();
  image.SetColor(eng::Color(1.f, 0.85f, 0.2f));
  image.SetRaycastTarget(false);
  ArtKeys::Dress(image, "star_icon");
  return rect.GetGameObject();
}

eng::GameObject& UIParticlePrefabs::BuildItemMergeFx(eng::Transform* parent) {
  eng::RectTransform& rect = eng::RectTransform::Create(ITEM_MERGE_FX, parent);
  rect.SetSizeDelta({160.f, 160.f});
  rect.GetGameObject().AddComponent<eng::ParticleSystem>(Burst());
  return rect.GetGameObject();
}

eng::GameObject& UIParticlePrefabs::BuildDiceIcon(eng::Transform* parent) {
  return MeshIcon(DICE_ICON, parent, eng::PrimitiveType::Die, nullptr, eng::Color::White(), eng::Vector3(0.f));
}

eng::GameObject& UIParticlePrefabs::BuildCoinIcon(eng::Transform* parent) {
  // A thick disc facing the camera with the drawn coin on both faces. The root is shrunk by
  // COIN_ROOT_SCALE and the disc grown by its inverse: flights, which keep the root's own scale, show
  // it one unit across, and users that set the scale themselves (the steal raid's coin burst sets
  // 0.25) get a coin large enough to read.
  eng::GameObject& root =
      MeshIcon(COIN_ICON, parent, eng::PrimitiveType::Cylinder,
               eng::Primitives::Cylinder(0.5f / COIN_ROOT_SCALE, 0.12f / COIN_ROOT_SCALE, 32),
               eng::Color(1.f, 0.8f, 0.15f), {90.f, 0.f, 0.f});
  // The disc's radius is 0.5 / 0.6 = 0.833, which this scale brings back to 0.5, one unit across.
  // A user that sets 0.25 instead gets about 0.42 across. The pools record this scale from the
  // template and restore it on return.
  root.GetTransform().SetLocalScale(eng::Vector3(COIN_ROOT_SCALE));
  // Relies on the child name given in MeshIcon; the result is used without a null check, so the
  // two must change together.
  eng::Transform* model = root.GetTransform().Find("Model");
  eng::Material& face = model->GetGameObject().GetComponent<eng::MeshRenderer>()->GetMaterial();
  face.SetTexture(COIN_FACE_ART);
  // Replaces the gold passed above, which would tint the picture.
  face.SetColor(eng::Color::White());
  return root;
}

eng::GameObject& UIParticlePrefabs::BuildShieldIcon(eng::Transform* parent) {
  eng::GameObject& root =
      MeshIcon(SHIELD_ICON, parent, eng::PrimitiveType::Box, eng::Primitives::Box({0.8f, 0.95f, 0.15f}),
               eng::Color(0.25f, 0.55f, 1.f), eng::Vector3(0.f));
  eng::GameObject& boss = eng::Primitives::CreateObject(eng::PrimitiveType::Sphere, "Boss", &root.GetTransform());
  boss.GetTransform().SetLocalScale({0.35f, 0.35f, 0.15f});
  // The plate is 0.15 deep, so its front lies at z -0.075; a centre at -0.08 leaves about half of
  // the boss standing out in front.
  boss.GetTransform().SetLocalPosition({0.f, 0.05f, -0.08f});
  boss.GetComponent<eng::MeshRenderer>()->GetMaterial().SetColor(eng::Color(0.9f, 0.9f, 1.f));
  return root;
}

eng::GameObject& UIParticlePrefabs::BuildItemMergeFx3D(eng::Transform* parent) {
  eng::GameObject& root = eng::GameObject::Create(ITEM_MERGE_FX_3D, parent);
  root.AddComponent<eng::ParticleSystem>(Burst());
  return root;
}
