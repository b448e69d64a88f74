/*
 * Builds a sort key for a UI element and compares two such keys. Of gathers the sorting values
 * from the canvas that governs sorting, the camera's draw position and the element's place in the
 * object tree; Above then compares them field by field, and the first difference decides.
 */
#include "engine/ui/UIDrawOrder.h"

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/SortingLayer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace eng {

std::pair<float, int> UIDrawOrder::CameraOrder(const Camera* camera) {
  // Above compares cameras only in tier 0, so this value does not affect the order of elements
  // without a camera.
  if (!camera) return {std::numeric_limits<float>::max(), 0};
  if (camera->RenderType() == CameraRenderType::Overlay) {
    for (Camera* base : Camera::AllCameras()) {
      if (base->RenderType() != CameraRenderType::Base) continue;
      const auto stack = base->Stack();
      // The second overlay in the stack of a base camera with depth 2 gets (2, 2): after the
      // base's (2, 0), before a base at depth 3.
      for (size_t i = 0; i < stack.size(); ++i)
        if (stack[i] == camera) return {base->Depth(), static_cast<int>(i) + 1};
    }
  }
  // An overlay camera found in no stack falls back to its own depth.
  return {camera->Depth(), 0};
}

std::vector<int> UIDrawOrder::TreePath(const GameObject& go) {
  std::vector<int> path;
  for (const GameObject* g = &go; g; g = g->Parent()) path.push_back(g->GetTransform().GetSiblingIndex());
  const auto& scenes = Engine::Get().Scenes();
  int sceneIndex = 0;
  for (size_t i = 0; i < scenes.size(); ++i)
    if (scenes[i].get() == &go.GetScene()) sceneIndex = static_cast<int>(i);
  path.push_back(sceneIndex);
  // Collected from the element upwards: child 2 of root 0 in scene 1 gives 2, 0, 1, reversed to 1,
  // 0, 2.
  std::reverse(path.begin(), path.end());
  return path;
}

UIDrawOrder UIDrawOrder::Of(const GameObject& element, const Canvas& canvas, const Camera* camera, float distance) {
  const Canvas& sorting = canvas.SortingCanvas();
  UIDrawOrder key;
  key.layerValue = SortingLayer::GetLayerValueFromID(sorting.SortingLayerID());
  key.order = sorting.SortingOrder();
  key.tier = camera ? 0 : 1;
  key.camera = CameraOrder(camera);
  key.world = canvas.EffectiveRenderMode() == CanvasRenderMode::WorldSpace;
  key.distance = distance;
  key.path = TreePath(element);
  return key;
}

bool UIDrawOrder::Above(const UIDrawOrder& a, const UIDrawOrder& b) {
  if (a.layerValue != b.layerValue) return a.layerValue > b.layerValue;
  if (a.order != b.order) return a.order > b.order;
  if (a.tier != b.tier) return a.tier > b.tier;
  if (a.tier == 0 && a.camera != b.camera) return a.camera > b.camera;
  if (a.world && b.world && std::fabs(a.distance - b.distance) > 1e-4f) return a.distance < b.distance;
  // A parent's path is a prefix of its child's and so compares as less, which puts the child
  // above; equal paths give false.
  return std::lexicographical_compare(b.path.begin(), b.path.end(), a.path.begin(), a.path.end());
}

}  // namespace eng
