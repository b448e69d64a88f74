/*
 * Handles a lost spin: it sets which controls respond, may ask for an ad, then starts the lose
 * show, whose end is passed on to ShowComplete.
 */
#include "game/slot/kestrom/LooseState.h"

#include "engine/core/GameObject.h"
#include "game/slot/kestrom/IInterstitialAds.h"
#include "game/slot/kestrom/SlotController.h"
#include "game/slot/kestrom/SlotControls.h"

namespace Kestrom {

void LooseState::ApplyInputActivity() {
  SlotControls* c = controls.TryGet();
  if (!c) return;
  // The order of the tests sets the priority: remaining free spins are considered before auto
  // play.
  if (c->FreeSpins > 0 && c->AutoPlayFreeSpins())
    c->SetControlActivity(false, false, false);
  else if (c->FreeSpins > 0)
    c->SetControlActivity(false, true, false);
  else if (c->Auto)
    c->SetControlActivity(false, true, true);
  else
    c->SetControlActivity(true, true, true);
}

void LooseState::EnterActions(State<SlotController>* /*oldState*/) {
  ApplyInputActivity();
  // The counter moves only while loseInterstitial is on, so losses 2, 4 and 6 counted that way ask
  // for an ad.
  if (Slot().loseInterstitial && ++loses_ % 2 == 0)
    if (IInterstitialAds* ads = eng::GameObject::FindObjectOfType<IInterstitialAds>()) ads->ShowInterstitial({}, {});
  Slot().LooseShow([this](bool needSpin) { ShowComplete(needSpin); });
}

}  // namespace Kestrom
