#pragma once
// The timed coin gift: a persistent countdown (giftTime minutes, named giftTimerName) whose end
// makes a gift ready (HaveGift, RaiseGiftEvent(true)); collecting it (ApplyReward) adds a random
// minCoins..maxCoins - 1 to the package player's coins and starts the next countdown. With
// countGlobalTime a saved countdown continues across starts; otherwise every start begins afresh.
// One per running engine: a later one destroys its own object. The countdown reads the device
// clock, which can be handed in (deviceClock).
#include "engine/core/Component.h"
#include "game/slot/kestrom/GlobalTimer.h"
#include "game/slot/kestrom/Notification.h"

#include <memory>
#include <string>

namespace Kestrom {

class TimeGiftController : public eng::Component {
 public:
  std::string giftTimerName = "gift_timer";
  int giftTime = 20;
  bool countGlobalTime = false;
  int minCoins = 10;
  int maxCoins = 20;
  std::unique_ptr<GlobalTimer> gTimer;
  bool debug = true;
  // The device clock of the countdown (none: the system's).
  GlobalTimer::Clock deviceClock;

  bool IsWork = false;
  float RestMinutes = 0, RestSeconds = 0, RestDays = 0, RestHours = 0;
  bool HaveGift = false;
  Notification<int, int, int, float> TickRestDaysHourMinSecEvent;
  Notification<bool> RaiseGiftEvent;

  // The running engine's gift controller, or null.
  static TimeGiftController* Instance();

  void ApplyReward(int& coins);
  void Restart();
  void StartNewTimer();
  void StartExistingTimer();
  void TickRestDaysHourMinSecHandler(int d, int h, int m, float s);
  void TimePassedHandler(double initTime, double realTime);

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Attach();
};

}  // namespace Kestrom
