#pragma once
// A named countdown kept in the local preference store (start, end and last tick as date-times in
// the general form), so it survives restarts. Its owner drives Update() every frame. It reads the
// device's local clock; the clock can be handed in (tests).
#include "engine/time/DateTime.h"
#include "game/slot/kestrom/Notification.h"

#include <functional>
#include <string>

namespace Kestrom {

class GlobalTimer {
 public:
  using Clock = std::function<eng::DateTime()>;
  static constexpr const char* endTickSavePrefix = "_endTick";
  static constexpr const char* startTickSavePrefix = "_startTick";
  static constexpr const char* lastTickSavePrefix = "_lastTick";

  // A new countdown (any saved one of that name is replaced).
  GlobalTimer(std::string timerName, float daySpan, float hoursSpan, float minutesSpan, float secondsSpan,
              Clock clock = nullptr);
  // Continues a saved countdown; without its saved entries it sets nothing.
  explicit GlobalTimer(std::string timerName, Clock clock = nullptr);

  void Update();

  static bool Exist(const std::string& timerName);
  static eng::DateTime GetLastTick(const std::string& timerName, const Clock& clock = nullptr);
  static eng::DateTime GetStartTick(const std::string& timerName, const Clock& clock = nullptr);
  static eng::DateTime GetEndTick(const std::string& timerName, const Clock& clock = nullptr);
  static void RemoveTimerPrefs(const std::string& timerName);
  void RemoveTimerPrefs() { RemoveTimerPrefs(name); }

  void PassedTime(int& d, int& h, int& m, float& s) const;
  void RestTime(int& d, int& h, int& m, float& s) const;
  bool IsTimePassed() const { return isTimePassed_; }
  double InitTime() const { return initTime_; }

  std::string name = "timer_default";
  eng::DateTime startDT, lastDT, endDT, currentDT;
  std::string endTickSaveKey, startTickSaveKey, lastTickSaveKey;
  int days = 0, hours = 0, minutes = 0;
  float seconds = 0;
  int rest_days = 0, rest_hours = 0, rest_minutes = 0;
  float rest_seconds = 0;
  double dTimeSec = 0;
  Notification<double> TickPassedSecondsEvent;
  Notification<double> TickRestSecondsEvent;
  Notification<int, int, int, float> TickPassedDaysHourMinSecEvent;
  Notification<int, int, int, float> TickRestDaysHourMinSecEvent;
  Notification<double, double> TimePassedEvent;

 private:
  eng::DateTime Now() const;
  void BuildKeys();
  static eng::DateTime ReadDate(const std::string& key, const Clock& clock);
  static void WriteDate(const std::string& key, eng::DateTime value);

  Clock clock_;
  double initTime_ = 0;
  bool isTimePassed_ = false;
};

}  // namespace Kestrom
