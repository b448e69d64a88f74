#pragma once
// Follows a target on the ground plane: the target's x and z at the height the follower had when
// it started, at once or eased by `followSpeed` per second (the character's shadow).
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace eng {
class Transform;
}

class StealPlayerNpcFollower : public eng::Component {
 public:
  eng::Ref<eng::Transform> target;
  float followSpeed = 5.f;
  bool smoothFollow = true;
  eng::Vector3 initialPosition{0.f};

 protected:
  void Start() override;
  void Update() override;
};
