#include "game/raids/AttackScene.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/camera/Camera.h"
#include "engine/camera/Layers.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "engine/ui/WorldText.h"
#include "game/raids/AttackPlayerManager.h"
#include "game/raids/AttackUserAim.h"
#include "game/raids/AttackUserGroundBlock.h"
#include "game/raids/ConcreteUserProfile.h"
#include "game/raids/Hammer.h"
#include "game/raids/RaidArt.h"
#include "game/raids/Shield.h"
#include "game/raids/UI_AttackPlayer.h"
#include "game/core/ScriptLocalization.h"
#include "game/ui/ArtKeys.h"
#include "game/ui/FitText.h"
#include "game/ui/PopupPrefabs.h"
#include "game/ui/ScreenCanvas.h"

#include <fmt/format.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>

namespace {

using eng::Color;
using eng::GameObject;
using eng::PrimitiveType;
using eng::Transform;
using eng::Vector3;
using MaterialPtr = std::shared_ptr<eng::Material>;

// The block: a slab as wide as the stage's blocks are, with grass on top.
constexpr Vector3 kBlockSize(1.9f, 1.f, 1.9f);
constexpr float kShieldRadius = 1.4f;

// The scene's materials, named after their pictures (RaidArt): the rival's blocks wear the stage's
// earth look, the concrete blocks the stage's concrete; the colours stay for a missing picture.
struct Materials {
  MaterialPtr ground = RaidArt::Make("Raid_Attack_Ground", Color(0.44f, 0.68f, 0.29f));
  MaterialPtr earth = RaidArt::Make("Raid_Block_Side", Color(0.55f, 0.36f, 0.22f));
  MaterialPtr grass = RaidArt::Make("Raid_Block_Top", Color(0.36f, 0.7f, 0.28f));
  MaterialPtr aim = RaidArt::Make("Raid_Aim", Color(0.95f, 0.2f, 0.15f));
  MaterialPtr concrete = RaidArt::Make("Raid_Concrete_Side", Color(0.6f, 0.6f, 0.62f));
  MaterialPtr concreteTop = RaidArt::Make("Raid_Concrete_Top", Color(0.5f, 0.5f, 0.52f));
  MaterialPtr wood = RaidArt::Make("Raid_Hammer_Handle", Color(0.6f, 0.4f, 0.2f));
  MaterialPtr iron = RaidArt::Make("Raid_Hammer_Head", Color(0.35f, 0.37f, 0.42f));
  MaterialPtr shield = RaidArt::Make("Raid_Shield", Color(0.3f, 0.6f, 1.f, 0.55f));
};

GameObject& Part(PrimitiveType type, const char* name, Transform& parent, const Vector3& position, const Vector3& scale,
                 const MaterialPtr& material) {
  GameObject& go = eng::Primitives::CreateObject(type, name, &parent);
  go.GetTransform().SetLocalPosition(position);
  go.GetTransform().SetLocalScale(scale);
  go.GetComponent<eng::MeshRenderer>()->SetSharedMaterial(material);
  return go;
}

// A slab of the block's size with its top layer; the top layer goes wherever the slab goes.
GameObject& Slab(const char* name, Transform& parent, const Vector3& position, const MaterialPtr& body,
                 const MaterialPtr& top) {
  GameObject& slab = Part(PrimitiveType::Box, name, parent, position, kBlockSize, body);
  Part(PrimitiveType::Box, "Top", slab.GetTransform(), {0.f, 0.5f, 0.f}, {1.02f, 0.12f, 1.02f}, top);
  return slab;
}

// A name and avatar label standing on a concrete slab, turned towards the camera: the avatar at the
// left, the name (dark on the light concrete) fitted to the rest of the block's width.
ConcreteUserProfile& Label(Transform& parent) {
  GameObject& root = GameObject::Create("ConcreteUserProfile", &parent);
  root.GetTransform().SetLocalPosition({0.f, 0.75f, -0.3f});
  root.GetTransform().SetLocalEulerAngles({45.f, 0.f, 0.f});
  auto& label = root.AddComponent<ConcreteUserProfile>();
  GameObject& name = GameObject::Create("UserName", &root.GetTransform());
  name.GetTransform().SetLocalPosition({0.28f, 0.f, 0.f});
  auto& text = name.AddComponent<eng::WorldText>();
  text.SetFontSize(4.f);
  text.SetColor(Color(0.17f, 0.13f, 0.2f));
  text.SetSortingOrder(10);
  label.userName = text;
  label.nameWidth = kBlockSize.x - 0.65f;
  GameObject& avatar = GameObject::Create("AvatarImage", &root.GetTransform());
  avatar.GetTransform().SetLocalPosition({-0.62f, 0.f, 0.f});
  avatar.GetTransform().SetLocalScale(Vector3(0.4f));
  label.avatarImage = avatar.AddComponent<eng::SpriteRenderer>();
  return label;
}

AttackUserGroundBlock& GroundBlock(int index, Transform& parent, const Materials& m) {
  const int row = index / AttackScene::BLOCK_ROWS, column = index % AttackScene::BLOCK_ROWS;
  GameObject& root = GameObject::Create(fmt::format("GroundBlock_{0}", index), &parent);
  root.SetActive(false);  // wakes up with its references set
  root.GetTransform().SetLocalPosition({(static_cast<float>(column) - 1.f) * AttackScene::BLOCK_SPACING, 0.f,
                                        (1.f - static_cast<float>(row)) * AttackScene::BLOCK_SPACING});
  auto& block = root.AddComponent<AttackUserGroundBlock>();
  GameObject& model = Slab("GroundModel", root.GetTransform(), Vector3(0.f), m.earth, m.grass);
  model.AddComponent<eng::BoxCollider>();
  block.groundModel = model;
  GameObject& aim = GameObject::Create("Aim", &root.GetTransform());
  aim.GetTransform().SetLocalPosition({0.f, 0.58f, 0.f});
  Part(PrimitiveType::Cylinder, "Target", aim.GetTransform(), Vector3(0.f), {1.2f, 0.01f, 1.2f}, m.aim);
  block.aim = aim.AddComponent<AttackUserAim>();
  root.SetActive(true);
  return block;
}

GameObject& BotBlock(int index, Transform& parent, const Materials& m) {
  GameObject& root = GameObject::Create(fmt::format("BotConcreteBlock_{0}", index), &parent);
  Slab("ConcreteModel", root.GetTransform(), Vector3(0.f), m.concrete, m.concreteTop);
  Label(root.GetTransform());
  root.SetActive(false);
  return root;
}

// The hammer: the handle's pivot is the grip and the shaft runs out to the head, whose striking
// half ("HammerLeft") is below the other ("HammerRight"); standing upright (-90 degrees about x)
// the shaft lies level and the head comes down on the top of the target.
Hammer& BuildHammer(Transform& parent, const Materials& m) {
  GameObject& root = GameObject::Create("Hammer", &parent);
  auto& hammer = root.AddComponent<Hammer>();
  GameObject& handle = GameObject::Create("Handle", &root.GetTransform());
  handle.GetTransform().SetPosition({3.2f, 2.5f, -2.5f});
  handle.GetTransform().SetEulerAngles({-90.f, 0.f, 20.f});
  const Vector3 head(-2.7f, 1.25f, 1.05f);
  GameObject& shaft = Part(PrimitiveType::Box, "Shaft", handle.GetTransform(), head * 0.5f,
                           {glm::length(Vector3(head.x, head.y, 0.f)), 0.18f, 0.18f}, m.wood);
  shaft.GetTransform().SetLocalEulerAngles({0.f, 0.f, std::atan2(head.y, head.x) * eng::math::kRad2Deg + 180.f});
  GameObject& left = Part(PrimitiveType::Box, "HammerLeft", handle.GetTransform(), head, {0.75f, 0.75f, 0.7f}, m.iron);
  GameObject& right = Part(PrimitiveType::Box, "HammerRight", handle.GetTransform(), head + Vector3(0.f, 0.f, 0.7f),
                           {0.75f, 0.75f, 0.7f}, m.iron);
  hammer.handle = handle;
  hammer.hammerLeft = left;
  hammer.hammerRight = right;
  root.SetActive(false);
  return hammer;
}

Shield& BuildShield(Transform& parent, const Materials& m) {
  GameObject& root = GameObject::Create("Shield", &parent);
  auto& collider = root.AddComponent<eng::SphereCollider>();
  collider.SetRadius(kShieldRadius);
  collider.SetIsTrigger(true);  // it stops the hammer by its timing, and lets its own pieces fall
  GameObject& model = Part(PrimitiveType::Sphere, "ShieldModel", root.GetTransform(), Vector3(0.f),
                           Vector3(kShieldRadius * 2.f), m.shield);
  GameObject& broken = GameObject::Create("BrokenModel", &root.GetTransform());
  std::vector<eng::Ref<eng::Rigidbody>> pieces;
  for (int i = 0; i < 8; ++i) {
    // Two rings of four shards around the dome.
    const float angle = static_cast<float>(i % 4) * 90.f + (i < 4 ? 0.f : 45.f);
    const float y = i < 4 ? -0.4f : 0.6f;
    const float r = kShieldRadius * (i < 4 ? 0.9f : 0.75f);
    const float rad = angle * eng::math::kDeg2Rad;
    GameObject& piece = Part(PrimitiveType::Box, "Piece", broken.GetTransform(),
                             {std::cos(rad) * r, y, std::sin(rad) * r}, {0.9f, 0.7f, 0.2f}, m.shield);
    piece.GetTransform().SetLocalEulerAngles({0.f, 90.f - angle, 0.f});
    piece.AddComponent<eng::BoxCollider>();
    auto& body = piece.AddComponent<eng::Rigidbody>();
    body.SetIsKinematic(true);
    pieces.emplace_back(body);
  }
  broken.SetActive(false);
  auto& shield = root.AddComponent<Shield>();  // hides the shield as it wakes
  shield.shieldModel = model;
  shield.brokenModel = broken;
  shield.pieceList = std::move(pieces);
  return shield;
}

// The HUD; returns the instruction under the blocks.
GameObject& BuildHud(eng::Camera& main) {
  GameObject& hudCamera = GameObject::Create("Camera_UI");
  auto& hud = hudCamera.AddComponent<eng::Camera>();
  hud.SetOrthographic(true);
  hud.SetDepth(1.f);
  hud.SetRenderType(eng::CameraRenderType::Overlay);
  hud.SetClearFlags(eng::CameraClearFlags::Depth);
  hud.SetCullingMask(1 << eng::Layers::kUI);
  main.SetCullingMask(main.CullingMask() & ~(1 << eng::Layers::kUI));
  main.AddToStack(hud);

  eng::RectTransform& canvasRect = eng::RectTransform::Create(AttackScene::HUD_CANVAS_NAME);
  ScreenCanvas::Add(canvasRect, &hud);

  eng::RectTransform& panel = eng::RectTransform::Create(UI_AttackPlayer::NAME, &canvasRect);
  panel.GetGameObject().SetActive(false);  // wakes up with its references set
  panel.SetAnchors({0.5f, 1.f}, {0.5f, 1.f});
  panel.SetPivot({0.5f, 1.f});
  panel.SetSizeDelta({760.f, 240.f});
  panel.SetAnchoredPosition({0.f, -110.f});
  eng::Image& back = panel.GetGameObject().AddComponent<eng::Image>();
  back.SetColor(Color(0.18f, 0.29f, 0.54f, 1.f));
  ArtKeys::Dress(back, "Raid_Header");
  back.SetRaycastTarget(false);
  eng::Image& avatar = PopupPrefabs::AddImage(panel, "ProfileImage", {-250.f, 0.f}, {156.f, 156.f});
  avatar.SetRaycastTarget(false);
  eng::Image& frame = PopupPrefabs::AddImage(panel, "AvatarFrame", {-250.f, 0.f}, {200.f, 200.f});
  ArtKeys::Dress(frame, "Raid_AvatarFrame");
  frame.SetRaycastTarget(false);
  eng::Text& name = PopupPrefabs::AddText(panel, "NameText", {100.f, 0.f}, {460.f, 110.f});
  name.SetColor(Color::White());
  name.SetFontSize(60);
  name.SetAlignment(eng::TextAnchor::MiddleLeft);
  name.SetRichTextEnabled(false);  // a nickname is shown as typed
  FitText::Add(name);
  auto& ui = panel.GetGameObject().AddComponent<UI_AttackPlayer>();
  ui.profileImage = avatar;
  ui.nameText = name;

  // What to do, while a block can be tapped (the aims show it; the manager hides it at the tap).
  eng::RectTransform& toast = eng::RectTransform::Create(AttackScene::TOAST_NAME, &canvasRect);
  toast.SetAnchors({0.5f, 0.f}, {0.5f, 0.f});
  toast.SetPivot({0.5f, 0.f});
  toast.SetSizeDelta({900.f, 130.f});
  toast.SetAnchoredPosition({0.f, 230.f});
  eng::Image& pill = toast.GetGameObject().AddComponent<eng::Image>();
  pill.SetColor(Color(0.17f, 0.13f, 0.2f, 0.82f));
  ArtKeys::Dress(pill, "Raid_Toast");
  pill.SetRaycastTarget(false);
  eng::Text& hint = PopupPrefabs::AddText(toast, "Text", {0.f, 0.f}, {820.f, 100.f});
  hint.SetColor(Color::White());
  hint.SetFontSize(44);
  hint.SetAlignment(eng::TextAnchor::MiddleCenter);
  hint.SetText(ScriptLocalization::Popup::Popup_Attack_Toast());
  hint.SetRaycastTarget(false);
  FitText::Add(hint);
  panel.GetGameObject().SetActive(true);
  return toast.GetGameObject();
}

}  // namespace

void AttackScene::RegisterScene(eng::Engine& engine) {
  if (!engine.HasScene(SCENE_NAME)) engine.RegisterScene(SCENE_NAME, &AttackScene::Build);
}

void AttackScene::Build(eng::Scene&) {
  const Materials m;
  GameObject& cameraObject = GameObject::Create("Main Camera");
  cameraObject.SetTag("MainCamera");
  auto& camera = cameraObject.AddComponent<eng::Camera>();
  camera.SetOrthographic(true);
  camera.SetOrthographicSize(CAMERA_SIZE);
  cameraObject.GetTransform().SetPosition({0.f, 9.f, -9.f});
  cameraObject.GetTransform().SetEulerAngles({45.f, 0.f, 0.f});

  GameObject& light = GameObject::Create("Directional Light");
  light.GetTransform().SetEulerAngles({50.f, -30.f, 0.f});
  light.AddComponent<eng::Light>().SetIntensity(1.f);

  // The rival's yard: a wide lawn under the blocks that fills the view.
  GameObject& yard = eng::Primitives::CreateObject(PrimitiveType::Box, "Ground");
  yard.GetTransform().SetPosition({0.f, -0.55f, 2.f});
  yard.GetTransform().SetLocalScale({40.f, 0.1f, 40.f});
  yard.GetComponent<eng::MeshRenderer>()->SetSharedMaterial(m.ground);

  GameObject& root = GameObject::Create(AttackPlayerManager::NAME);
  root.SetActive(false);  // starts with its references set
  auto& manager = root.AddComponent<AttackPlayerManager>();
  for (int i = 0; i < BLOCK_ROWS * BLOCK_ROWS; ++i)
    manager.groundBlocks.emplace_back(GroundBlock(i, root.GetTransform(), m));
  for (int i = 0; i < BOT_BLOCKS; ++i) manager.botConcreteBlocks.emplace_back(BotBlock(i, root.GetTransform(), m));
  manager.hammer = BuildHammer(root.GetTransform(), m);
  manager.shield = BuildShield(root.GetTransform(), m);

  GameObject& gold = GameObject::Create("GoldParticle", &root.GetTransform());
  gold.GetTransform().SetLocalPosition({0.f, 1.f, -1.f});
  eng::ParticleSystemSettings sparks;
  sparks.duration = 0.6;
  sparks.loop = false;
  sparks.startLifetime = 0.8;
  sparks.rateOverTime = 80;
  gold.AddComponent<eng::ParticleSystem>(sparks);
  gold.SetActive(false);
  manager.goldParticle = gold;

  // The player's concrete block rides a rig turned a quarter about z: its local x is the height
  // above the hole (6.25 ready for the swing, 3.75 hammered in) and its local y the way across.
  GameObject& rig = GameObject::Create("ConcreteBlockRig", &root.GetTransform());
  rig.GetTransform().SetLocalEulerAngles({0.f, 0.f, 90.f});
  GameObject& concrete = GameObject::Create("ConcreteBlock", &rig.GetTransform());
  concrete.GetTransform().SetLocalPosition({9.f, -10.f, 3.f});
  concrete.GetTransform().SetLocalEulerAngles({0.f, 20.f, 15.f});
  GameObject& body = GameObject::Create("ConcreteBlockBody", &concrete.GetTransform());
  body.GetTransform().SetLocalEulerAngles({0.f, 0.f, -90.f});
  GameObject& concreteModel =
      Slab("ConcreteBlockGroundModel", body.GetTransform(), Vector3(0.f), m.concrete, m.concreteTop);
  manager.concreteBlock = concrete;
  manager.concreteBlockGroundModel = concreteModel;
  manager.concreteUserProfile = Label(body.GetTransform());
  manager.instruction = BuildHud(camera);
  root.SetActive(true);
}
