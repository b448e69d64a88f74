/*
 * Builds the dice objects in code: Build registers the die prefab, then creates one tree with the
 * throw area's colliders and a second with the manager, its camera, backdrop and show sprites. One
 * slab table feeds both trees, so the colliders and the wall positions given to the manager agree.
 * Both trees are put together inactive and switched on last, so their components wake with
 * children and references in place. What the player sees is put on the dice layer, which is taken
 * out of the main camera's mask and drawn by the dice camera stacked on it.
 */
#include "game/stage/DiceScene.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/assets/Assets.h"
#include "engine/camera/Camera.h"
#include "engine/camera/Layers.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/ui/SpriteRenderer.h"
#include "game/stage/Dice.h"
#include "game/stage/DiceManager.h"
#include "game/stage/ProjectionSceneManager.h"

#include <string>
#include <vector>

namespace {

struct Slab {
  const char* name;
  eng::Vector3 center;
  eng::Vector3 size;
};

// The floor (its top at FLOOR_Y) and the four walls of the throw area.
std::vector<Slab> ThrowAreaSlabs() {
  // With a floor top of 8 the floor slab is centred at y 7.5 and is 1 thick, while the walls are 4
  // high around y 10 and so span 8 to 12.
  const float y = DiceScene::FLOOR_Y;
  const float w = DiceScene::AREA_HALF_WIDTH;
  const float back = DiceScene::AREA_BACK_Z, front = DiceScene::AREA_FRONT_Z;
  // From -14.5 to -5.5, midZ is -10 and depth 9. Walls are 1 thick and centred 0.5 outside the
  // area, so their inner faces lie exactly on its limits. The extra 2 in the lengths closes the
  // corners: the floor is 8 wide and reaches the walls' outer faces at x -4 and 4.
  const float midZ = (back + front) * 0.5f, depth = front - back;
  return {
      {"floorWall", {0.f, y - 0.5f, midZ}, {2.f * w + 2.f, 1.f, depth + 2.f}},
      {"leftWall", {-w - 0.5f, y + 2.f, midZ}, {1.f, 4.f, depth + 2.f}},
      {"rightWall", {w + 0.5f, y + 2.f, midZ}, {1.f, 4.f, depth + 2.f}},
      {"backWall", {0.f, y + 2.f, back - 0.5f}, {2.f * w + 2.f, 4.f, 1.f}},
      {"frontWall", {0.f, y + 2.f, front + 0.5f}, {2.f * w + 2.f, 4.f, 1.f}},
  };
}

// The die's own collider takes this material too, so both sides of a contact have the same
// friction and bounce.
eng::PhysicsMaterial SlabMaterial() {
  eng::PhysicsMaterial m;
  m.dynamicFriction = m.staticFriction = DiceScene::DIE_FRICTION;
  m.bounciness = DiceScene::DIE_BOUNCE;
  return m;
}

// The name is also the sprite key, so renaming an object changes the picture it asks for. The
// object stays inactive until other code shows it.
eng::GameObject& ShowObject(const char* name, eng::Transform& parent, const eng::Color& color, bool withAnimator,
                            int layer) {
  eng::GameObject& go = eng::GameObject::Create(name, &parent);
  go.SetLayer(layer);
  go.GetTransform().SetPosition({0.f, 10.f, 1.f});
  go.GetTransform().SetLocalScale(eng::Vector3(4.f));
  auto& sprite = go.AddComponent<eng::SpriteRenderer>();
  sprite.SetSpriteKey(name);
  sprite.SetColor(color);
  sprite.SetSortingOrder(1);
  if (withAnimator) {
    auto& animator = go.AddComponent<eng::Animator>();
    animator.AddState("Show", eng::AnimationClip("Show", 0.5));
    animator.AddState("Hide", eng::AnimationClip("Hide", 0.3));
  }
  go.SetActive(false);
  return go;
}

}  // namespace

void DiceScene::RegisterAssets(eng::Assets& assets) {
  // Build may run again with the same asset service, so a key that is already there is left alone.
  if (!assets.Contains(DiceManager::DICE_ASSET))
    assets.RegisterPrefab(DiceManager::DICE_ASSET,
                          [](eng::Transform* parent) -> eng::GameObject& { return BuildDefaultDice(parent); });
}

eng::GameObject& DiceScene::BuildDefaultDice(eng::Transform* parent) {
  // Built inactive so that the die wakes with its faces in place.
  eng::GameObject& go = eng::GameObject::Create(DiceManager::DICE_ASSET, parent);
  go.SetActive(false);
  go.SetLayer(eng::Layers::Register(DICE_LAYER));
  go.GetTransform().SetLocalScale(eng::Vector3(DiceManager::DICE_SCALE));
  go.AddComponent<eng::MeshFilter>().SetMesh(eng::Primitives::Get(eng::PrimitiveType::Die));
  go.AddComponent<eng::MeshRenderer>();
  auto& box = go.AddComponent<eng::BoxCollider>();
  box.SetMaterial(SlabMaterial());
  auto& body = go.AddComponent<eng::Rigidbody>();
  body.SetMass(DIE_MASS);
  body.SetDrag(DIE_DRAG);
  body.SetAngularDrag(DIE_ANGULAR_DRAG);
  body.SetSleepThreshold(DIE_SLEEP_THRESHOLD);
  // A new die is not moved by gravity or contacts until other code clears this flag.
  body.SetIsKinematic(true);
  auto& dice = go.AddComponent<Valtrune::Dice>();
  // The directions come from the primitive that also supplies the mesh. Another mesh needs its own
  // directions, or the value read would differ from the pips on view.
  for (int v = 1; v <= 6; ++v) dice.faceMap.AddFace({v, eng::Primitives::DieFaceDirection(v)});
  go.SetActive(true);
  return go;
}

// The size goes to the collider and no renderer is added, so the slabs can be hit but not seen.
void DiceScene::BuildThrowArea(eng::Transform& parent) {
  for (const Slab& s : ThrowAreaSlabs()) {
    eng::GameObject& go = eng::GameObject::Create(s.name, &parent);
    go.GetTransform().SetPosition(s.center);
    auto& box = go.AddComponent<eng::BoxCollider>();
    box.SetSize(s.size);
    box.SetMaterial(SlabMaterial());
  }
}

DiceManager& DiceScene::Build() {
  RegisterAssets(eng::Engine::Get().Service<eng::Assets>());
  const int layer = eng::Layers::Register(DICE_LAYER);

  // The prediction scene's geometry: built inactive, woken with its children in place.
  eng::GameObject& prediction = eng::GameObject::Create("ProjectionSceneManager");
  prediction.SetActive(false);
  BuildThrowArea(prediction.GetTransform());
  prediction.AddComponent<Valtrune::ProjectionSceneManager>();
  prediction.SetActive(true);

  eng::GameObject& root = eng::GameObject::Create(DiceManager::NAME);
  root.SetActive(false);
  eng::Transform& t = root.GetTransform();
  auto& manager = root.AddComponent<DiceManager>();

  eng::GameObject& camObject = eng::GameObject::Create(CAMERA_NAME, &t);
  // The view runs from (0, 18, -16) towards (0, 8.5, -5), about 41 degrees below the horizontal.
  camObject.GetTransform().SetPosition({0.f, 18.f, -16.f});
  camObject.GetTransform().LookAt({0.f, 8.5f, -5.f});
  auto& cam = camObject.AddComponent<eng::Camera>();
  cam.SetOrthographic(false);
  cam.SetFieldOfView(60.f);
  // The throw shows in the stage's upper middle, above the ground's top and the HUD's buttons.
  cam.SetLensShift({0.f, CAMERA_LENS_SHIFT_Y});
  cam.SetRenderType(eng::CameraRenderType::Overlay);
  // Clearing only depth keeps the main camera's picture and still lets the dice draw over it.
  cam.SetClearFlags(eng::CameraClearFlags::Depth);
  cam.SetCullingMask(1 << layer);
  cam.SetDepth(0.5f);
  if (eng::Camera* main = eng::Camera::Main()) {
    // The mask holds one bit per layer index, so index 8 would be 256. Without removing the bit
    // here the main camera would draw the dice as well, from its own angle.
    main->SetCullingMask(main->CullingMask() & ~(1 << layer));
    main->AddToStack(cam);
  }
  manager.diceCamera = &cam;

  // The backdrop: a dark sprite behind the show, facing the dice camera.
  eng::GameObject& dimmed = eng::GameObject::Create(DIMMED_NAME, &t);
  dimmed.SetLayer(layer);
  dimmed.GetTransform().SetPosition({0.f, 10.f, 2.f});
  // Looking along the camera's own forward direction keeps the sprite parallel to the picture
  // plane although the camera is tilted.
  dimmed.GetTransform().LookAt(dimmed.GetTransform().Position() + camObject.GetTransform().Forward());
  dimmed.GetTransform().SetLocalScale(eng::Vector3(60.f));
  auto& backdrop = dimmed.AddComponent<eng::SpriteRenderer>();
  backdrop.SetSprite(eng::Sprite::Plain(DIMMED_NAME));
  backdrop.SetColor(eng::Color(0.f, 0.f, 0.f, 0.8627451f));
  dimmed.SetActive(false);
  manager.dimmed = &dimmed;

  manager.doubleParticle = &ShowObject("DoubleParticle", t, eng::Color(1.f, 0.85f, 0.2f, 1.f), false, layer);
  manager.doubleEffect = &ShowObject("DoubleEffect", t, eng::Color(1.f, 0.6f, 0.1f, 1.f), true, layer);
  manager.luckyParticle = &ShowObject("LuckyParticle", t, eng::Color(0.4f, 1.f, 0.4f, 1.f), false, layer);
  manager.luckyEffect = &ShowObject("LuckyEffect", t, eng::Color(0.2f, 0.9f, 1.f, 1.f), true, layer);

  // Positions of the throw area (the colliders are the prediction scene's).
  for (const Slab& s : ThrowAreaSlabs()) {
    eng::GameObject& go = eng::GameObject::Create(s.name, &t);
    const bool floor = std::string(s.name) == "floorWall";
    // The manager gets the floor's surface at y 8, not the slab's centre at 7.5; the walls keep
    // their centres.
    go.GetTransform().SetPosition(floor ? eng::Vector3(s.center.x, FLOOR_Y, s.center.z) : s.center);
    eng::Ref<eng::GameObject> ref(go);
    // Slabs are matched by name and the last branch takes whatever is left, so a slab renamed in
    // the table would end up as frontWall.
    if (floor)
      manager.floorWall = ref;
    else if (std::string(s.name) == "leftWall")
      manager.leftWall = ref;
    else if (std::string(s.name) == "rightWall")
      manager.rightWall = ref;
    else if (std::string(s.name) == "backWall")
      manager.backWall = ref;
    else
      manager.frontWall = ref;
  }
  // The manager wakes here for the first time, after its camera, backdrop, show objects and wall
  // references are set.
  root.SetActive(true);
  return manager;
}
