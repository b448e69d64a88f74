/*
 * Keeps one clock base per engine and derives the current time from it by adding the engine's real
 * seconds since start-up. GetGoogleTime starts the reading, which checks for a simulated clock,
 * fetches the settings and then asks the server; a usable Date header replaces the base, and a
 * failure puts the device clock there. Getters called before any base exists set the device clock
 * first. isInit is set at the end of a reading on both the success and the fallback path.
 */
#include "game/core/TimeSystem.h"

#include "engine/config/Environment.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/net/WebRequest.h"
#include "engine/reactive/Observables.h"

#include <fmt/format.h>

#include <exception>
#include <string>

// hasBase tells whether timeUTC holds a usable value yet; isInit tells whether a reading has
// finished. They are separate because the device clock can supply a base long before the server
// answers.
struct TimeSystem::State {
  explicit State(eng::Engine&) {}
  eng::DateTime timeUTC;
  bool isLocalTime = false;
  bool hasBase = false;
  bool isInit = false;
};

TimeSystem::State& TimeSystem::Clock() { return eng::Engine::Get().Service<State>(); }

bool TimeSystem::IsInit() { return Clock().isInit; }

// Overwrites whatever base is stored, including one set through SetTimeUTC.
void TimeSystem::UseDeviceClock() {
  Clock().timeUTC = eng::DateTime::UtcNowFromSystem().ToLocalTime();
  Clock().isLocalTime = true;
  Clock().hasBase = true;
}

void TimeSystem::SetIsLocalTime(bool isLocalTime) { Clock().isLocalTime = isLocalTime; }

eng::DateTime TimeSystem::TimeUTC() {
  if (!Clock().hasBase) UseDeviceClock();
  return Clock().timeUTC;
}

// The source flag is left alone, so IsLocalTime does not report that the base was set by hand.
void TimeSystem::SetTimeUTC(eng::DateTime value) {
  Clock().timeUTC = value;
  Clock().hasBase = true;
}

bool TimeSystem::IsLocalTime() {
  if (!Clock().hasBase) UseDeviceClock();
  return Clock().isLocalTime;
}

namespace {

// A server time outside these years is no clock reading: the calendar's edges overflow later
// date arithmetic.
constexpr int kFirstPlausibleYear = 2000;
constexpr int kLastPlausibleYear = 2199;

// The header "ddd, dd MMM yyyy HH:mm:ss 'GMT'" as universal time.
std::optional<eng::DateTime> ParseUtcDateHeader(std::string_view header) {
  auto parsed =
      eng::DateTime::TryParseExact(header, "ddd, dd MMM yyyy HH:mm:ss 'GMT'",
                                   eng::DateTimeStyles::AssumeUniversal | eng::DateTimeStyles::AdjustToUniversal);
  if (!parsed) return std::nullopt;
  // Marks the value as UTC so that the later ToLocalTime converts from the right kind.
  return eng::DateTime::SpecifyKind(*parsed, eng::DateTimeKind::Utc);
}

}  // namespace

// Only the form is checked here; the limits on the year apply in ReadClockAsync alone.
std::optional<eng::DateTime> TimeSystem::ParseDateHeader(std::string_view header) {
  auto utc = ParseUtcDateHeader(header);
  if (!utc) return std::nullopt;
  return utc->ToLocalTime();
}

eng::Task<void> TimeSystem::ReadClockAsync() {
  // A simulated run keeps to its own device clock: the server's time would make it unrepeatable.
  if (eng::Engine::Get().GetClock().IsSimulated()) {
    eng::Log::Warning("[TimeSystem] Network time unavailable (simulated time), using the device clock");
    UseDeviceClock();
    Clock().isInit = true;
    co_return;
  }
  std::string server;
  double timeout = 0;
  // Both settings are read inside the try, so a failure to read either ends in the device clock
  // with isInit set, and no request is sent.
  try {
    const eng::Settings& settings = eng::Environment::Get().GetSettings();
    server = settings.GetString("time.server");
    timeout = settings.GetDouble("time.timeout_seconds");
  } catch (const std::exception& e) {
    eng::Log::Warning("[TimeSystem] Network time unavailable ({}), using the device clock", e.what());
    UseDeviceClock();
    Clock().isInit = true;
    co_return;
  }
  co_await ReadClockAsync(std::move(server), timeout);
}

eng::Task<void> TimeSystem::ReadClockAsync(std::string server, double timeoutSeconds) {
  // Until the answer arrives the device clock stands in.
  if (!Clock().hasBase) UseDeviceClock();
  // Each check below stores its reason here, and a stored reason leads to the device clock after
  // the try block.
  std::string failure;
  try {
    eng::WebRequestOptions options;
    options.url = std::move(server);
    options.timeoutSeconds = timeoutSeconds;
    // Only the headers are read: however long the body, the transfer ends where it starts.
    options.maxBodyBytes = 0;
    eng::WebResponse response = co_await eng::WebRequest::SendAsync(options);
    if (!response.Ok()) {
      // With status 0 there is no HTTP status to report, so the response's own error text is used;
      // otherwise the reason reads like "status 503".
      failure = response.status == 0 ? response.error : "status " + std::to_string(response.status);
    } else if (auto header = response.Header("date"); !header) {
      failure = "the response has no date header";
    } else if (auto utc = ParseUtcDateHeader(*header); !utc) {
      failure = "the date header \"" + *header + "\" is not in the expected form";
    } else if (utc->Year() < kFirstPlausibleYear || utc->Year() > kLastPlausibleYear) {
      failure = fmt::format("the date header \"{}\" lies outside the years {} to {}", *header, kFirstPlausibleYear,
                            kLastPlausibleYear);
    } else {
      // The base changes only after the status, header, form and year checks have passed, so a bad
      // answer cannot leave a half-updated clock.
      Clock().timeUTC = utc->ToLocalTime();
      Clock().isLocalTime = false;
      Clock().hasBase = true;
    }
  } catch (const eng::OperationCanceled&) {
    // Passed on to the awaiting code: neither the fallback nor isInit = true below runs for a
    // cancelled reading.
    throw;
  } catch (const std::exception& e) {
    failure = e.what();
  }
  if (!failure.empty()) {
    eng::Log::Warning("[TimeSystem] Network time unavailable ({}), using the device clock", failure);
    UseDeviceClock();
  }
  Clock().isInit = true;
}

// Returns without waiting for the reading; IsInit shows when it has finished.
void TimeSystem::GetGoogleTime() { ReadClockAsync().Forget(); }

eng::DateTime TimeSystem::GetCurTime() {
  double seconds = 0;
  if (eng::Engine* engine = eng::Engine::TryGet()) seconds = engine->RealtimeSinceStartup();
  return TimeUTC().AddSeconds(seconds);
}

// Moves the stored base, so GetCurTime shifts by the same amount; a negative number goes back. A
// later reading that replaces the base discards the shift.
void TimeSystem::AddDay(int day) { SetTimeUTC(TimeUTC().AddDays(day)); }

void TimeSystem::AddHour(int hour) { SetTimeUTC(TimeUTC().AddHours(hour)); }

eng::Observable<float> TimeSystem::CreateCountDownObservable(float countTime) {
  return eng::Observables::Create<float>([countTime](eng::Observer<float> observer) -> eng::Subscription {
    // Written as a negation so that NaN also completes at once, as zero and negative times do.
    if (!(countTime > 0)) {
      observer.OnCompleted();
      return {};
    }
    observer.OnNext(countTime);
    // Ticks count from 0, hence the + 1. A countTime of 3 emits 3 at once, then 2 and 1; the third
    // tick gives 0, which ends the stream unseen. A countTime of 2.5 emits 2.5, 1.5 and 0.5.
    return eng::Observables::Interval(1.0)
        .Select([countTime](long tick) { return countTime - static_cast<float>(tick + 1); })
        .TakeWhile([](const float& left) { return left > 0; })
        .Subscribe(std::move(observer));
  });
}

eng::DateTime TimeSystem::GetConvertUSTimeFromString(std::string_view strTime) {
  auto parsed = eng::DateTime::TryParse(strTime);
  return parsed ? *parsed : eng::DateTime::MinValue;
}
