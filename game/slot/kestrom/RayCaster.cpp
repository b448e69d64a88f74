/*
 * Keeps one tile reference in step with the spin: the controller's start event clears it, and its
 * end event looks it up again. Start finds the controller and reel among the parents and
 * subscribes; OnDestroy unsubscribes with the saved ids.
 */
#include "game/slot/kestrom/RayCaster.h"

#include "engine/core/GameObject.h"
#include "game/slot/kestrom/SlotController.h"
#include "game/slot/kestrom/SlotGroupBehavior.h"
#include "game/slot/kestrom/SlotSymbol.h"

namespace Kestrom {

void RayCaster::Start() {
  controller = GetGameObject().GetComponentInParent<SlotController>(true);
  sGB = GetGameObject().GetComponentInParent<SlotGroupBehavior>(true);
  if (SlotController* c = controller.TryGet()) {
    const eng::Ref<RayCaster> self(this);
    startSpinId_ = c->StartSpinEvent.Add([self] {
      if (RayCaster* r = self.TryGet()) r->Symbol.Reset();
    });
    endSpinId_ = c->EndSpinEvent.Add([self] {
      if (RayCaster* r = self.TryGet()) r->Symbol = r->GetSymbol();
    });
  }
}

void RayCaster::OnDestroy() {
  if (SlotController* c = controller.TryGet()) {
    c->StartSpinEvent.Remove(startSpinId_);
    c->EndSpinEvent.Remove(endSpinId_);
  }
}

SlotSymbol* RayCaster::GetSymbol() const {
  SlotGroupBehavior* reel = sGB.TryGet();
  // Before Start has run the cached reel is empty, so the parents are searched on each call.
  if (!reel) reel = GetGameObject().GetComponentInParent<SlotGroupBehavior>(true);
  return reel ? reel->TileAtPoint(GetTransform().Position()) : nullptr;
}

}  // namespace Kestrom
