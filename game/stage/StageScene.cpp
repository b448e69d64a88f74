#include "game/stage/StageScene.h"

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/RootScene.h"
#include "game/stage/StageManager.h"

void StageScene::Build(eng::Scene&) {
  eng::GameObject& mainCamera = eng::GameObject::Create("Main Camera");
  mainCamera.SetTag("MainCamera");
  mainCamera.AddComponent<eng::Camera>();

  eng::GameObject& hudCamera = eng::GameObject::Create("Camera_UI");
  auto& hud = hudCamera.AddComponent<eng::Camera>();
  hud.SetOrthographic(true);
  hud.SetDepth(1.f);

  eng::RectTransform& canvasRect = eng::RectTransform::Create("BaseCanvas");
  auto& canvas = canvasRect.GetGameObject().AddComponent<eng::Canvas>();
  canvas.SetRenderMode(eng::CanvasRenderMode::ScreenSpaceCamera);
  canvas.SetWorldCamera(&hud);
  auto& scaler = canvasRect.GetGameObject().AddComponent<eng::CanvasScaler>();
  scaler.SetUiScaleMode(eng::CanvasScaleMode::ScaleWithScreenSize);
  scaler.SetReferenceResolution({1080.f, 1920.f});
  canvasRect.GetGameObject().AddComponent<eng::GraphicRaycaster>();
  eng::RectTransform& labelRect = eng::RectTransform::Create("StageLabel", &canvasRect);
  labelRect.SetSizeDelta({600.f, 100.f});
  labelRect.SetAnchoredPosition({0.f, 800.f});
  auto& label = labelRect.GetGameObject().AddComponent<eng::Text>();

  eng::GameObject& managers = eng::GameObject::Create("StageManager");
  managers.AddComponent<RootScene>();
  managers.AddComponent<StageManager>().stageLabel = &label;
}
