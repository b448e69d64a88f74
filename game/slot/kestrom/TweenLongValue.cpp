/*
 * Drives an integer counter from a 0 to 1 tween, reporting each value through onUpdate. tValue
 * holds the value reached so far, so a new Tween call continues from there even when it interrupts
 * another.
 */
#include "game/slot/kestrom/TweenLongValue.h"

#include "game/slot/kestrom/SimpleTween.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Kestrom {

TweenLongValue::TweenLongValue(eng::GameObject* gO, int64_t initValue, float minTime, float maxTime, bool positiveOnly,
                               std::function<void(int64_t)> update)
    : tValue(initValue), onUpdate(std::move(update)), g(gO), onlyPositive(positiveOnly) {
  maxTweenTime = std::max(0.f, maxTime);
  // Uses the maximum set just above, keeping min <= max as std::clamp requires: times 3 and 2 both
  // become 2.
  minTweenTime = minTime < 0 ? 0.f : std::min(minTime, maxTweenTime);
}

TweenLongValue::~TweenLongValue() {
  onUpdate = nullptr;
  SimpleTween::Cancel(tweenId, false);
}

void TweenLongValue::Tween(int64_t newValue, int64_t valuePerSecond) {
  SimpleTween::Cancel(tweenId, false);
  const int64_t difference = newValue - tValue;
  // With onlyPositive, a fall or an unchanged value is reported at once without a tween.
  if (difference <= 0 && onlyPositive) {
    tValue = newValue;
    if (onUpdate) onUpdate(newValue);
    return;
  }
  const double perSecond = static_cast<double>(std::max<int64_t>(1, valuePerSecond));
  // A difference of 500 at 100 per second asks for 5 seconds; a maximum of 2 cuts that to 2.
  const float time = std::clamp(static_cast<float>(std::fabs(static_cast<double>(difference) / perSecond)),
                                minTweenTime, maxTweenTime);
  const int64_t from = tValue;
  tweenId = SimpleTween::Value(g.TryGet(), 0.f, 1.f, time)
                .SetOnUpdate([this, from, newValue](float v) {
                  tValue = from + static_cast<int64_t>(std::llround(static_cast<double>(newValue - from) * v));
                  if (onUpdate) onUpdate(tValue);
                })
                .AddCompleteCallBack([this, newValue] {
                  // Lands on the exact target, which rounding through double could miss for very
                  // large differences.
                  tValue = newValue;
                  if (onUpdate) onUpdate(newValue);
                })
                .ID();
}

}  // namespace Kestrom
