#pragma once
// Holding reels for the next spin: one latched scene button per reel. Declared here as far as the
// controls and the reel rotation read it: the button count, the held flags and the bet multiplier
// with its change notification. Clicks, maxHold cycling and the multipliers' table belong to the
// feature itself.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/slot/kestrom/Notification.h"
#include "game/slot/kestrom/SceneButton.h"

#include <vector>

namespace Kestrom {

class HoldFeature : public eng::Component {
 public:
  std::vector<eng::Ref<SceneButton>> holdButtons;
  int maxHold = 2;
  Notification<int> ChangeBetMultiplierEvent;

  int Length() const { return static_cast<int>(holdButtons.size()); }
  // The bet multiplier of the held reels; 1 until the feature's table is built.
  int GetMultiplier() const { return 1; }
  // One flag per button: whether its reel is held (the button is latched).
  std::vector<bool> GetHoldReels() const {
    std::vector<bool> held;
    held.reserve(holdButtons.size());
    for (const auto& b : holdButtons) {
      const SceneButton* button = b.TryGet();
      held.push_back(button && button->Pressed);
    }
    return held;
  }
};

}  // namespace Kestrom
