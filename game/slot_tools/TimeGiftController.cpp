/*
 * Runs a named countdown and turns its end into a ready gift. Start picks a saved or a new timer,
 * Attach hooks the timer's tick and end events to the handlers here, and Update drives it frame by
 * frame. The handlers copy the rest time into the fields and pass the events on to listeners;
 * collecting clears the gift and begins the next countdown.
 */
#include "game/slot_tools/TimeGiftController.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/slot/kestrom/SlotPlayer.h"
#include "game/slot_tools/SingleInstance.h"

#include <fmt/format.h>

namespace Kestrom {

TimeGiftController* TimeGiftController::Instance() { return SingleInstance<TimeGiftController>::Get(); }

void TimeGiftController::Awake() { SingleInstance<TimeGiftController>::Claim(*this); }

void TimeGiftController::OnDestroy() { SingleInstance<TimeGiftController>::Release(*this); }

void TimeGiftController::Start() {
  HaveGift = false;
  // A timer begun by a call before Start is kept, as Attach has already set IsWork.
  if (IsWork) return;
  if (countGlobalTime && GlobalTimer::Exist(giftTimerName))
    StartExistingTimer();
  else
    StartNewTimer();
}

void TimeGiftController::Update() {
  if (IsWork && gTimer) gTimer->Update();
}

void TimeGiftController::Attach() {
  // The callbacks reach the controller through a Ref, so one that fires after it is gone does
  // nothing.
  const eng::Ref<TimeGiftController> self(this);
  gTimer->TickRestDaysHourMinSecEvent.Add([self](int d, int h, int m, float s) {
    if (TimeGiftController* c = self.TryGet()) c->TickRestDaysHourMinSecHandler(d, h, m, s);
  });
  gTimer->TimePassedEvent.Add([self](double init, double real) {
    if (TimeGiftController* c = self.TryGet()) c->TimePassedHandler(init, real);
  });
  IsWork = true;
}

void TimeGiftController::StartNewTimer() {
  if (debug) eng::Log::Info("start new");
  // A negative giftTime counts as 0. The minutes are split by whole-number division: 1500 gives 1
  // day (1500 / 1440), 1 hour (60 / 60) and 0 minutes.
  const int total = std::max(0, giftTime);
  gTimer = std::make_unique<GlobalTimer>(giftTimerName, static_cast<float>(total / 1440),
                                         static_cast<float>(total % 1440 / 60), static_cast<float>(total % 60), 0.f,
                                         deviceClock);
  Attach();
}

void TimeGiftController::StartExistingTimer() {
  gTimer = std::make_unique<GlobalTimer>(giftTimerName, deviceClock);
  Attach();
}

void TimeGiftController::TickRestDaysHourMinSecHandler(int d, int h, int m, float s) {
  RestDays = static_cast<float>(d);
  RestHours = static_cast<float>(h);
  RestMinutes = static_cast<float>(m);
  RestSeconds = s;
  TickRestDaysHourMinSecEvent.Invoke(d, h, m, s);
}

void TimeGiftController::TimePassedHandler(double initTime, double realTime) {
  HaveGift = true;
  eng::Log::Info(fmt::format("Time Passed event : {0} : {1}", initTime, realTime));
  RaiseGiftEvent.Invoke(true);
}

void TimeGiftController::Restart() {
  // Listeners hear false only if a gift was ready; a restart in mid-countdown raises nothing.
  if (HaveGift) {
    HaveGift = false;
    RaiseGiftEvent.Invoke(false);
  }
  StartNewTimer();
}

void TimeGiftController::ApplyReward(int& coins) {
  // The amount is drawn and handed back even when there is no player to credit.
  coins = eng::Random::Range(minCoins, maxCoins);
  if (SlotPlayer* p = SlotPlayer::Instance()) p->AddCoins(coins);
  Restart();
}

}  // namespace Kestrom
