#pragma once
// The data of an input event: the base for every event, and the pointer's state for pointer events.
//
// Times are unscaled seconds (Engine::UnscaledTime) of the frame in which the event was routed:
// `pressTime` is when the pointer went down, so a widget's hold timer can compare it with the
// current time.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/RaycastResult.h"

#include <vector>

namespace eng {

class GameObject;

struct BaseEventData {
  virtual ~BaseEventData() = default;
  Ref<GameObject> selectedObject;
  // A handler may mark the event used; routing does not depend on it.
  bool used = false;
  void Use() { used = true; }
};

enum class PointerButton { Left, Right, Middle };

struct PointerEventData : BaseEventData {
  int pointerId = 0;
  PointerButton button = PointerButton::Left;
  Vector2 position{0.f};
  Vector2 delta{0.f};
  Vector2 pressPosition{0.f};
  double pressTime = 0;
  double clickTime = 0;
  int clickCount = 0;

  Ref<GameObject> pointerEnter;     // innermost object the pointer is over
  Ref<GameObject> pointerPress;     // object that took the press (pointer-down or click handler)
  Ref<GameObject> rawPointerPress;  // object hit at the press, whether or not it handled it
  Ref<GameObject> pointerDrag;      // object that takes the drag
  Ref<GameObject> pointerClick;     // object that received the last click
  std::vector<Ref<GameObject>> hovered;
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;

  bool eligibleForClick = false;
  bool dragging = false;
  // A potential-drag handler may clear this to start dragging at the first movement.
  bool useDragThreshold = true;

  Camera* EnterEventCamera() const { return pointerCurrentRaycast.camera.TryGet(); }
  Camera* PressEventCamera() const { return pointerPressRaycast.camera.TryGet(); }
  bool IsPointerMoving() const { return delta.x != 0.f || delta.y != 0.f; }
};

}  // namespace eng
