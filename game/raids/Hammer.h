#pragma once
// The attack raid's hammer: one swing at a target, a tween sequence on the handle that winds up
// beside the target (pulling the main camera back to size 12), strikes, and then either smashes
// through (hit at 1.82 s, back at rest where it started at 2.65 s) or bounces off a shield that
// pops up in front of the target (the handle falls away and is hidden, then put back where it
// started, at 3.27 s). Without a main camera it swings without zoom and camera shakes.
#include "engine/camera/Bounds.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Sequence.h"

#include <functional>

namespace eng {
class GameObject;
}
class Shield;

class Hammer : public eng::Component {
 public:
  static constexpr float ZOOMED_ORTHOGRAPHIC_SIZE = 12.f;
  static constexpr float HAPTIC_INTENSITY = 0.025f;

  eng::Ref<eng::GameObject> handle;
  eng::Ref<eng::GameObject> hammerLeft;
  eng::Ref<eng::GameObject> hammerRight;
  eng::Ref<eng::GameObject> target;

  // Nothing without a target or a handle. With a shield the swing is blocked and onTargetReached
  // never runs. Either callback may be empty.
  void Swing(eng::GameObject* newTarget, std::function<void()> onTargetReached, Shield* shield,
             std::function<void()> onComplete);
  // The object's own renderer bounds, else its own collider's, else a unit box at its position.
  static eng::Bounds GetTargetBounds(const eng::GameObject& obj);

 private:
  eng::Sequence swing_;
};
