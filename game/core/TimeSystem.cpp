#include "game/core/TimeSystem.h"

#include "engine/config/Environment.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/net/WebRequest.h"
#include "engine/reactive/Observables.h"

#include <exception>
#include <string>

eng::DateTime TimeSystem::timeUTC;
bool TimeSystem::isLocalTime = false;
bool TimeSystem::hasBase = false;
bool TimeSystem::IsInit = false;

void TimeSystem::UseDeviceClock() {
  timeUTC = eng::DateTime::UtcNowFromSystem().ToLocalTime();
  isLocalTime = true;
  hasBase = true;
}

eng::DateTime TimeSystem::TimeUTC() {
  if (!hasBase) UseDeviceClock();
  return timeUTC;
}

void TimeSystem::SetTimeUTC(eng::DateTime value) {
  timeUTC = value;
  hasBase = true;
}

bool TimeSystem::IsLocalTime() {
  if (!hasBase) UseDeviceClock();
  return isLocalTime;
}

std::optional<eng::DateTime> TimeSystem::ParseDateHeader(std::string_view header) {
  auto parsed = eng::DateTime::TryParseExact(header, "ddd, dd MMM yyyy HH:mm:ss 'GMT'",
                                             eng::DateTimeStyles::AssumeUniversal | eng::DateTimeStyles::AdjustToUniversal);
  if (!parsed) return std::nullopt;
  return eng::DateTime::SpecifyKind(*parsed, eng::DateTimeKind::Utc).ToLocalTime();
}

eng::Task<void> TimeSystem::ReadClockAsync() {
  std::string server;
  double timeout = 0;
  try {
    const eng::Settings& settings = eng::Environment::Get().GetSettings();
    server = settings.GetString("time.server");
    timeout = settings.GetDouble("time.timeout_seconds");
  } catch (const std::exception& e) {
    eng::Log::Warning("[TimeSystem] Network time unavailable ({}), using the device clock", e.what());
    UseDeviceClock();
    IsInit = true;
    co_return;
  }
  co_await ReadClockAsync(std::move(server), timeout);
}

eng::Task<void> TimeSystem::ReadClockAsync(std::string server, double timeoutSeconds) {
  // Until the answer arrives the device clock stands in.
  if (!hasBase) UseDeviceClock();
  std::string failure;
  try {
    eng::WebRequestOptions options;
    options.url = std::move(server);
    options.timeoutSeconds = timeoutSeconds;
    eng::WebResponse response = co_await eng::WebRequest::SendAsync(options);
    if (!response.Ok()) {
      failure = response.status == 0 ? response.error : "status " + std::to_string(response.status);
    } else if (auto header = response.Header("date"); !header) {
      failure = "the response has no date header";
    } else if (auto parsed = ParseDateHeader(*header); !parsed) {
      failure = "the date header \"" + *header + "\" is not in the expected form";
    } else {
      timeUTC = *parsed;
      isLocalTime = false;
      hasBase = true;
    }
  } catch (const eng::OperationCanceled&) {
    throw;
  } catch (const std::exception& e) {
    failure = e.what();
  }
  if (!failure.empty()) {
    eng::Log::Warning("[TimeSystem] Network time unavailable ({}), using the device clock", failure);
    UseDeviceClock();
  }
  IsInit = true;
}

void TimeSystem::GetGoogleTime() { ReadClockAsync().Forget(); }

eng::DateTime TimeSystem::GetCurTime() {
  double seconds = 0;
  if (eng::Engine* engine = eng::Engine::TryGet()) seconds = engine->RealtimeSinceStartup();
  return TimeUTC().AddSeconds(seconds);
}

void TimeSystem::AddDay(int day) { SetTimeUTC(TimeUTC().AddDays(day)); }

void TimeSystem::AddHour(int hour) { SetTimeUTC(TimeUTC().AddHours(hour)); }

eng::Observable<float> TimeSystem::CreateCountDownObservable(float countTime) {
  return eng::Observables::Create<float>([countTime](eng::Observer<float> observer) -> eng::Subscription {
    if (!(countTime > 0)) {
      observer.OnCompleted();
      return {};
    }
    observer.OnNext(countTime);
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

void TimeSystem::Reset() {
  timeUTC = eng::DateTime();
  isLocalTime = false;
  hasBase = false;
  IsInit = false;
}
