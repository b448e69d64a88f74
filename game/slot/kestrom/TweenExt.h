#pragma once
// Shortcuts over the package's tween engine.
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "game/slot/kestrom/EaseAnim.h"
#include "game/slot/kestrom/SimpleTween.h"

#include <functional>
#include <vector>

namespace Kestrom {

struct TweenExt {
  // A 0 -> 1 tween of `delay` seconds bound to g whose completion runs the callback.
  static SimpleTween::TweenHandle DelayAction(eng::GameObject* g, float delay, std::function<void()> completeCallBack);
  // Colours from start to end over tweenTime after delayTime.
  static SimpleTween::TweenHandle TweenColor(eng::GameObject* g, eng::Color start, eng::Color end, float tweenTime,
                                             float delayTime, std::function<void(eng::Color)> onUpdate,
                                             std::function<void()> completeCallBack);
  // Turns target about its Z axis by -angleZ in total (while it exists).
  static SimpleTween::TweenHandle RotateZTween(eng::GameObject* controlObject, eng::Transform* target, float angleZ,
                                               float time, EaseAnim easeAnim, std::function<void()> callBack);
  // Tweens through the values in order, time / (n - 1) seconds each.
  static void ValuesTween(eng::GameObject* g, std::vector<float> values, float time, std::function<void(float)> update,
                          std::function<void()> completeCallBack);
};

}  // namespace Kestrom
