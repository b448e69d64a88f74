/*
 * Blinks the sprite on its own object by queueing alpha fades in a sequence, each starting when
 * the one before completes. Without a sprite renderer, nothing plays.
 */
#include "game/slot/kestrom/WinSpriteBlinkBehavior.h"

#include "engine/core/GameObject.h"
#include "engine/ui/SpriteRenderer.h"
#include "game/slot/kestrom/SimpleTween.h"

#include <algorithm>

namespace Kestrom {

void WinSpriteBlinkBehavior::PlayWin() {
  eng::SpriteRenderer* renderer = GetComponent<eng::SpriteRenderer>();
  if (!renderer) return;
  renderer->SetSortingOrder(SymbolSortingOrder + GetNextAddSortingOrder());
  // Only red, green and blue are kept from this colour; the fades set alpha themselves, so a
  // finished blink ends at alpha 1.
  const eng::Color c = renderer->GetColor();
  count = std::max(count, 1);

  eng::Ref<eng::SpriteRenderer> target(renderer);
  eng::GameObject* self = &GetGameObject();
  auto fade = [self, target, c](float from, float to) {
    return [self, target, c, from, to](std::function<void()> callBack) {
      SimpleTween::Value(self, from, to, kFadeTime)
          .SetEase(EaseAnim::EaseInSine)
          .SetOnUpdate([target, c](float a) {
            if (eng::SpriteRenderer* r = target.TryGet()) r->SetColor(eng::Color(c.r, c.g, c.b, a));
          })
          .AddCompleteCallBack(std::move(callBack));
    };
  };
  if (tweenSeq) tweenSeq->Break();
  tweenSeq = std::make_unique<TweenSeq>();
  // With the default count of 3 this queues six fades, 1.5 seconds in all.
  for (int i = 0; i < count; ++i) {
    tweenSeq->Add(fade(1.f, 0.f));
    tweenSeq->Add(fade(0.f, 1.f));
  }
  tweenSeq->Start();
}

// Also reached from OnDestroy, hence the check. Both the queue and the fade now running have to be
// stopped.
void WinSpriteBlinkBehavior::Cancel() {
  if (!IsAlive()) return;
  if (tweenSeq) tweenSeq->Break();
  SimpleTween::Cancel(&GetGameObject(), false);
}

}  // namespace Kestrom
