#pragma once
// A 64-bit counter shown rising (or falling) to a new value over a package tween.
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <functional>

namespace Kestrom {

class TweenLongValue {
 public:
  TweenLongValue(eng::GameObject* g, int64_t initValue, float minTweenTime, float maxTweenTime, bool onlyPositive,
                 std::function<void(int64_t)> onUpdate);
  // Stops its running tween, so no callback outlives the counter.
  ~TweenLongValue();
  TweenLongValue(const TweenLongValue&) = delete;
  TweenLongValue& operator=(const TweenLongValue&) = delete;
  void Tween(int64_t newValue, int64_t valuePerSecond);

  int64_t tValue = 0;
  int tweenId = 0;
  float maxTweenTime = 0, minTweenTime = 0;
  std::function<void(int64_t)> onUpdate;
  eng::Ref<eng::GameObject> g;
  bool onlyPositive = false;
};

}  // namespace Kestrom
