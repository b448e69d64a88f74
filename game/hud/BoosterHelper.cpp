#include "game/hud/BoosterHelper.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/core/GameRoot.h"
#include "game/core/TimeSystem.h"
#include "game/core/UserDataSystem.h"
#include "game/data/Balancing.h"
#include "game/hud/BoosterEvents.h"

#include <array>

namespace {

constexpr std::array<E_BoostType, 4> kFreeBoosters{E_BoostType::Boost_DiceMatch, E_BoostType::Boost_JackpotHeist,
                                                   E_BoostType::Boost_LuckyRoll, E_BoostType::Boost_CoinUp};

UserData& Record() { return GameRoot::UDS().GetUD(); }

std::string TimeText(const eng::DateTime& time) { return time.ToString("HH:mm:ss"); }

}  // namespace

void BoosterHelper::ActivateBooster(E_BoostType boostType, int durationMinutes) {
  const eng::DateTime now = TimeSystem::GetCurTime();
  auto& boosters = Record().BoosterRecordMap;
  auto it = boosters.find(boostType);
  const std::string name = EnumToString(boostType);
  if (it != boosters.end() && now < it->second.EndDate) {
    it->second.EndDate = it->second.EndDate.AddMinutes(durationMinutes);
    eng::Log::Info("[BoosterHelper] Extended {} for {} minutes. New end: {}", name, durationMinutes,
                   it->second.EndDate.ToString());
  } else if (it != boosters.end()) {
    it->second.StartDate = now;
    it->second.EndDate = now.AddMinutes(durationMinutes);
    it->second.IsChecked = false;
    eng::Log::Info("[BoosterHelper] Reactivated expired {} for {} minutes", name, durationMinutes);
  } else {
    BoostRecord record;
    record.BoostType = boostType;
    record.StartDate = now;
    record.EndDate = now.AddMinutes(durationMinutes);
    record.IsChecked = false;
    boosters[boostType] = std::move(record);
    eng::Log::Info("[BoosterHelper] Activated new {} for {} minutes", name, durationMinutes);
  }
  GameRoot::UDS().Save(false);
  BoosterEvents::TriggerActivated(boostType, durationMinutes);
}

bool BoosterHelper::IsBoosterActive(E_BoostType boostType) {
  const auto& boosters = Record().BoosterRecordMap;
  auto it = boosters.find(boostType);
  return it != boosters.end() && TimeSystem::GetCurTime() < it->second.EndDate;
}

bool BoosterHelper::TryParseBoostType(const std::string& customData, E_BoostType& boostType) {
  boostType = E_BoostType::Boost_DiceMatch;
  if (customData.empty()) return false;
  std::optional<E_BoostType> parsed = EnumTryParse<E_BoostType>(customData, true);
  if (!parsed) return false;
  boostType = *parsed;
  return true;
}

bool BoosterHelper::CanClaimFreeBooster() {
  const eng::DateTime last = Record().LastFreeBoosterTime;
  if (last == eng::DateTime::MinValue) return true;
  return last.AddHours(FREE_BOOSTER_INTERVAL_HOURS) - TimeSystem::GetCurTime() <= eng::TimeSpan::Zero;
}

int BoosterHelper::GetFreeBoosterDuration(E_BoostType boostType) {
  switch (boostType) {
    case E_BoostType::Boost_LuckyRoll: return 15;
    case E_BoostType::Boost_CoinUp: return 10;
    case E_BoostType::Boost_GoldRush: return 720;
    default: return 30;
  }
}

E_BoostType BoosterHelper::GetRandomBoosterExcludingGoldRush() {
  return kFreeBoosters[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(kFreeBoosters.size())))];
}

bool BoosterHelper::CheckAndClaimFreeBooster() {
  if (!Balancing::IsBoosterUnlock() || !CanClaimFreeBooster()) return false;
  const eng::DateTime now = TimeSystem::GetCurTime();
  const E_BoostType boostType = GetRandomBoosterExcludingGoldRush();
  const int minutes = GetFreeBoosterDuration(boostType);
  ActivateBooster(boostType, minutes);
  Record().LastFreeBoosterTime = now;
  GameRoot::UDS().Save(false);
  eng::Log::Info("[BoosterHelper] Free booster claimed: {} for {} minutes", EnumToString(boostType), minutes);
  return true;
}

void BoosterHelper::InitializeFreeBoosterSystem(bool isNewUser) {
  UserData& record = Record();
  if (isNewUser) {
    if (record.LastFreeBoosterTime != eng::DateTime::MinValue) return;
    const eng::DateTime now = TimeSystem::GetCurTime();
    record.LastFreeBoosterTime = now;
    GameRoot::UDS().Save(false);
    eng::Log::Info("[BoosterHelper] New user detected. Free booster will be available after 4 hours (at {})",
                   TimeText(now.AddHours(FREE_BOOSTER_INTERVAL_HOURS)));
    return;
  }
  if (Balancing::IsBoosterUnlock() && record.LastFreeBoosterTime == eng::DateTime::MinValue)
    eng::Log::Info("[BoosterHelper] Free booster system initialized. User can claim immediately.");
}
