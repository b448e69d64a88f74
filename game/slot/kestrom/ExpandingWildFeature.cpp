/*
 * When a spin ends, this goes through the reels in wildReels, notes each visible symbol's icon in
 * dict, and puts one covering object per reel into ewObjects. The next spin start works both lists
 * backwards into the normal picture and empties them. The covers cannot restore the symbols
 * themselves, so dict is the only record of what to give back.
 */
#include "game/slot/kestrom/ExpandingWildFeature.h"

#include "engine/core/Transform.h"
#include "game/slot/kestrom/ExpandingWildSymbol.h"
#include "game/slot/kestrom/RayCaster.h"
#include "game/slot/kestrom/SimpleTween.h"
#include "game/slot/kestrom/SlotController.h"
#include "game/slot/kestrom/SlotGroupBehavior.h"
#include "game/slot/kestrom/SlotSymbol.h"
#include "game/slot/kestrom/TweenExt.h"

namespace Kestrom {

void ExpandingWildFeature::OnStart() {
  WildFeature::OnStart();
  dict.clear();
  ewObjects.clear();
}

void ExpandingWildFeature::EndSpinEventHandler() {
  CollectWilds();
  if (!slotController) slotController = eng::GameObject::FindObjectOfType<SlotController>();
  ewObjects.clear();
  const eng::GameObject* prefab = expandingWildPrefab.TryGet();
  // Leaving here keeps the symbols untouched, so none is hidden without a cover to replace it.
  if (!prefab) return;
  const SlotController* c = slotController.TryGet();
  // If the wild icon cannot be looked up, symbols keep their icon but are still recorded, hidden
  // and covered.
  const bool iconKnown = c && wild_id >= 0 && wild_id < static_cast<int>(c->slotIcons.size());

  for (const auto& reelRef : wildReels) {
    SlotGroupBehavior* reel = reelRef.TryGet();
    if (!reel) continue;
    for (const auto& probe : reel->rayCasters) {
      const RayCaster* rc = probe.TryGet();
      SlotSymbol* symbol = rc ? rc->GetSymbol() : nullptr;
      if (!symbol) continue;
      // Recorded before SetIcon() so that the pair holds the old icon.
      dict.emplace_back(eng::Ref<SlotSymbol>(symbol), symbol->IconID);
      if (iconKnown) symbol->SetIcon(c->slotIcons[static_cast<size_t>(wild_id)], wild_id);
      const eng::Ref<SlotSymbol> ref(symbol);
      TweenExt::DelayAction(&symbol->GetGameObject(), 0.1f, [ref] {
        if (SlotSymbol* s = ref.TryGet()) s->GetGameObject().SetActive(false);
      });
    }
    eng::GameObject& go = eng::GameObject::Instantiate(*prefab, &reel->GetTransform());
    go.GetTransform().SetLocalPosition(eng::Vector3(0));
    go.SetActive(true);
    ewObjects.emplace_back(go.GetComponent<ExpandingWildSymbol>());
  }
}

void ExpandingWildFeature::StartSpinEventHandler() {
  for (const auto& ref : ewObjects)
    if (ExpandingWildSymbol* e = ref.TryGet()) e->CloseAndDestroy();
  const SlotController* c = slotController.TryGet();
  for (const auto& [ref, icon] : dict) {
    SlotSymbol* symbol = ref.TryGet();
    if (!symbol) continue;
    // Drops a hide that is still waiting: with a spin started inside the 0.1 s, it would switch
    // the symbol off again after the SetActive(true) below.
    SimpleTween::Cancel(&symbol->GetGameObject(), false);
    if (c && icon >= 0 && icon < static_cast<int>(c->slotIcons.size()))
      symbol->SetIcon(c->slotIcons[static_cast<size_t>(icon)], icon);
    symbol->GetGameObject().SetActive(true);
  }
  ewObjects.clear();
  dict.clear();
}

}  // namespace Kestrom
