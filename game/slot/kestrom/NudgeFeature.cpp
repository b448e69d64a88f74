/*
 * Turns three slot events into button visibility and a block on the controls, and passes button
 * clicks on to the slot controller. StartSpinEventHandler records whether the spin is a nudge, and
 * LooseEventHandler reads that flag later, so the start event has to come before the loss event.
 * EndSpinEventHandler lifts the block. OnDestroy undoes the subscriptions made in Start.
 */
#include "game/slot/kestrom/NudgeFeature.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/slot/kestrom/SlotController.h"
#include "game/slot/kestrom/SlotControls.h"

namespace Kestrom {

void NudgeFeature::Start() {
  if (nudgeButtons.empty()) {
    eng::Log::Error("Nudge buttons failed");
    return;
  }
  IsVisible = true;
  // IsVisible was set to true just before so that this call passes the equality check in
  // ShowButtons and really deactivates the buttons.
  ShowButtons(false);
  SlotController* slot = slotController.TryGet();
  if (!slot) {
    eng::Log::Error("Slot controller failed");
    return;
  }
  const eng::Ref<NudgeFeature> self(this);
  // Remembers which controller issued the ids, because slotController is public and may point
  // elsewhere by the time OnDestroy removes them.
  subscribed_ = slot;
  looseId_ = slot->LooseEvent.Add([self] {
    if (NudgeFeature* n = self.TryGet()) n->LooseEventHandler();
  });
  startSpinId_ = slot->StartSpinEvent.Add([self] {
    if (NudgeFeature* n = self.TryGet()) n->StartSpinEventHandler();
  });
  endSpinId_ = slot->EndSpinEvent.Add([self] {
    if (NudgeFeature* n = self.TryGet()) n->EndSpinEventHandler();
  });
}

void NudgeFeature::OnDestroy() {
  if (SlotController* slot = subscribed_.TryGet()) {
    slot->LooseEvent.Remove(looseId_);
    slot->StartSpinEvent.Remove(startSpinId_);
    slot->EndSpinEvent.Remove(endSpinId_);
    // Covers destruction in the middle of a nudge spin, when EndSpinEventHandler would no longer
    // run to lift the block.
    if (SlotControls* c = slot->controls.TryGet()) c->RemoveExternalBlocker(&GetGameObject());
  }
  subscribed_.Reset();
}

void NudgeFeature::LooseEventHandler() {
  // A losing nudge spin leaves the buttons hidden, so one nudge cannot lead straight to another.
  if (isNudgeSpin) return;
  const SlotController* slot = slotController.TryGet();
  const SlotControls* c = slot ? slot->controls.TryGet() : nullptr;
  ShowButtons(!(c && c->HasFreeSpin()));
}

void NudgeFeature::StartSpinEventHandler() {
  SlotController* slot = slotController.TryGet();
  isNudgeSpin = slot && slot->IsNudge();
  ShowButtons(false);
  if (isNudgeSpin)
    if (SlotControls* c = slot->controls.TryGet()) c->AddExternalBlocker(&GetGameObject());
}

void NudgeFeature::EndSpinEventHandler() {
  const SlotController* slot = slotController.TryGet();
  if (SlotControls* c = slot ? slot->controls.TryGet() : nullptr) c->RemoveExternalBlocker(&GetGameObject());
}

void NudgeFeature::ShowButtons(bool show) {
  if (IsVisible == show) return;
  IsVisible = show;
  for (const auto& ref : nudgeButtons)
    if (SceneButton* b = ref.TryGet()) b->GetGameObject().SetActive(show);
}

void NudgeFeature::ReelNudgeUp(int nudge) {
  if (SlotController* slot = slotController.TryGet()) slot->ReelNudgeUp(nudge);
}

void NudgeFeature::ReelNudgeDown(int nudge) {
  if (SlotController* slot = slotController.TryGet()) slot->ReelNudgeDown(nudge);
}

}  // namespace Kestrom
