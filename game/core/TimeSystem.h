#pragma once
// The game's clock: one reading of a web server's Date header at start-up (or the device clock
// when that fails), plus the real time since the application started.
//
// Until the reading completes the base is the device's local time (IsLocalTime true, IsInit
// false), so the clock never reads as the minimum date; the reading replaces the base when it
// arrives. The base is local time; nothing of the clock is saved. The clock's state belongs to
// the running engine: a new engine starts with no base and no reading.
#include "engine/core/Task.h"
#include "engine/reactive/Observable.h"
#include "engine/time/DateTime.h"

#include <optional>
#include <string>
#include <string_view>

class TimeSystem {
 public:
  // The clock base (local time).
  static eng::DateTime TimeUTC();
  static void SetTimeUTC(eng::DateTime value);
  // True while the base comes from the device clock.
  static bool IsLocalTime();
  // False until the reading has completed (successfully or not).
  static bool IsInit();

  // Starts the one reading: a GET of the setting "time.server" with the time-out
  // "time.timeout_seconds"; only the response header "date" is read (the transfer ends before
  // the body). Every failure, a server time outside the years 2000 to 2199 included, falls back
  // to the device clock; nothing reaches the caller. On a simulated engine clock the server is not
  // read: the device clock is used at once (logged as the fall-back).
  static void GetGoogleTime();
  // The same reading as an awaitable task (it never fails); the second form takes the server
  // and the time-out instead of the settings.
  static eng::Task<void> ReadClockAsync();
  static eng::Task<void> ReadClockAsync(std::string server, double timeoutSeconds);

  // The base plus the real seconds since the application started.
  static eng::DateTime GetCurTime();
  static void AddDay(int day);
  static void AddHour(int hour);

  // Emits countTime at once, then countTime - 1, countTime - 2, ... once a second of game time,
  // and completes instead of emitting the first value that is not above 0.
  static eng::Observable<float> CreateCountDownObservable(float countTime);

  // United States English date and time conventions; the minimum date when the text does not
  // parse.
  static eng::DateTime GetConvertUSTimeFromString(std::string_view strTime);

  // The exact header form "ddd, dd MMM yyyy HH:mm:ss 'GMT'" read as universal time and
  // converted to local time; nothing when it does not match.
  static std::optional<eng::DateTime> ParseDateHeader(std::string_view header);

 private:
  friend struct TimeSystemTestAccess;
  struct State;
  static State& Clock();
  static void UseDeviceClock();
  static void SetIsLocalTime(bool isLocalTime);
};
