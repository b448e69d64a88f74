/*
 * Pulses the scale of the symbol it belongs to, while the tweens themselves run on this win
 * object. PlayWin remembers the symbol's scale, which both the last step and Cancel put back.
 */
#include "game/slot/kestrom/WinSpriteScaleBehavior.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/slot/kestrom/SimpleTween.h"
#include "game/slot/kestrom/SlotSymbol.h"

#include <algorithm>

namespace Kestrom {

void WinSpriteScaleBehavior::PlayWin() {
  SlotSymbol* symbol = Symbol.TryGet();
  if (!symbol) return;
  localScale = symbol->GetTransform().LocalScale();
  count = std::max(count, 1);
  // The x scale drives both x and y, and z is set to 1 during the pulse. With x at 2, each pulse
  // goes 2 to 2.2 to 2.
  const float s = localScale.x;
  const eng::Vector3 remembered = localScale;

  eng::Ref<SlotSymbol> target(symbol);
  eng::GameObject* self = &GetGameObject();
  auto pulse = [self, target](float from, float to) {
    return [self, target, from, to](std::function<void()> callBack) {
      SimpleTween::Value(self, from, to, kPulseTime)
          .SetEase(EaseAnim::EaseInSine)
          .SetOnUpdate([target](float v) {
            if (SlotSymbol* sy = target.TryGet()) sy->GetTransform().SetLocalScale(eng::Vector3(v, v, 1));
          })
          .AddCompleteCallBack(std::move(callBack));
    };
  };
  if (tweenSeq) tweenSeq->Break();
  tweenSeq = std::make_unique<TweenSeq>();
  for (int i = 0; i < count; ++i) {
    tweenSeq->Add(pulse(s, s * 1.1f));
    tweenSeq->Add(pulse(s * 1.1f, s));
  }
  // Needed because the pulses end at (s, s, 1), which loses a different y or z scale.
  tweenSeq->Add([target, remembered](std::function<void()> callBack) {
    if (SlotSymbol* sy = target.TryGet()) sy->GetTransform().SetLocalScale(remembered);
    callBack();
  });
  tweenSeq->Start();
}

// The tween is stopped before the scale is restored, so that no later update overwrites it.
void WinSpriteScaleBehavior::Cancel() {
  if (!IsAlive()) return;
  if (tweenSeq) tweenSeq->Break();
  SimpleTween::Cancel(&GetGameObject(), false);
  if (SlotSymbol* symbol = Symbol.TryGet()) symbol->GetTransform().SetLocalScale(localScale);
}

}  // namespace Kestrom
