/*
 * Shows the state of the gift controller and hands the player's collection on to it. Start
 * launches a wait that ends in subscribing to the controller's tick and gift events; these then
 * rewrite the text and switch between timer and button. OnDestroy ends the subscriptions with the
 * ids kept from that moment.
 */
#include "game/slot_tools/TimeGiftGUIController.h"

#include "engine/core/Scheduler.h"
#include "engine/ui/Canvas.h"
#include "game/slot_tools/TimeGiftController.h"

#include <fmt/format.h>

#include <string>

namespace Kestrom {

void TimeGiftGUIController::Start() { WaitForController(DestroyToken()).Forget(); }

eng::Task<void> TimeGiftGUIController::WaitForController(eng::CancellationToken token) {
  while (!TimeGiftController::Instance()) co_await eng::NextFrame(token);
  // The instance is there from its Awake on, before its Start has set HaveGift and the timer;
  // hence one more frame, and a second lookup in case it went away meanwhile.
  co_await eng::NextFrame(token);
  TimeGiftController* c = TimeGiftController::Instance();
  if (!c) co_return;
  controller_ = c;
  const eng::Ref<TimeGiftGUIController> self(this);
  tickId_ = c->TickRestDaysHourMinSecEvent.Add([self](int d, int h, int m, float s) {
    if (TimeGiftGUIController* g = self.TryGet()) g->RefreshTimerText(d, h, m, s);
  });
  giftId_ = c->RaiseGiftEvent.Add([self](bool have) {
    if (TimeGiftGUIController* g = self.TryGet()) g->TimePassedEventHandler(have);
  });
  // The events report only later changes, so the present state is applied once by hand.
  TimePassedEventHandler(c->HaveGift);
}

void TimeGiftGUIController::OnDestroy() {
  if (TimeGiftController* c = controller_.TryGet()) {
    c->TickRestDaysHourMinSecEvent.Remove(tickId_);
    c->RaiseGiftEvent.Remove(giftId_);
  }
}

void TimeGiftGUIController::RefreshTimerText(int /*days*/, int /*hours*/, int /*minutes*/, float /*seconds*/) {
  eng::Text* text = timerText.TryGet();
  TimeGiftController* c = TimeGiftController::Instance();
  if (!text || !c) return;
  // The numbers come from the controller's fields, which it fills before raising the tick; 5
  // minutes and 7 seconds give 05:07.
  text->SetText(fmt::format("{0:02.0f}:{1:02.0f}", c->RestMinutes, c->RestSeconds));
}

void TimeGiftGUIController::TimePassedEventHandler(bool haveGift) {
  TimeGiftController* c = TimeGiftController::Instance();
  if (!c) return;
  if (eng::Button* b = giftButton.TryGet()) b->GetGameObject().SetActive(haveGift);
  if (eng::GameObject* g = timerGroup.TryGet()) g->SetActive(!haveGift);
}

void TimeGiftGUIController::ApplyReward() {
  int coins = 0;
  if (TimeGiftController* c = TimeGiftController::Instance()) c->ApplyReward(coins);
  if (const GUIFlyer* flyer = guiFlyerTemplate.TryGet())
    flyer->CreateFlyer(GetGameObject().GetComponentInParent<eng::Canvas>(), std::to_string(coins));
}

}  // namespace Kestrom
