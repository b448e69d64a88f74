/*
 * Counts down by comparing clock readings with a fixed end time, so time spent with the program
 * closed counts as well. One constructor saves a fresh start and end, the other reads them back,
 * and Update() does the rest: it raises the tick events, and at the end it deletes the saved
 * entries and raises TimePassedEvent once. The saved entries are found by the timer's name plus a
 * suffix, so two timers with the same name share them.
 */
#include "game/slot/kestrom/GlobalTimer.h"

#include "engine/core/Log.h"
#include "engine/time/TimeSpan.h"
#include "game/core/LocalPreferences.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Kestrom {
namespace {
// Holds no fraction of a second, so a continued timer works with whole-second start and end times.
constexpr const char* kGeneralFormat = "MM/dd/yyyy HH:mm:ss";

eng::DateTime DeviceNow(const GlobalTimer::Clock& clock) { return clock ? clock() : eng::DateTime::NowFromSystem(); }

void Split(eng::TimeSpan span, int& d, int& h, int& m, float& s) {
  d = span.Days();
  h = span.Hours();
  m = span.Minutes();
  // Takes the ticks beyond the last full minute and rounds them to whole seconds, so s runs from 0
  // to 60: 59.7 s gives 60 and leaves m as it is.
  s = static_cast<float>(
      std::round(static_cast<double>(span.Ticks() % eng::TimeSpan::TicksPerMinute) / eng::TimeSpan::TicksPerSecond));
}
}  // namespace

eng::DateTime GlobalTimer::Now() const { return DeviceNow(clock_); }

void GlobalTimer::BuildKeys() {
  endTickSaveKey = name + endTickSavePrefix;
  startTickSaveKey = name + startTickSavePrefix;
  lastTickSaveKey = name + lastTickSavePrefix;
}

GlobalTimer::GlobalTimer(std::string timerName, float daySpan, float hoursSpan, float minutesSpan, float secondsSpan,
                         Clock clock)
    : name(std::move(timerName)), clock_(std::move(clock)) {
  // Each part is clamped by itself before adding, and only days have no upper limit: 1 hour and 90
  // minutes give 3600 + 3600 = 7200 s. Negative parts count as 0.
  initTime_ = std::max(static_cast<double>(daySpan), 0.0) * 86400.0 +
              std::clamp(static_cast<double>(hoursSpan), 0.0, 24.0) * 3600.0 +
              std::clamp(static_cast<double>(minutesSpan), 0.0, 60.0) * 60.0 +
              std::clamp(static_cast<double>(secondsSpan), 0.0, 60.0);
  isTimePassed_ = false;
  BuildKeys();
  RemoveTimerPrefs(name);
  startDT = lastDT = currentDT = Now();
  endDT = startDT.AddSeconds(initTime_);
  WriteDate(startTickSaveKey, startDT);
  WriteDate(endTickSaveKey, endDT);
  WriteDate(lastTickSaveKey, lastDT);
  eng::Log::Info("-------------------- new timer: " + name + " ; initTime: " + std::to_string(initTime_) +
                 " ;startTD: " + startDT.ToString() + " ;endTD: " + endDT.ToString() + " -----------------------");
}

GlobalTimer::GlobalTimer(std::string timerName, Clock clock) : name(std::move(timerName)), clock_(std::move(clock)) {
  // Leaves the key strings empty, which is how Update() knows that there is nothing to run.
  if (!Exist(name)) return;
  BuildKeys();
  // Starts from now and not from the saved last tick, so the first tick comes a second after
  // continuing.
  lastDT = currentDT = Now();
  startDT = ReadDate(startTickSaveKey, clock_);
  endDT = ReadDate(endTickSaveKey, clock_);
  // The length itself is not saved, so it is worked out from the two dates.
  initTime_ = (endDT - startDT).TotalSeconds();
  eng::Log::Info("-------------------- continue timer: " + name + " ; end time: " + endDT.ToString() +
                 " ------------------------");
}

void GlobalTimer::Update() {
  if (isTimePassed_ || endTickSaveKey.empty()) return;
  currentDT = Now();
  dTimeSec = (currentDT - lastDT).TotalSeconds();
  if (dTimeSec >= 1.0) {
    // Set to the current time, not moved on by one second, so a 5 s pause yields one tick and not
    // five.
    lastDT = currentDT;
    WriteDate(lastTickSaveKey, lastDT);
    Split(currentDT - startDT, days, hours, minutes, seconds);
    const eng::TimeSpan rest = currentDT < endDT ? endDT - currentDT : eng::TimeSpan::Zero;
    Split(rest, rest_days, rest_hours, rest_minutes, rest_seconds);
    TickPassedSecondsEvent.Invoke((currentDT - startDT).TotalSeconds());
    TickRestSecondsEvent.Invoke(rest.TotalSeconds());
    TickPassedDaysHourMinSecEvent.Invoke(days, hours, minutes, seconds);
    TickRestDaysHourMinSecEvent.Invoke(rest_days, rest_hours, rest_minutes, rest_seconds);
  }
  // Checked on each call, outside the one-second block, so the end does not wait for the next
  // tick.
  if (currentDT >= endDT) {
    RemoveTimerPrefs(name);
    // The entries are gone and the flag is set before the event, so a listener can save a new
    // timer under the same name without losing it here.
    isTimePassed_ = true;
    TimePassedEvent.Invoke(initTime_, (currentDT - startDT).TotalSeconds());
  }
}

// Gives the values of the last tick, like RestTime(); both give zeros until the first tick.
void GlobalTimer::PassedTime(int& d, int& h, int& m, float& s) const {
  d = days;
  h = hours;
  m = minutes;
  s = seconds;
}

void GlobalTimer::RestTime(int& d, int& h, int& m, float& s) const {
  d = rest_days;
  h = rest_hours;
  m = rest_minutes;
  s = rest_seconds;
}

bool GlobalTimer::Exist(const std::string& timerName) {
  auto& prefs = LocalPreferences::Get();
  return prefs.HasKey(timerName + endTickSavePrefix) && prefs.HasKey(timerName + startTickSavePrefix) &&
         prefs.HasKey(timerName + lastTickSavePrefix);
}

// A missing or unreadable date reads as the current time, so GetEndTick() for an unknown name
// looks like a timer ending now.
eng::DateTime GlobalTimer::ReadDate(const std::string& key, const Clock& clock) {
  const std::string text = LocalPreferences::Get().GetString(key, "");
  if (text.empty()) return DeviceNow(clock);
  if (auto parsed = eng::DateTime::TryParseExact(text, kGeneralFormat)) return *parsed;
  eng::Log::Info(text + "--> Bad Format");
  return DeviceNow(clock);
}

void GlobalTimer::WriteDate(const std::string& key, eng::DateTime value) {
  LocalPreferences::Get().SetString(key, value.ToString(kGeneralFormat));
}

eng::DateTime GlobalTimer::GetLastTick(const std::string& timerName, const Clock& clock) {
  return ReadDate(timerName + lastTickSavePrefix, clock);
}
eng::DateTime GlobalTimer::GetStartTick(const std::string& timerName, const Clock& clock) {
  return ReadDate(timerName + startTickSavePrefix, clock);
}
eng::DateTime GlobalTimer::GetEndTick(const std::string& timerName, const Clock& clock) {
  return ReadDate(timerName + endTickSavePrefix, clock);
}

void GlobalTimer::RemoveTimerPrefs(const std::string& timerName) {
  auto& prefs = LocalPreferences::Get();
  for (const char* suffix : {endTickSavePrefix, startTickSavePrefix, lastTickSavePrefix})
    if (prefs.HasKey(timerName + suffix)) prefs.DeleteKey(timerName + suffix);
}

}  // namespace Kestrom
