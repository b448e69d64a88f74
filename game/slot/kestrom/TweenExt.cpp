/*
 * Builds delays, colour fades, rotations and multi-point runs out of SimpleTween::Value. The
 * single tweens return their handle to the caller, while ValuesTween chains its tweens through a
 * TweenSeq and returns nothing.
 */
#include "game/slot/kestrom/TweenExt.h"

#include "game/slot/kestrom/TweenSeq.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace Kestrom {

// The tweened value has no update callback; only the tween's duration matters.
SimpleTween::TweenHandle TweenExt::DelayAction(eng::GameObject* g, float delay,
                                               std::function<void()> completeCallBack) {
  return SimpleTween::Value(g, 0.f, 1.f, delay).AddCompleteCallBack(std::move(completeCallBack));
}

SimpleTween::TweenHandle TweenExt::TweenColor(eng::GameObject* g, eng::Color start, eng::Color end, float tweenTime,
                                              float delayTime, std::function<void(eng::Color)> onUpdate,
                                              std::function<void()> completeCallBack) {
  return SimpleTween::Value(g, 0.f, 1.f, tweenTime)
      .SetDelay(delayTime)
      .SetOnUpdate([start, end, onUpdate = std::move(onUpdate)](float v) {
        if (!onUpdate) return;
        const float t = std::clamp(v, 0.f, 1.f);
        // Each channel is interpolated alone: red from 0.2 to 0.6 at t = 0.25 gives 0.3.
        onUpdate(eng::Color(start.r + (end.r - start.r) * t, start.g + (end.g - start.g) * t,
                            start.b + (end.b - start.b) * t, start.a + (end.a - start.a) * t));
      })
      .AddCompleteCallBack(std::move(completeCallBack));
}

SimpleTween::TweenHandle TweenExt::RotateZTween(eng::GameObject* controlObject, eng::Transform* target, float angleZ,
                                                float time, EaseAnim easeAnim, std::function<void()> callBack) {
  // Rotate adds to the current rotation, so each update applies only the change since the last
  // one. With angleZ = 90, v going from -30 to -45 turns the target by -15. The shared pointer
  // lets copies of the callback use one running value.
  auto previous = std::make_shared<float>(0.f);
  const eng::Ref<eng::Transform> targetRef(target);
  return SimpleTween::Value(controlObject, 0.f, -angleZ, time)
      .SetEase(easeAnim)
      .SetOnUpdate([previous, targetRef](float v) {
        if (eng::Transform* t = targetRef.TryGet()) t->Rotate(eng::Vector3(0, 0, v - *previous));
        *previous = v;
      })
      .AddCompleteCallBack(std::move(callBack));
}

void TweenExt::ValuesTween(eng::GameObject* g, std::vector<float> values, float time, std::function<void(float)> update,
                           std::function<void()> completeCallBack) {
  // With no values, completion runs at once, before this call returns, and update is never called.
  if (values.empty()) {
    if (completeCallBack) completeCallBack();
    return;
  }
  // A single value has no step to tween and would make the division below divide by zero.
  if (values.size() == 1) {
    if (update) update(values[0]);
    if (completeCallBack) completeCallBack();
    return;
  }
  // Five values over 2 seconds make four steps of 0.5 seconds.
  const float stepTime = time / static_cast<float>(values.size() - 1);
  const eng::Ref<eng::GameObject> gRef(g);
  TweenSeq seq;
  for (size_t i = 0; i + 1 < values.size(); ++i) {
    const float from = values[i], to = values[i + 1];
    // The object is looked up when the step starts, not when it is queued, because earlier steps
    // take time.
    seq.Add([gRef, from, to, stepTime, update](std::function<void()> next) {
      SimpleTween::Value(gRef.TryGet(), from, to, stepTime).SetOnUpdate(update).AddCompleteCallBack(std::move(next));
    });
  }
  // Queued last, so it runs after the final step; calling next lets the sequence mark itself
  // complete.
  seq.Add([completeCallBack = std::move(completeCallBack)](std::function<void()> next) {
    if (completeCallBack) completeCallBack();
    next();
  });
  // The run keeps itself alive through the continuation its current tween holds.
  seq.Start();
}

}  // namespace Kestrom
