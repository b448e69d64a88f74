/*
 * Builds the steal raid in one pass and then wires it together. Objects are made in the order they
 * depend on each other: the cameras come first because the HUD needs its own, the character comes
 * before the shadow and the camera that follow it, and the manager before the floors because its
 * row config decides how many are laid. A floor receives its arrow, reward floors and boxes as it
 * is made, then joins the manager's list. The manager gets the HUD, character and virtual cameras
 * last, once all of them exist.
 */
#include "game/raids/StealScene.h"

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/Layers.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Primitives.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteRenderer.h"
#include "game/raids/RaidArt.h"
#include "game/raids/StealArrowBob.h"
#include "game/raids/StealPlayerBox.h"
#include "game/raids/StealPlayerFloor.h"
#include "game/raids/StealPlayerManager.h"
#include "game/raids/StealPlayerNpc.h"
#include "game/raids/StealPlayerNpcFollower.h"
#include "game/raids/UI_StealPlayer.h"
#include "game/ui/ScreenCanvas.h"

#include <fmt/format.h>

#include <memory>
#include <string>

namespace {

constexpr eng::Vector3 FLOOR_SIZE{2.2f, 0.4f, 2.2f};
constexpr eng::Vector3 REWARD_FLOOR_SIZE{1.8f, 0.4f, 1.8f};

// Does nothing for an object without a mesh renderer. The material is set as shared, so platforms
// with the same look use one material and changing it changes them all.
void Paint(eng::GameObject& go, const eng::MaterialPtr& material) {
  if (auto* renderer = go.GetComponent<eng::MeshRenderer>()) renderer->SetSharedMaterial(material);
}

// The looks of a platform: its sides' bricks and its top's tiles.
struct PlatformLook {
  eng::MaterialPtr side, top;
};

// A platform whose collider's top face lies at the object's height: a brick body under a tiled top.
eng::GameObject& Platform(const std::string& name, const eng::Vector3& position, const eng::Vector3& size,
                          const PlatformLook& look, eng::Transform& parent) {
  eng::GameObject& root = eng::GameObject::Create(name, &parent);
  root.GetTransform().SetPosition(position);
  auto& collider = root.AddComponent<eng::BoxCollider>();
  collider.SetSize(size);
  // Lowering the box by half its height puts its top face at the object's own y: a height of 0.4
  // gives a centre of -0.2 and a span from -0.4 to 0.
  collider.SetCenter({0.f, -size.y * 0.5f, 0.f});
  eng::GameObject& mesh = eng::Primitives::CreateObject(eng::PrimitiveType::Box, "Mesh", &root.GetTransform());
  // With a unit box and a height of 0.4 the body is 0.34 tall around -0.23, so it runs from -0.4
  // up to -0.06. The tile slab reaches from -0.08 to 0 and overlaps it by 0.02, leaving no gap.
  // The body is 4% narrower, which makes the tiles overhang.
  mesh.GetTransform().SetLocalPosition({0.f, -size.y * 0.5f - 0.03f, 0.f});
  mesh.GetTransform().SetLocalScale({size.x * 0.96f, size.y - 0.06f, size.z * 0.96f});
  Paint(mesh, look.side);
  eng::GameObject& top = eng::Primitives::CreateObject(eng::PrimitiveType::Box, "Tiles", &root.GetTransform());
  top.GetTransform().SetLocalPosition({0.f, -0.04f, 0.f});
  top.GetTransform().SetLocalScale({size.x, 0.08f, size.z});
  Paint(top, look.top);
  return root;
}

// The arrow over a floor that may be tapped: a drawn arrow pointing down at it, bobbing.
eng::GameObject& Arrow(eng::Transform& floor) {
  eng::GameObject& arrow = eng::GameObject::Create("Arrow", &floor);
  arrow.GetTransform().SetLocalPosition({0.f, 1.5f, 0.f});
  arrow.GetTransform().SetLocalEulerAngles({25.f, 0.f, 0.f});
  arrow.GetTransform().SetLocalScale(eng::Vector3(0.9f));
  auto& sprite = arrow.AddComponent<eng::SpriteRenderer>();
  sprite.SetSpriteKey("Raid_Steal_Arrow");
  sprite.SetSortingOrder(5);
  arrow.AddComponent<StealArrowBob>();
  arrow.SetActive(false);
  return arrow;
}

eng::VirtualCamera& Vcam(const char* name, const eng::Vector3& position, const eng::Vector3& euler, float fov,
                         int priority) {
  eng::GameObject& go = eng::GameObject::Create(name);
  go.GetTransform().SetPosition(position);
  go.GetTransform().SetEulerAngles(euler);
  auto& vcam = go.AddComponent<eng::VirtualCamera>();
  vcam.SetFieldOfView(fov);
  vcam.SetPriority(priority);
  return vcam;
}

}  // namespace

void StealScene::Build(eng::Scene&) {
  eng::GameObject& cameraObj = eng::GameObject::Create("Main Camera");
  cameraObj.SetTag("MainCamera");
  auto& camera = cameraObj.AddComponent<eng::Camera>();
  camera.SetFieldOfView(55.f);
  camera.SetClearFlags(eng::CameraClearFlags::SolidColor);
  camera.SetBackgroundColor(eng::Color(0.09f, 0.1f, 0.2f, 1.f));
  cameraObj.AddComponent<eng::CameraBrain>();
  // The HUD's camera draws the UI layer over the scene, stacked on the main camera (the popup
  // layer's camera joins the stack after it, so popups cover the HUD).
  eng::GameObject& hudCameraObj = eng::GameObject::Create("Camera_UI");
  auto& hudCamera = hudCameraObj.AddComponent<eng::Camera>();
  hudCamera.SetOrthographic(true);
  hudCamera.SetRenderType(eng::CameraRenderType::Overlay);
  hudCamera.SetClearFlags(eng::CameraClearFlags::Depth);
  hudCamera.SetCullingMask(1 << eng::Layers::kUI);
  // The UI layer's bit is cleared here because the overlay camera draws that layer; left in, the
  // main camera would draw the HUD as well.
  camera.SetCullingMask(camera.CullingMask() & ~(1 << eng::Layers::kUI));
  camera.AddToStack(hudCamera);

  eng::GameObject& light = eng::GameObject::Create("Directional Light");
  light.GetTransform().SetEulerAngles({50.f, -30.f, 0.f});
  light.AddComponent<eng::Light>().SetIntensity(1.f);

  // Made once and shared by the start floor and the rows of floors; the reward floors reuse its
  // side material under a top of their own.
  const PlatformLook floorLook{RaidArt::Make("Raid_Steal_FloorSide", eng::Color(0.54f, 0.46f, 0.38f)),
                               RaidArt::Make("Raid_Steal_Floor", eng::Color(0.3f, 0.65f, 0.85f))};
  const PlatformLook rewardLook{floorLook.side,
                                RaidArt::Make("Raid_Steal_RewardFloor", eng::Color(0.55f, 0.45f, 0.75f))};

  // The vault the floors hang in: its far wall, lit, and the dark drop below.
  eng::GameObject& wall = eng::Primitives::CreateObject(eng::PrimitiveType::Box, "VaultWall");
  // The last reward floor is at 4 + 2 * 7 + 2 * 3 = 24, so the wall stands at z = 40, 16 beyond
  // it. The factor 2 for the rows assumes three rows: a longer row config needs this sum changed,
  // and `farEnd` below with it.
  wall.GetTransform().SetPosition({0.f, 4.f, FIRST_ROW_Z + 2 * ROW_SPACING + 2 * REWARD_SPACING + 16.f});
  wall.GetTransform().SetLocalScale({64.f, 32.f, 0.1f});
  Paint(wall, RaidArt::Make("Raid_Steal_Background", eng::Color(0.16f, 0.14f, 0.3f)));

  StealPlayerNpc& npc = StealPlayerNpc::Build(nullptr);
  // The character's shadow: a soft dark disc on the floor under it.
  eng::GameObject& shadow = eng::Primitives::CreateObject(eng::PrimitiveType::Cylinder, "StealNpcShadow");
  // This height matters: the follower keeps the y it has at its start, so the disc stays 0.02
  // above the tiles, whose top is at 0, even while the character jumps.
  shadow.GetTransform().SetPosition({0.f, 0.02f, 0.f});
  shadow.GetTransform().SetLocalScale({0.8f, 0.005f, 0.8f});
  Paint(shadow, std::make_shared<eng::Material>("Thief_Shadow", eng::Color(0.05f, 0.04f, 0.1f, 0.4f)));
  auto& follower = shadow.AddComponent<StealPlayerNpcFollower>();
  follower.target = &npc.GetTransform();
  follower.followSpeed = SHADOW_FOLLOW_SPEED;
  // Where the character starts.
  Platform("StartFloor", {0.f, 0.f, 0.f}, FLOOR_SIZE, floorLook, eng::GameObject::Create("Start").GetTransform());

  eng::VirtualCamera& playerCam = Vcam("PlayerCam", {0.f, 6.f, -7.f}, {30.f, 0.f, 0.f}, 55.f, 10);
  playerCam.SetFollow(&npc.GetTransform());
  const float farEnd = FIRST_ROW_Z + 2 * ROW_SPACING + 2 * REWARD_SPACING;
  // Placed at z = 24 - 8 = 16, two units before the last row at 18, looking down over the reward
  // floors at 21 and 24.
  eng::VirtualCamera& treasureCam = Vcam("TreasureCam", {0.f, 5.f, farEnd - 8.f}, {28.f, 0.f, 0.f}, 70.f, 5);
  eng::VirtualCamera& fallCam = Vcam("FallCam", {0.f, 5.f, 0.f}, {70.f, 0.f, 0.f}, 60.f, 0);

  auto& manager = eng::GameObject::Create("StealPlayerManager").AddComponent<StealPlayerManager>();
  eng::Transform& floorsRoot = eng::GameObject::Create(FLOORS_ROOT).GetTransform();
  for (const auto& [row, count] : manager.floorRowConfig) {
    const float z = FIRST_ROW_Z + ROW_SPACING * static_cast<float>(row);
    const bool lastRow = row == manager.RowCount() - 1;
    for (int i = 0; i < count; ++i) {
      // Centres the row on x = 0 with 3 units between floors: two floors get -1.5 and 1.5, three
      // get -3, 0 and 3.
      const float x = (static_cast<float>(i) - static_cast<float>(count - 1) * 0.5f) * 3.f;
      eng::GameObject& floorObj =
          Platform(fmt::format("Floor_{0}_{1}", row, i), {x, 0.f, z}, FLOOR_SIZE, floorLook, floorsRoot);
      eng::GameObject& arrow = Arrow(floorObj.GetTransform());
      auto& floor = floorObj.AddComponent<StealPlayerFloor>();
      floor.arrow = &arrow;
      const int rewards = lastRow ? 2 : 1;
      for (int k = 0; k < rewards; ++k) {
        // A reward floor lies straight behind its own floor: row 0 at z = 4 has its reward at 7,
        // and row 2 at 18 has them at 21 and 24.
        const eng::Vector3 at{x, 0.f, z + REWARD_SPACING * static_cast<float>(k + 1)};
        eng::GameObject& reward =
            Platform(fmt::format("Reward_{0}_{1}_{2}", row, i, k), at, REWARD_FLOOR_SIZE, rewardLook, floorsRoot);
        const bool big = lastRow && k == rewards - 1;
        StealPlayerBox& box = StealPlayerBox::Build(big ? "BigBox" : "Box", big, &reward.GetTransform());
        box.GetTransform().SetLocalPosition({0.f, 0.f, 0.35f});
        // The two lists are filled together, so index k in one is the floor of the box at index k
        // in the other.
        floor.nextRewardFloors.emplace_back(reward.GetComponent<eng::BoxCollider>());
        floor.rewardBoxes.emplace_back(&box);
      }
      manager.floors.emplace_back(&floor);
    }
  }

  eng::RectTransform& canvasRect = eng::RectTransform::Create(HUD_CANVAS);
  ScreenCanvas::Add(canvasRect, &hudCamera);
  UI_StealPlayer& hud = UI_StealPlayer::Build(canvasRect);

  manager.ui = &hud;
  manager.npc = &npc;
  manager.playerCam = &playerCam;
  manager.treasureCam = &treasureCam;
  manager.fallCam = &fallCam;
}
