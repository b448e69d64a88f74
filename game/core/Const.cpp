/*
 * Works out the 09:00 resets, draws random numbers, tags and nicknames, reads colours and
 * settings, and sends analytics events. The period checks feed the moment of an action into the
 * same reset functions that give the next reset, then compare the result with TimeSystem's clock,
 * so both always agree on where a period ends. Random texts and the player number draw on
 * eng::Crypto, while country and nickname picks use eng::Random. The engine's services are looked
 * up on each call and nothing is cached here.
 */
#include "game/core/Const.h"

#include "engine/assets/Assets.h"
#include "engine/config/Device.h"
#include "engine/config/Environment.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/LogFailure.h"
#include "engine/core/Random.h"
#include "engine/core/Scheduler.h"
#include "engine/storage/Crypto.h"
#include "game/core/CoreLinks.h"
#include "game/core/IGameAnalytics.h"
#include "game/core/NamesList.h"
#include "game/core/TimeSystem.h"
#include "game/core/UserDataSystem.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <stdexcept>

namespace {

std::string Setting(const char* key) { return eng::Environment::Get().GetSettings().GetString(key); }

eng::DateTime At0900(int year, int month, int day, eng::DateTimeKind kind) {
  return eng::DateTime(year, month, day, 9, 0, 0, kind);
}

// The three special characters must stay last: a plain draw uses only the first 61 entries (10
// digits, 25 capitals, 26 small letters).
constexpr std::string_view kAlphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVXYZabcdefghijklmnopqrstuvwxyz-._";
constexpr size_t kPlainAlphabetSize = 61;
constexpr std::array<const char*, 7> kCountries = {"KR", "JP", "US", "UK", "VN", "TW", "CN"};

}  // namespace

std::string Const::APPSFLYER_DEV_KEY() { return Setting("attribution.dev_key"); }
std::string Const::APPSFLYER_APPLE_APP_ID() { return Setting("attribution.apple_app_id"); }
std::string Const::MAX_SDK_KEY() { return Setting("ads.sdk_key"); }

eng::Color Const::ParseColor(std::string_view hex) {
  eng::Color color = eng::Color::Black();
  // The explicit black keeps the result independent of whatever a failed parse left in color.
  if (!eng::TryParseHtmlColor(hex, color)) return eng::Color::Black();
  return color;
}

eng::Color Const::GetColor(GameData::ConfigKey key) {
  CoreLinks* links = CoreLinks::TryGet();
  // configText is tested before the call because an empty std::function throws
  // std::bad_function_call.
  return ParseColor(links && links->configText ? links->configText(key) : std::string());
}

std::int64_t Const::GetUUID() {
  for (;;) {
    eng::Bytes bytes = eng::Crypto::IdentifierBytes(sizeof(std::uint64_t));
    std::uint64_t bits = 0;
    std::memcpy(&bits, bytes.data(), sizeof(bits));
    // Clearing the top bit keeps the signed value from being negative: eight 0xFF bytes give
    // 9223372036854775807. A zero result is drawn again.
    auto value = static_cast<std::int64_t>(bits & 0x7FFF'FFFF'FFFF'FFFFull);
    if (value != 0) return value;
  }
}

bool Const::CheckInternetConnection() {
  return !TimeSystem::IsLocalTime() && eng::Device::InternetReachability() != eng::NetworkReachability::NotReachable;
}

eng::DateTime Const::GetNextResetTime() { return GetNextResetTime(TimeSystem::GetCurTime()); }

eng::DateTime Const::GetNextResetTime(eng::DateTime date) {
  eng::DateTime day = date.Date();
  // The hour alone decides: 08:59 on 5 May gives 5 May 09:00, while exactly 09:00 already gives 6
  // May 09:00.
  if (date.Hour() >= 9) day = day.AddDays(1);
  return At0900(day.Year(), day.Month(), day.Day(), date.Kind());
}

eng::DateTime Const::GetNextResetTime(E_ResetType resetType) {
  return GetNextResetTime(resetType, TimeSystem::GetCurTime());
}

eng::DateTime Const::GetNextResetTime(E_ResetType resetType, eng::DateTime date) {
  switch (resetType) {
    case E_ResetType::Daily:
      return GetNextResetTime(date);
    case E_ResetType::Weekly:
      return GetNextMonday(date);
    case E_ResetType::Monthly:
      return GetNextMonth(date);
    default:
      // This branch ignores date and reads the clock.
      return TimeSystem::GetCurTime();
  }
}

eng::DateTime Const::GetNextMonday(eng::DateTime date) {
  eng::DateTime d = date.Date();
  int dayOfWeek = static_cast<int>(d.DayOfWeek());
  // Days to the coming Monday, counting Sunday as 0: Sunday gives 8 % 7 = 1, Monday 0, Saturday 2.
  eng::DateTime m = d.AddDays((8 - dayOfWeek) % 7);
  // Only a date that is itself a Monday can give m == d; from 09:00 on, its reset has passed and
  // the next is a week later.
  if (m == d && date.Hour() > 8) m = m.AddDays(7);
  return At0900(m.Year(), m.Month(), m.Day(), date.Kind());
}

eng::DateTime Const::GetNextMonth(eng::DateTime date) {
  // The first 1st-of-month 09:00 strictly after date: the 1st before 09:00 resets that day.
  eng::DateTime candidate = At0900(date.Year(), date.Month(), 1, date.Kind());
  if (candidate > date) return candidate;
  // Adding a month to the 1st is exact, as every month has one: 1 March 09:00 gives 1 April 09:00.
  return candidate.AddMonths(1);
}

bool Const::IsAlreadyDo(E_ResetType resetType, eng::DateTime time) {
  switch (resetType) {
    case E_ResetType::Daily:
      return IsAlreadyDoToday(time);
    case E_ResetType::Weekly:
      return IsAlreadyDoThisWeek(time);
    case E_ResetType::Monthly:
      return IsAlreadyDoThisMonth(time);
    default:
      return false;
  }
}

bool Const::IsAlreadyDoToday(eng::DateTime time) {
  if (time <= eng::DateTime::MinValue) return false;
  // The reset is counted from time, not from now: something done Monday at 10:00 counts until
  // Tuesday 09:00, that instant included.
  return TimeSystem::GetCurTime() <= GetNextResetTime(time);
}

bool Const::IsAlreadyDoThisWeek(eng::DateTime time) {
  if (time <= eng::DateTime::MinValue) return false;
  return TimeSystem::GetCurTime() <= GetNextMonday(time);
}

bool Const::IsAlreadyDoThisMonth(eng::DateTime time) {
  if (time <= eng::DateTime::MinValue) return false;
  return TimeSystem::GetCurTime() <= GetNextMonth(time);
}

std::string Const::GenerateRandomString(int length, bool withSpecialChar) {
  if (length <= 0) throw std::invalid_argument("Expected nonce to have positive length");
  const size_t size = withSpecialChar ? kAlphabet.size() : kPlainAlphabetSize;
  std::string result;
  result.reserve(static_cast<size_t>(length));
  int remaining = length;
  while (remaining > 0) {
    eng::Bytes bytes = eng::Crypto::IdentifierBytes(16);
    for (std::uint8_t b : bytes) {
      if (remaining == 0) break;
      // Bytes at or above size are dropped rather than wrapped with a modulo, which would favour
      // the first 12 characters (256 = 4 x 61 + 12). A plain draw therefore keeps about 3.8 of
      // every 16 bytes, and the outer loop fetches more until length is reached.
      if (b < size) {
        result.push_back(kAlphabet[b]);
        --remaining;
      }
    }
  }
  return result;
}

std::string Const::GenerateUserTag(bool randomLocale) {
  std::string country;
  if (randomLocale) {
    // The upper bound has to be exclusive here, since index 7 would lie past the seven entries.
    country = kCountries[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(kCountries.size())))];
  } else {
    country = Setting("ads.country_code");
    // Taking unsigned char matters: std::toupper is undefined for negative char values.
    std::transform(country.begin(), country.end(), country.begin(), [](unsigned char c) { return std::toupper(c); });
  }
  return "#" + country + "_" + GenerateRandomString(6, false);
}

eng::Task<std::vector<std::string>> Const::GetRandomNicknames(int nbNames) {
  std::vector<std::string> result;
  try {
    std::shared_ptr<const eng::TextAsset> resource;
    try {
      eng::Assets& assets = eng::Engine::Get().Service<eng::Assets>();
      resource = co_await assets.LoadAssetAsync<eng::TextAsset>("Texts/NameList");
    } catch (const eng::AssetNotFound& e) {
      eng::Log::Warning("[Const] No nickname resource: {}", e.what());
      // A missing resource ends here with a warning and an empty list, apart from the general
      // failure path below.
      co_return result;
    }
    std::vector<std::string> pool = nlohmann::json::parse(resource->text).get<NamesList>().names;
    for (int i = 0; i < nbNames; ++i) {
      // A tag takes nothing from the pool, so the pool may hold fewer than nbNames names and still
      // suffice.
      if (eng::Random::Value() < 0.3f) {
        result.push_back(GenerateUserTag(true));
        continue;
      }
      // Caught by the catch-all below, which logs it and drops the names gathered so far.
      if (pool.empty())
        throw std::runtime_error("the nickname pool ran out after " + std::to_string(i) + " of " +
                                 std::to_string(nbNames) + " names");
      auto index = static_cast<size_t>(eng::Random::Range(0, static_cast<int>(pool.size())));
      result.push_back(std::move(pool[index]));
      // Erasing the moved-from entry keeps an emptied string from being picked later.
      pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(index));
    }
  } catch (const eng::OperationCanceled&) {
    // Cancellation is passed on to the awaiting caller instead of being logged as a failure.
    throw;
  } catch (...) {
    eng::LogFailure("[Const] GetRandomNicknames failed: ");
    // Callers get the full list or none, never a partial one.
    result.clear();
  }
  co_return result;
}

bool Const::IsNewUser() {
  const UserDataSystem* uds = UserDataSystem::TryCurrent();
  return uds && uds->IsNewUser();
}

void Const::SendLog(std::string eventName, std::vector<OvParameter> parameters, bool withDefaultLog, bool) {
  // The texts are moved into the coroutine, which may still be waiting after the caller has
  // returned.
  SendLogAsync(std::move(eventName), std::move(parameters), withDefaultLog).Forget();
}

eng::Task<void> Const::SendLogAsync(std::string eventName, std::vector<OvParameter> parameters, bool withDefaultLog) {
  try {
    if (withDefaultLog) {
      auto rootReady = [] {
        // The service is looked up again on each test, so the wait also covers one that is created
        // later.
        UserDataSystem* uds = UserDataSystem::TryCurrent();
        return uds && uds->IsRootReady();
      };
      co_await eng::WaitUntil(rootReady);
      UserData& userData = UserDataSystem::Current().GetUD();
      // Read after the wait, so stage and level are those at sending time, not when SendLog was
      // called.
      parameters.emplace_back("stage", userData.StageRecord.Stage);
      parameters.emplace_back("level", userData.StarCount);
    }
    CoreLinks* links = CoreLinks::TryGet();
    if (!links || !links->analytics) throw std::logic_error("no analytics facade is connected");
    // eventName is not moved, because the failure log below still needs it.
    links->analytics->SendEvent(eventName, std::move(parameters));
  } catch (const eng::OperationCanceled&) {
    // The engine stopped while waiting: nothing to send any more.
  } catch (...) {
    eng::LogFailure(fmt::format("[Const] SendLog {} failed: ", eventName));
  }
}
