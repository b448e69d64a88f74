#pragma once
// The days-in-a-row achievement ("daysrow"): one count for every period (hours h minutes m, 24 h
// by default) that ends on its persistent timer ("slot_daysrowachievement_timer") while it is
// loaded, or that ended while the app was closed; the count falls back to 0 when more than one
// period passed since the timer's last saved tick. Its timer messages follow its own dLog. The
// timer reads the device clock, which can be handed in (deviceClock).
#include "game/slot/kestrom/GlobalTimer.h"
#include "game/slot_tools/Achievement.h"

#include <memory>
#include <string>

namespace Kestrom {

class DaysRowAchievement : public Achievement {
 public:
  Notification<> TimePassEvent;
  Notification<int, int, int, float> TickRestDaysHourMinSecEvent;
  int hours = 24;
  int minutes = 0;
  std::unique_ptr<GlobalTimer> gTimer;
  std::string timerName = "slot_daysrowachievement_timer";
  bool dLog = true;
  float RestDays = 0, RestHours = 0, RestMinutes = 0, RestSeconds = 0;
  bool IsWork = false;
  GlobalTimer::Clock deviceClock;

  std::string GetUniqueName() const override { return "daysrow"; }
  void Load() override;
  void StartNewTimer();
  void StartExistingTimer();
  void TickRestDaysHourMinSecHandler(int d, int h, int m, float s);
  void TimePassedHandler(double initTime, double realTime);

 protected:
  void Listen() override;
  void Update() override;

 private:
  void TimerLog(const std::string& text) const;
  // Takes the new timer; one replaced from inside its own step is kept until that step returns.
  void Replace(std::unique_ptr<GlobalTimer> timer);
  void Attach();

  std::unique_ptr<GlobalTimer> retired_;
  bool stepping_ = false;
};

}  // namespace Kestrom
