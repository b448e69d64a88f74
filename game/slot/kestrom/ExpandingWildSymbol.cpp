/*
 * Grows a cover from zero to its own scale, reacts to the win events of the symbols beneath it,
 * and shrinks back to zero before destroying its object. Awake() saves the scale that both tweens
 * rely on, Start() finds the reel among the parents and subscribes to its symbols, and OnDestroy()
 * uses the ids kept in listening_ to unsubscribe.
 */
#include "game/slot/kestrom/ExpandingWildSymbol.h"

#include "engine/core/Transform.h"
#include "game/slot/kestrom/RayCaster.h"
#include "game/slot/kestrom/SimpleTween.h"
#include "game/slot/kestrom/SlotGroupBehavior.h"
#include "game/slot/kestrom/SlotSymbol.h"

namespace Kestrom {

void ExpandingWildSymbol::Awake() {
  // Must be read before the next line zeroes it, or there would be no size to grow to.
  sourceScale = GetTransform().LocalScale();
  GetTransform().SetLocalScale(eng::Vector3(0));
}

void ExpandingWildSymbol::Start() {
  const eng::Ref<ExpandingWildSymbol> self(this);
  SimpleTween::Value(&GetGameObject(), eng::Vector3(0), sourceScale, 0.5f)
      .SetEase(EaseAnim::EaseOutBounce)
      .SetOnUpdate([self](eng::Vector3 s) {
        if (ExpandingWildSymbol* e = self.TryGet()) e->GetTransform().SetLocalScale(s);
      });
  sGB = GetGameObject().GetComponentInParent<SlotGroupBehavior>(true);
  sR = GetComponent<eng::SpriteRenderer>();
  const SlotGroupBehavior* reel = sGB.TryGet();
  // Without a reel above it the cover still grows, but it reacts to no wins.
  if (!reel) return;
  for (const auto& probe : reel->rayCasters) {
    const RayCaster* rc = probe.TryGet();
    SlotSymbol* symbol = rc ? rc->GetSymbol() : nullptr;
    if (!symbol) continue;
    wilds.emplace_back(symbol);
    const int showId = symbol->WinShowEvent.Add([self](SlotSymbol&) {
      if (ExpandingWildSymbol* e = self.TryGet()) e->WinShowHandler();
    });
    const int cancelId = symbol->WinShowCancelEvent.Add([self](SlotSymbol&) {
      if (ExpandingWildSymbol* e = self.TryGet()) e->WinCancelHandler();
    });
    listening_.push_back({eng::Ref<SlotSymbol>(symbol), showId, cancelId});
  }
}

// Runs once for each symbol that raises its event, so three winning symbols on the reel mean three
// calls; destroying the earlier win object first leaves just one.
void ExpandingWildSymbol::WinShowHandler() {
  if (winGameObject) eng::Destroy(winGameObject);
  winGameObject.Reset();
  if (const eng::GameObject* prefab = winGameObjectPrefab.TryGet()) {
    eng::GameObject& go = eng::GameObject::Instantiate(*prefab, &GetTransform());
    go.SetActive(true);
    winGameObject = &go;
  }
  if (eng::SpriteRenderer* r = sR.TryGet()) r->SetEnabled(false);
}

void ExpandingWildSymbol::WinCancelHandler() {
  if (winGameObject) eng::Destroy(winGameObject);
  winGameObject.Reset();
  if (eng::SpriteRenderer* r = sR.TryGet()) r->SetEnabled(true);
}

void ExpandingWildSymbol::CloseAndDestroy() {
  // A second call must not restart the shrink.
  if (closing_) return;
  closing_ = true;
  const eng::Ref<ExpandingWildSymbol> self(this);
  // Ends a grow that is still running, since both tweens write the same local scale.
  SimpleTween::Cancel(&GetGameObject(), false);
  SimpleTween::Value(&GetGameObject(), sourceScale, eng::Vector3(0), 0.3f)
      .SetOnUpdate([self](eng::Vector3 s) {
        if (ExpandingWildSymbol* e = self.TryGet()) e->GetTransform().SetLocalScale(s);
      })
      .AddCompleteCallBack([self] {
        if (ExpandingWildSymbol* e = self.TryGet()) eng::Destroy(&e->GetGameObject());
      });
}

void ExpandingWildSymbol::OnDestroy() {
  // The symbols stay in use after the cover is gone, so listeners left on them would pile up with
  // each new cover.
  for (const Listening& l : listening_)
    if (SlotSymbol* s = l.symbol.TryGet()) {
      s->WinShowEvent.Remove(l.showId);
      s->WinShowCancelEvent.Remove(l.cancelId);
    }
  listening_.clear();
  if (SimpleTween::TryInstance()) SimpleTween::Cancel(&GetGameObject(), false);
}

}  // namespace Kestrom
