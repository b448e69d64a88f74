#pragma once
// What a number of scatter symbols anywhere on the reels pays, and the event raised for it.
#include "game/slot/kestrom/Notification.h"

#include <memory>

namespace Kestrom {

class ScatterPay {
 public:
  int scattersCount = 3;
  int pay = 0;
  int freeSpins = 0;
  int payMult = 1;
  int freeSpinsMult = 1;
  std::shared_ptr<Notification<>> WinEvent;
};

}  // namespace Kestrom
