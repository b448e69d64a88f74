/*
 * Counts completed periods with a persistent timer in place of a slot event. Loading either
 * continues the saved timer or, after too long a gap, clears the count and starts afresh. Update
 * steps the timer, whose end raises the count and starts the next period while the target is not
 * reached.
 */
#include "game/slot_tools/DaysRowAchievement.h"

#include "engine/core/Log.h"
#include "engine/time/DateTime.h"

#include <algorithm>

namespace Kestrom {

void DaysRowAchievement::TimerLog(const std::string& text) const {
  if (dLog) eng::Log::Info(text);
}

void DaysRowAchievement::Load() {
  IsWork = false;
  Achievement::Load();
}

void DaysRowAchievement::Listen() {
  if (!GlobalTimer::Exist(timerName)) {
    TimerLog(GetUniqueName() + "timer not exist: " + timerName);
    StartNewTimer();
    return;
  }
  TimerLog(GetUniqueName() + " timer exist: " + timerName);
  const eng::DateTime now = deviceClock ? deviceClock() : eng::DateTime::NowFromSystem();
  const eng::TimeSpan elapsed = now - GlobalTimer::GetLastTick(timerName, deviceClock);
  // Negative settings count as 0. The default 24 h gives 86400 s; a gap of exactly that length
  // still keeps the count.
  const double period = std::max(0, hours) * 3600.0 + std::max(0, minutes) * 60.0;
  if (elapsed.TotalSeconds() > period) {
    TimerLog(GetUniqueName() + " interrupted, timespan: " + elapsed.ToString());
    ResetCurrentCount();
    StartNewTimer();
  } else {
    TimerLog(GetUniqueName() + " not interrupted, timespan: " + elapsed.ToString());
    StartExistingTimer();
  }
}

void DaysRowAchievement::Update() {
  if (!IsWork || !gTimer) return;
  // The step can end the period, and that handler replaces the timer while its own Update is still
  // running. The flag makes Replace keep the old one alive until the call has returned.
  stepping_ = true;
  gTimer->Update();
  stepping_ = false;
  retired_.reset();
}

void DaysRowAchievement::Replace(std::unique_ptr<GlobalTimer> timer) {
  if (stepping_ && gTimer) retired_ = std::move(gTimer);
  gTimer = std::move(timer);
  Attach();
}

void DaysRowAchievement::Attach() {
  const eng::Ref<DaysRowAchievement> self(this);
  gTimer->TickRestDaysHourMinSecEvent.Add([self](int d, int h, int m, float s) {
    if (DaysRowAchievement* a = self.TryGet()) a->TickRestDaysHourMinSecHandler(d, h, m, s);
  });
  gTimer->TimePassedEvent.Add([self](double init, double real) {
    if (DaysRowAchievement* a = self.TryGet()) a->TimePassedHandler(init, real);
  });
  IsWork = true;
}

void DaysRowAchievement::StartNewTimer() {
  TimerLog("start new");
  const int h = std::max(0, hours), m = std::max(0, minutes);
  // Split into days, hours and minutes for the timer: 25 h 30 min is 1530 minutes, which gives 1
  // day, 1 hour and 30 minutes.
  const int totalMinutes = h * 60 + m;
  Replace(std::make_unique<GlobalTimer>(timerName, static_cast<float>(totalMinutes / 1440),
                                        static_cast<float>(totalMinutes % 1440 / 60),
                                        static_cast<float>(totalMinutes % 60), 0.f, deviceClock));
}

void DaysRowAchievement::StartExistingTimer() { Replace(std::make_unique<GlobalTimer>(timerName, deviceClock)); }

void DaysRowAchievement::TickRestDaysHourMinSecHandler(int d, int h, int m, float s) {
  RestDays = static_cast<float>(d);
  RestHours = static_cast<float>(h);
  RestMinutes = static_cast<float>(m);
  RestSeconds = s;
  TickRestDaysHourMinSecEvent.Invoke(d, h, m, s);
}

void DaysRowAchievement::TimePassedHandler(double /*initTime*/, double /*realTime*/) {
  TimerLog(GetUniqueName() + " time passed");
  // Cleared first, because a new timer sets it again when attached. At the target none is started,
  // so it stays false and Update stops stepping.
  IsWork = false;
  IncCurrentCount();
  TimePassEvent.Invoke();
  if (CurrentCount < targetCount) StartNewTimer();
}

}  // namespace Kestrom
