/*
 * Colours a row of lamps from two flags, whether they are lit and which parity is brighter. The
 * public switches and the frame update change the flags, and Apply alone turns them into colours.
 */
#include "game/slot/kestrom/LampController.h"

#include "engine/core/Engine.h"

namespace Kestrom {

void LampController::RemapReferences(const eng::ObjectRemap& remap) {
  for (auto& lamp : lamps) remap.Remap(lamp);
}

void LampController::LightOn() {
  // A repeated call must not restart the chase, so it leaves the phase and timer alone.
  if (lit_) return;
  lit_ = true;
  phase_ = false;
  sincePhase_ = 0;
  Apply();
}

void LampController::LightOff() {
  lit_ = false;
  Apply();
}

int LampController::LitLampCount() const {
  int n = 0;
  for (const auto& ref : lamps)
    if (const eng::SpriteRenderer* r = ref.TryGet(); r && (r->GetColor() == litColor || r->GetColor() == dimLitColor))
      ++n;
  return n;
}

void LampController::Update() {
  if (!lit_ || chaseSeconds <= 0.f) return;
  sincePhase_ += eng::Time::DeltaTime();
  if (sincePhase_ < chaseSeconds) return;
  sincePhase_ = 0;
  phase_ = !phase_;
  Apply();
}

void LampController::Apply() {
  // With phase_ false, lamps 0, 2 and 4 take litColor and lamps 1 and 3 dimLitColor; with phase_
  // true they swap.
  for (size_t i = 0; i < lamps.size(); ++i)
    if (eng::SpriteRenderer* r = lamps[i].TryGet())
      r->SetColor(!lit_ ? offColor : ((i % 2 == 0) != phase_ ? litColor : dimLitColor));
}

}  // namespace Kestrom
