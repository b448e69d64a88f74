#pragma once
// After a spin without a win: the lose show, then waiting for input or spinning on by itself.
// With the controller's loseInterstitial on, every second loss asks the scene's ad control
// (IInterstitialAds) for an interstitial.
#include "game/slot/kestrom/InputWaitState.h"

namespace Kestrom {

class LooseState : public InputWaitState {
 public:
  using InputWaitState::InputWaitState;
  std::string ToString() const override { return "LooseState"; }

 protected:
  void EnterActions(State<SlotController>* oldState) override;
  void ApplyInputActivity() override;

 private:
  int loses_ = 0;
};

}  // namespace Kestrom
