#pragma once
// The order in which UI elements of all canvases draw, back to front; pointer events go to the
// element drawn last under the pointer, so a renderer should draw in this order too.
//
// Elements compare by the sorting layer of their canvas (its own when it is a root or overrides
// sorting, else its parent canvas's), then by sorting order; then overlay canvases come after
// canvases seen through a camera, and among cameras the one drawing later (by depth; overlay
// cameras right after their base camera, in stack order); on world canvases the nearer element;
// and finally the element later in the object tree (a later root, a later sibling, a child
// after its parent).
#include "engine/core/Math.h"

#include <utility>
#include <vector>

namespace eng {

class Camera;
class Canvas;
class GameObject;

struct UIDrawOrder {
  int layerValue = 0;
  int order = 0;
  int tier = 0;  // 1 overlay, 0 seen through a camera
  std::pair<float, int> camera{0.f, 0};
  bool world = false;
  float distance = 0.f;
  std::vector<int> path;

  // The key of an element on `canvas` (its nearest canvas), seen through `camera` at `distance`.
  static UIDrawOrder Of(const GameObject& element, const Canvas& canvas, const Camera* camera, float distance);
  // Draw position of a camera: (depth, 0) for a base camera, (base depth, 1 + index) for an
  // overlay camera in a base camera's stack.
  static std::pair<float, int> CameraOrder(const Camera* camera);
  // Sibling indices from the scene (by load order) down to the object.
  static std::vector<int> TreePath(const GameObject& go);

  // True when `a` draws after (above) `b`.
  static bool Above(const UIDrawOrder& a, const UIDrawOrder& b);
};

}  // namespace eng
