#pragma once
// What lies under a screen point: a UI element hit through a canvas's raycaster, or a 3D object
// hit through a world picker.
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace eng {

class Camera;
class GameObject;
class GraphicRaycaster;

struct RaycastResult {
  Ref<GameObject> gameObject;
  Ref<GraphicRaycaster> module;  // null for a 3D hit
  Ref<Camera> camera;            // the camera the hit was seen through; null for overlay canvases
  float distance = 0.f;          // from the camera along the ray; 0 on overlay canvases
  Vector2 screenPosition{0.f};
  Vector3 worldPosition{0.f};
  Vector3 worldNormal{0.f, 0.f, -1.f};
  int sortingLayer = 0;  // sorting layer id of the element's canvas
  int sortingOrder = 0;

  bool IsValid() const { return static_cast<bool>(gameObject); }
};

}  // namespace eng
