#pragma once
// A pickup of the stage as the drop manager and the treasure box handle it, whatever its kind:
// thrown from where it stands, landed, collected (flown to its HUD counter and granted).
#include "game/core/LargeNumber.h"

#include <functional>

namespace eng {
class GameObject;
}

class IDroppable {
 public:
  virtual ~IDroppable() = default;
  // The pickup's object.
  virtual eng::GameObject& SceneObject() const = 0;
  // Throws the pickup from where it stands.
  virtual void Drop() = 0;
  // Flies it to its HUD target, grants it and resets it; onComplete (may be empty) runs after the
  // grant. Returns at once.
  virtual void Collect(std::function<void()> onComplete = {}) = 0;
  virtual void SetValue(const LargeNumber& value) = 0;
  virtual LargeNumber GetValue() const = 0;
  // Landed since the last Drop.
  virtual bool IsDropped() const = 0;
  // The HUD element it flies to on collection (none: it is granted without a flight).
  virtual void SetMoveTarget(eng::GameObject* target) = 0;
};
