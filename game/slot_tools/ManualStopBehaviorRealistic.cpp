/*
 * Changes the spin button's picture at the start and end of a spin and blocks the controls for a
 * while after a click. Start subscribes the three handlers and notes the picture to restore later;
 * each handler first checks that manual stopping is in use.
 */
#include "game/slot_tools/ManualStopBehaviorRealistic.h"

#include "game/slot/kestrom/SceneButton.h"
#include "game/slot/kestrom/SlotController.h"
#include "game/slot/kestrom/SlotControls.h"
#include "game/slot/kestrom/SpinButtonBehavior.h"
#include "game/slot/kestrom/TweenExt.h"

namespace Kestrom {

void ManualStopBehaviorRealistic::Start() {
  SlotController* slot = slotController.TryGet();
  if (!slot || !slot->controls) return;
  slotControls = slot->controls;
  const eng::Ref<ManualStopBehaviorRealistic> self(this);
  startId_ = slot->StartSpinEvent.Add([self] {
    if (auto* m = self.TryGet()) m->StartSpinHandler();
  });
  endId_ = slot->EndSpinEvent.Add([self] {
    if (auto* m = self.TryGet()) m->EndSpinHandler();
  });
  if (SpinButtonBehavior* b = slotControls->SpinButton())
    clickId_ = b->ClickEvent.Add([self] {
      if (auto* m = self.TryGet()) m->SpinClickHandler();
    });
  // Read once, before a spin can put the stop picture there; the renderer's sprite is preferred
  // because it is the one on screen.
  if (const SceneButton* b = spinButton.TryGet())
    spinSprite = b->spriteRenderer ? b->spriteRenderer->GetSprite() : b->normalSprite;
}

void ManualStopBehaviorRealistic::OnDestroy() {
  if (SlotController* slot = slotController.TryGet()) {
    slot->StartSpinEvent.Remove(startId_);
    slot->EndSpinEvent.Remove(endId_);
  }
  if (SlotControls* c = slotControls.TryGet())
    if (SpinButtonBehavior* b = c->SpinButton()) b->ClickEvent.Remove(clickId_);
}

void ManualStopBehaviorRealistic::ShowOnButton(const eng::SpritePtr& sprite) {
  SceneButton* b = spinButton.TryGet();
  if (!b || !sprite) return;
  // Both are set so that the button's stored normal picture and the one on screen agree.
  b->normalSprite = sprite;
  if (eng::SpriteRenderer* r = b->spriteRenderer.TryGet()) r->SetSprite(sprite);
}

void ManualStopBehaviorRealistic::StartSpinHandler() {
  const SlotController* slot = slotController.TryGet();
  const SlotControls* c = slotControls.TryGet();
  // Free spins and automatic play keep the spin picture.
  if (!slot || !c || slot->IsFreeSpin) return;
  if (!c->Auto && c->UseManualStop()) ShowOnButton(stopSprite);
}

void ManualStopBehaviorRealistic::EndSpinHandler() {
  if (const SlotControls* c = slotControls.TryGet(); c && c->UseManualStop()) ShowOnButton(spinSprite);
}

void ManualStopBehaviorRealistic::SpinClickHandler() {
  SlotControls* c = slotControls.TryGet();
  if (!c || !c->UseManualStop()) return;
  c->AddExternalBlocker(&GetGameObject());
  // The delayed action holds only these two references and none of this component's members.
  // Presses at 0 s and 0.4 s are released at 1 s and 1.4 s, so the controls stay off until the
  // last one.
  const eng::Ref<SlotControls> controls = c;
  const eng::Ref<eng::GameObject> blocker(&GetGameObject());
  TweenExt::DelayAction(&GetGameObject(), 1.f, [controls, blocker] {
    if (SlotControls* s = controls.TryGet()) s->RemoveExternalBlocker(blocker.TryGet());
  });
}

}  // namespace Kestrom
