/*
 * Turns an existing UI object into a screen root and returns a canvas that lives on that object.
 */
#include "game/ui/ScreenCanvas.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"

// A call adds new components without looking for earlier ones, so use it once per object.
eng::Canvas& ScreenCanvas::Add(eng::RectTransform& rect, eng::Camera* camera) {
  eng::GameObject& go = rect.GetGameObject();
  auto& canvas = go.AddComponent<eng::Canvas>();
  if (camera) {
    canvas.SetRenderMode(eng::CanvasRenderMode::ScreenSpaceCamera);
    canvas.SetWorldCamera(camera);
  } else {
    canvas.SetRenderMode(eng::CanvasRenderMode::ScreenSpaceOverlay);
  }
  auto& scaler = go.AddComponent<eng::CanvasScaler>();
  scaler.SetUiScaleMode(eng::CanvasScaleMode::ScaleWithScreenSize);
  scaler.SetReferenceResolution({DESIGN_WIDTH, DESIGN_HEIGHT});
  go.AddComponent<eng::GraphicRaycaster>();
  return canvas;
}
