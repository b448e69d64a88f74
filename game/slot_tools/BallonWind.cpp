/*
 * Sways the object with pairs of opposite tweened turns. Update starts a pair when the time is due
 * and the previous pair has reported its end. The tweens feed small steps into the rotation, so
 * the sway adds to whatever angle the object already has.
 */
#include "game/slot_tools/BallonWind.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Transform.h"
#include "game/slot/kestrom/SimpleTween.h"

#include <memory>
#include <utility>

namespace Kestrom {

// Drawn once, so every sway of this balloon begins towards the same side.
void BallonWind::Start() { dirF = eng::Random::Value() <= 0.5f ? -1.f : 1.f; }

void BallonWind::Update() {
  const double now = eng::Time::Scaled();
  if (now <= nextAnimTime) return;
  if (animBalloonsLeftComplete) AnimateBaloon();
  nextAnimTime = now + 10;
}

void BallonWind::AnimateBaloon() {
  if (!animBalloonsLeftComplete) return;
  animBalloonsLeftComplete = false;
  const auto a = static_cast<float>(eng::Random::Range(4, 8));
  const auto t1 = static_cast<float>(eng::Random::Range(3, 5));
  const auto t2 = static_cast<float>(eng::Random::Range(3, 5));
  RotateZ(dirF * a, t1, 0, EaseAnim::EaseInOutSine, nullptr);
  const eng::Ref<BallonWind> self(this);
  // The second turn starts 0.1 s after the first has run its time and undoes it: 5 degrees out,
  // then 5 back. Its end allows the next sway.
  RotateZ(-(dirF * a), t2, t1 + 0.1f, EaseAnim::EaseInOutSine, [self] {
    if (BallonWind* b = self.TryGet()) b->animBalloonsLeftComplete = true;
  });
}

void BallonWind::RotateZ(float angle, float time, float startDelay, EaseAnim ease,
                         std::function<void()> completeCallBack) {
  // The tween reports the angle so far, but the rotation is added in steps, so the last value is
  // kept: reports of 2 and then 5 turn by 2 and 3. It is shared because it must outlive this call.
  auto last = std::make_shared<float>(0.f);
  const eng::Ref<BallonWind> self(this);
  SimpleTween::Value(&GetGameObject(), 0.f, angle, time)
      .SetEase(ease)
      .SetDelay(startDelay)
      .SetOnUpdate([self, last](float v) {
        if (BallonWind* b = self.TryGet()) b->RotateStepZ(v - *last);
        *last = v;
      })
      .AddCompleteCallBack(std::move(completeCallBack));
}

void BallonWind::RotateStepZ(float dA) { GetTransform().Rotate(eng::Vector3(0, 0, dA)); }

void BallonWind::OnDestroy() { SimpleTween::Cancel(&GetGameObject(), false); }

}  // namespace Kestrom
