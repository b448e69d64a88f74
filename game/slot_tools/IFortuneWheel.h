#pragma once
// The package's fortune-wheel add-on as the demo themes use it: it creates a wheel, whose spin and
// background buttons can be blocked, and reports each wheel result (coins, big win) by an event.
#include "engine/core/GameObject.h"
#include "game/slot/kestrom/Notification.h"

#include <cstdint>

namespace Kestrom {

class IFortuneWheel {
 public:
  virtual ~IFortuneWheel() = default;
  virtual eng::GameObject& WheelObject() = 0;
  virtual void SetBlocked(bool spinButtonBlocked, bool backgroundButtonBlocked) = 0;
};

class IFortuneWheelInstantiator {
 public:
  virtual ~IFortuneWheelInstantiator() = default;
  // The new wheel, or null when none came up.
  virtual IFortuneWheel* Create(bool autoStart) = 0;
  // (coins, isBigWin)
  virtual Notification<int64_t, bool>& SpinResultEvent() = 0;
};

}  // namespace Kestrom
