/*
 * Each frame moves this object to the target's x and z at its own starting height.
 */
#include "game/raids/StealPlayerNpcFollower.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

void StealPlayerNpcFollower::Start() { initialPosition = GetTransform().Position(); }

void StealPlayerNpcFollower::Update() {
  const eng::Transform* t = target.TryGet();
  if (!t) return;
  const eng::Vector3 p = t->Position();
  const eng::Vector3 destination{p.x, initialPosition.y, p.z};
  eng::Transform& own = GetTransform();
  if (!smoothFollow) {
    own.SetPosition(destination);
    return;
  }
  // The clamp stops a long frame from overshooting: at 25 per second, 0.1 s gives 2.5, used as 1.
  const float k = eng::math::Clamp01(followSpeed * static_cast<float>(eng::Time::DeltaTime()));
  own.SetPosition(own.Position() + (destination - own.Position()) * k);
}
