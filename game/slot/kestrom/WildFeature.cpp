/*
 * Keeps the wild symbols and their reels up to date by listening to the spin events of the
 * controller found at or above this object. Starting subscribes and clears both lists; each
 * end-of-spin event then rebuilds them from the controller's reels. Destruction unsubscribes.
 */
#include "game/slot/kestrom/WildFeature.h"

#include "engine/core/GameObject.h"
#include "game/slot/kestrom/SlotController.h"
#include "game/slot/kestrom/SlotGroupBehavior.h"
#include "game/slot/kestrom/SlotSymbol.h"

#include <algorithm>

namespace Kestrom {

void WildFeature::OnStart() {
  // Starting twice would otherwise leave two pairs of handlers on the event.
  Unsubscribe();
  controller = GetGameObject().GetComponentInParent<SlotController>(true);
  if (SlotController* c = controller.TryGet()) {
    // The handlers hold a checked reference, so an event raised after this component is gone does
    // nothing.
    const eng::Ref<WildFeature> self(this);
    subscribed_ = c;
    startSpinId_ = c->StartSpinEvent.Add([self] {
      if (WildFeature* w = self.TryGet()) w->StartSpinEventHandler();
    });
    endSpinId_ = c->EndSpinEvent.Add([self] {
      if (WildFeature* w = self.TryGet()) w->EndSpinEventHandler();
    });
    wild_id = c->wild_id;
    wildIcon = wild_id >= 0 && wild_id < static_cast<int>(c->slotIcons.size())
                   ? c->slotIcons[static_cast<size_t>(wild_id)]
                   : nullptr;
  }
  wildSymbols.clear();
  wildReels.clear();
}

// Uses the controller subscribed to, not the public field, which may have been changed since.
void WildFeature::Unsubscribe() {
  if (SlotController* c = subscribed_.TryGet()) {
    c->StartSpinEvent.Remove(startSpinId_);
    c->EndSpinEvent.Remove(endSpinId_);
  }
  subscribed_.Reset();
}

void WildFeature::CollectWilds() {
  wildSymbols.clear();
  wildReels.clear();
  const SlotController* c = controller.TryGet();
  if (!c) return;
  for (const auto& ref : c->slotGroupsBeh)
    if (const SlotGroupBehavior* reel = ref.TryGet())
      for (SlotSymbol* s : reel->GetRCSymbols(wild_id)) wildSymbols.emplace_back(s);
  for (const auto& ref : wildSymbols) {
    const SlotSymbol* s = ref.TryGet();
    SlotGroupBehavior* reel = s ? s->Reel.TryGet() : nullptr;
    // A symbol with no reel set falls back to the reel above it in the hierarchy.
    if (!reel) reel = s ? s->GetGameObject().GetComponentInParent<SlotGroupBehavior>(true) : nullptr;
    if (!reel) continue;
    const eng::Ref<SlotGroupBehavior> r(reel);
    if (std::find(wildReels.begin(), wildReels.end(), r) == wildReels.end()) wildReels.push_back(r);
  }
}

}  // namespace Kestrom
