#pragma once
// The Shopping theme's reactions: the Realistic theme's, except that the free-spin text is not
// swapped, a five-scatter win always shows the default message window, and the machine's win
// show skips the opening show of all winning symbols together.
#include "game/slot_tools/SlotEventsRealistic.h"

namespace Kestrom {

class SlotEventsShopping : public SlotEventsRealistic {
 public:
  void ShowFreeSpinsText() override {}
  void Scatter_5() override;

 protected:
  void StartAdd() override;
};

}  // namespace Kestrom
