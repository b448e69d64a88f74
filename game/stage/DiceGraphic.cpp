/*
 * Each turn replaces the local rotation outright, so successive turns do not add up.
 */
#include "game/stage/DiceGraphic.h"

#include "engine/core/Transform.h"

namespace Valtrune {

void DiceGraphic::Awake() { _transform = &GetTransform(); }

// Looks the transform up again if Awake has not stored it.
eng::Transform& DiceGraphic::Own() {
  if (!_transform) _transform = &GetTransform();
  return *_transform;
}

void DiceGraphic::ResetRotation() { Own().SetLocalRotation(eng::Quaternion(1, 0, 0, 0)); }

void DiceGraphic::ChangeRotation(const eng::Quaternion& rotation) { Own().SetLocalRotation(rotation); }

}  // namespace Valtrune
