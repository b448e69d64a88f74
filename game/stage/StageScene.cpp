/*
 * Puts the stage scene together in code: prefabs first, then the two cameras, the HUD canvas, the
 * stage manager with its drill, the dice, the ground and the drops. The order follows the
 * references: the HUD camera must exist before it is stacked on the main camera and handed to the
 * canvas, and the drop manager takes both cameras. Registering prefabs can be repeated without
 * effect, so a reload may run Build again, while the scene objects are created anew on each call.
 */
#include "game/stage/StageScene.h"

#include "engine/assets/Assets.h"
#include "engine/camera/Camera.h"
#include "engine/camera/Layers.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/CameraData.h"
#include "engine/render/Light.h"
#include "engine/render/Volume.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/drops/DropManager.h"
#include "game/drops/DropPrefabs.h"
#include "game/stage/DiceScene.h"
#include "game/stage/Drill.h"
#include "game/stage/DrillPrefabs.h"
#include "game/stage/GroundScene.h"
#include "game/stage/RollDiceButton.h"
#include "game/stage/StageDropLinks.h"
#include "game/stage/StageManager.h"
#include "game/stage/TreasureBox.h"
#include "game/ui/PopupPrefabs.h"
#include "game/ui/PopupRoot.h"
#include "game/ui/RewardPopup.h"
#include "game/ui/ScreenCanvas.h"

#include <fmt/format.h>

#include <string>

void StageScene::RegisterAssets(eng::Assets& assets) {
  auto add = [&assets](const std::string& key, eng::PrefabAsset::Builder builder) {
    // A key that is already present keeps its first builder, which lets the scene be built again
    // with the same asset loader.
    if (!assets.Contains(key)) assets.RegisterPrefab(key, std::move(builder));
  };
  // Looks 1 to 5 get separate keys but share one builder, so they all give the same light until a
  // look is registered with a builder of its own.
  for (int look = 1; look <= STAGE_LOOKS; ++look)
    add(fmt::format("S{0}_Light", look),
        [](eng::Transform* parent) -> eng::GameObject& { return BuildLight(parent).GetGameObject(); });
  GroundScene::RegisterAssets(assets);
  DrillPrefabs::RegisterAssets(assets);
  DropPrefabs::RegisterAll(assets);
  add(TreasureBox::KEY, &TreasureBox::Build);
  add(StageManager::CLEAR_POPUP_KEY, &RewardPopup::BuildStageClear);
  add(StageManager::GOLD_RUSH_POPUP_KEY, &RewardPopup::Build);
}

eng::Transform& StageScene::BuildLight(eng::Transform* parent) {
  eng::GameObject& go = eng::GameObject::Create("StageLight", parent);
  go.GetTransform().SetEulerAngles({50.f, -30.f, 0.f});
  auto& light = go.AddComponent<eng::Light>();
  light.SetIntensity(1.f);
  // The stage's post-processing volume, which the stage camera takes as its trigger.
  eng::GameObject::Create("Volume", &go.GetTransform()).AddComponent<eng::Volume>();
  return go.GetTransform();
}

void StageScene::Build(eng::Scene&) {
  RegisterAssets(eng::Engine::Get().Service<eng::Assets>());

  eng::GameObject& mainCamera = eng::GameObject::Create("Main Camera");
  mainCamera.SetTag("MainCamera");
  auto& main = mainCamera.AddComponent<eng::Camera>();
  mainCamera.AddComponent<eng::CameraData>();
  main.SetOrthographic(true);
  main.SetOrthographicSize(CAMERA_SIZE);
  // Size 10 makes the view 20 units high. Ground 5 units below the camera would show at 0.5 - 5/20
  // = 0.25 of the height; the shift of -0.17 lifts it to 0.42.
  main.SetLensShift({0.f, CAMERA_LENS_SHIFT_Y});
  mainCamera.GetTransform().SetPosition({0.f, 5.f, -10.f});
  // Behind the backdrop a dark earth, not the sky: the onboarding's camera glides show past the
  // backdrop's segments for a moment.
  main.SetClearFlags(eng::CameraClearFlags::SolidColor);
  main.SetBackgroundColor(eng::Color(0.16f, 0.11f, 0.08f, 1.f));

  eng::GameObject& hudCamera = eng::GameObject::Create("Camera_UI");
  auto& hud = hudCamera.AddComponent<eng::Camera>();
  hud.SetOrthographic(true);
  hud.SetDepth(1.f);
  // The HUD camera draws the UI layer only, over the stage camera's picture (it is stacked on the
  // main camera and clears depth, not colour); the stage camera leaves the UI layer to it.
  hud.SetRenderType(eng::CameraRenderType::Overlay);
  hud.SetClearFlags(eng::CameraClearFlags::Depth);
  hud.SetCullingMask(1 << eng::Layers::kUI);
  // Clears the UI bit and keeps the rest of the mask; otherwise UI objects would be drawn by both
  // cameras.
  main.SetCullingMask(main.CullingMask() & ~(1 << eng::Layers::kUI));
  main.AddToStack(hud);

  eng::RectTransform& canvasRect = eng::RectTransform::Create(CANVAS_NAME);
  ScreenCanvas::Add(canvasRect, &hud);

  // The drill and dmg fields are filled below, but ui is not, so code that runs before the HUD is
  // wired must expect none.
  auto& stageManager = eng::GameObject::Create("StageManager").AddComponent<StageManager>();
  stageManager.drill = DrillPrefabs::BuildDrill();
  stageManager.dmg = DrillPrefabs::BuildDamageText();
  DiceScene::Build();
  GroundScene::Build(mainCamera);
  DropManager& drops = DropManager::Build(&main, &hud, &DropPrefabs::BuildCollectionText());
  drops.stage = &drops.GetGameObject().AddComponent<StageDropLinks>();
}
