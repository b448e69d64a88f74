#pragma once
// The rival's shield in the attack raid: hidden from creation, it pops up in front of the target
// when a blocked swing strikes (0.3 s, out-back) and later shatters: 250 ms after Deactivate the
// whole model gives way to the broken one, whose pieces are let go from the lowest up, each
// pushed down and spun at random, 25 to 49 ms apart, to fall under the scene's physics.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"

#include <vector>

namespace eng {
class Collider;
class GameObject;
class Rigidbody;
}  // namespace eng

class Shield : public eng::Component {
 public:
  static constexpr float POP_SECONDS = 0.3f;
  static constexpr double SHATTER_DELAY_SECONDS = 0.25;
  static constexpr float PIECE_IMPULSE = 75.f;
  static constexpr float PIECE_TORQUE = 2.f;

  eng::Ref<eng::GameObject> shieldModel;
  eng::Ref<eng::GameObject> brokenModel;
  std::vector<eng::Ref<eng::Rigidbody>> pieceList;

  void Activate();
  // Fire-and-forget shatter.
  void Deactivate();
  void BrokeShield();

  const eng::Vector3& OriginalScale() const { return originalScale; }

 protected:
  void Awake() override;

 private:
  eng::Task<void> ShatterAsync();

  eng::Ref<eng::Collider> col;
  eng::Vector3 originalScale{1.f};
};
