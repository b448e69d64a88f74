/*
 * Adapts the base reactions to a second theme: StartAdd sets one flag on the controller once the
 * base routine has found it, and Scatter_5 passes an empty template key.
 */
#include "game/slot_tools/SlotEventsShopping.h"

#include "engine/core/Log.h"
#include "game/slot/kestrom/SlotController.h"
#include "game/slot/kestrom/SlotPlayer.h"

namespace Kestrom {

void SlotEventsShopping::StartAdd() {
  if (SlotController* slot = slotController.TryGet()) slot->AvoidShowPreWin = true;
}

void SlotEventsShopping::Scatter_5() {
  eng::Log::Info("-------------- Scatter 5 win --------------------");
  if (SlotPlayer* p = MPlayer()) p->AddLevelProgress(100);
  ShowXPMessage("");
  Play(winCoinsSound);
}

}  // namespace Kestrom
