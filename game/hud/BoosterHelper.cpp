/*
 * Keeps the player's timed boosters as records with a start, an end and a seen flag, and answers
 * queries by comparing these with the game clock. Changes follow one path: find the record, alter
 * it, save, then raise the event where there is one. Nothing here removes a record: an ended
 * booster stays in the map with its EndDate passed. The free booster is started through
 * ActivateBooster like any other, while its waiting time runs from LastFreeBoosterTime in the same
 * user data.
 */
#include "game/hud/BoosterHelper.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/core/TimeSystem.h"
#include "game/core/UserDataSystem.h"
#include "game/data/Balancing.h"
#include "game/hud/BoosterEvents.h"
#include "game/services/GameServices.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

namespace {

// The draw takes its range from this table's size, so a kind added here joins it and changes the
// odds. Give it a case in GetFreeBoosterDuration too, or it gets the fallback of 30 minutes.
constexpr std::array<E_BoostType, 4> kFreeBoosters{E_BoostType::Boost_DiceMatch, E_BoostType::Boost_JackpotHeist,
                                                   E_BoostType::Boost_LuckyRoll, E_BoostType::Boost_CoinUp};

UserData& Record() { return GameServices::UDS().GetUD(); }

void Save() { GameServices::UDS().Save(false); }

// Returns a pointer into the user data itself, so a write through it changes the player's record
// and needs a Save. Null means the kind has no record; an expired booster still has one.
BoostRecord* Find(E_BoostType boostType) {
  auto& boosters = Record().BoosterRecordMap;
  auto it = boosters.find(boostType);
  return it == boosters.end() ? nullptr : &it->second;
}

std::string TimeText(const eng::DateTime& time) { return time.ToString("HH:mm:ss"); }

// A positive span rounded up to whole units of `unitTicks`.
int CeilUnits(eng::TimeSpan span, std::int64_t unitTicks) {
  const std::int64_t ticks = span.Ticks();
  if (ticks <= 0) return 0;
  // Adding unitTicks - 1 before the integer division rounds up: with a unit of 60, 61 gives (61 +
  // 59) / 60 = 2, while 60 gives 119 / 60 = 1.
  return static_cast<int>((ticks + unitTicks - 1) / unitTicks);
}

// The gold-rush record when the gold rush is active; the warnings of a refused change otherwise.
BoostRecord* ActiveGoldRush(const char* refusal) {
  // This check already implies a record, so the null check below only matters if the two lookups
  // disagree. The refusal text is the caller's, to tell a failed reset from a failed extension.
  if (!BoosterHelper::IsBoosterActive(E_BoostType::Boost_GoldRush)) {
    eng::Log::Warning(std::string_view(refusal));
    return nullptr;
  }
  BoostRecord* record = Find(E_BoostType::Boost_GoldRush);
  if (!record) eng::Log::Warning("[BoosterHelper] GoldRush booster record not found");
  return record;
}

}  // namespace

void BoosterHelper::ActivateBooster(E_BoostType boostType, int durationMinutes) {
  const eng::DateTime now = TimeSystem::GetCurTime();
  const std::string name = EnumToString(boostType);
  // The record declared here stays in scope for the else branches, which use it to tell an expired
  // booster from one without a record. The comparison is strict: at exactly EndDate the booster
  // counts as expired and restarts.
  if (BoostRecord* record = Find(boostType); record && now < record->EndDate) {
    // Counts from the old end, not from now, so unused time is kept: 10 minutes left plus 30 gives
    // 40.
    record->EndDate = record->EndDate.AddMinutes(durationMinutes);
    eng::Log::Info("[BoosterHelper] Extended {0} for {1} minutes. New end: {2}", name, durationMinutes,
                   record->EndDate.ToString());
  } else if (record) {
    record->StartDate = now;
    record->EndDate = now.AddMinutes(durationMinutes);
    // Clearing the flag brings the red dot back for the new run; the extension above leaves it as
    // it was.
    record->IsChecked = false;
    eng::Log::Info("[BoosterHelper] Reactivated expired {0} for {1} minutes", name, durationMinutes);
  } else {
    BoostRecord fresh;
    fresh.BoostType = boostType;
    fresh.StartDate = now;
    fresh.EndDate = now.AddMinutes(durationMinutes);
    fresh.IsChecked = false;
    Record().BoosterRecordMap[boostType] = std::move(fresh);
    eng::Log::Info("[BoosterHelper] Activated new {0} for {1} minutes", name, durationMinutes);
  }
  Save();
  // Raised last, because handlers run inside this call and may query or change the booster: they
  // must find the finished record.
  BoosterEvents::TriggerActivated(boostType, durationMinutes);
}

bool BoosterHelper::IsBoosterActive(E_BoostType boostType) {
  const BoostRecord* record = Find(boostType);
  return record && TimeSystem::GetCurTime() < record->EndDate;
}

eng::TimeSpan BoosterHelper::GetRemainingTime(E_BoostType boostType) {
  const BoostRecord* record = Find(boostType);
  if (!record) return eng::TimeSpan::Zero;
  const eng::TimeSpan left = record->EndDate - TimeSystem::GetCurTime();
  // Clamped, so callers can treat zero as "no time left" and need not handle negative spans.
  return left > eng::TimeSpan::Zero ? left : eng::TimeSpan::Zero;
}

int BoosterHelper::GetRemainingMinutes(E_BoostType boostType) {
  return CeilUnits(GetRemainingTime(boostType), eng::TimeSpan::TicksPerMinute);
}

int BoosterHelper::GetRemainingSeconds(E_BoostType boostType) {
  return CeilUnits(GetRemainingTime(boostType), eng::TimeSpan::TicksPerSecond);
}

void BoosterHelper::DeactivateBooster(E_BoostType boostType) {
  BoostRecord* record = Find(boostType);
  if (!record) return;
  // Since active means now < EndDate, an end equal to now takes effect at once. There is no check
  // for activity: a booster that has already run out also gets the new end and raises the event,
  // which is how the button's tick closes an expired one.
  record->EndDate = TimeSystem::GetCurTime();
  eng::Log::Info("[BoosterHelper] Deactivated {0}", EnumToString(boostType));
  Save();
  BoosterEvents::TriggerDeactivated(boostType);
}

void BoosterHelper::DeactivateAllBoosters() {
  const eng::DateTime now = TimeSystem::GetCurTime();
  // Records that had already expired are moved to the same end as well.
  for (auto& [type, record] : Record().BoosterRecordMap) record.EndDate = now;
  eng::Log::Info("[BoosterHelper] Deactivated all boosters");
  Save();
}

std::vector<E_BoostType> BoosterHelper::GetActiveBoosters() {
  // One clock reading serves the whole loop, so all kinds are judged at the same moment.
  const eng::DateTime now = TimeSystem::GetCurTime();
  std::vector<E_BoostType> active;
  std::string names;
  for (const auto& [type, record] : Record().BoosterRecordMap) {
    if (!(now < record.EndDate)) continue;
    active.push_back(type);
    if (!names.empty()) names += ", ";
    names += EnumToString(type);
  }
  eng::Log::Info("[BoosterHelper] GetActiveBoosters - Found {0} active boosters: {1}", active.size(), names);
  return active;
}

eng::DateTime BoosterHelper::GetStartTime(E_BoostType boostType) {
  const BoostRecord* record = Find(boostType);
  return record ? record->StartDate : eng::DateTime::MinValue;
}

eng::DateTime BoosterHelper::GetEndTime(E_BoostType boostType) {
  const BoostRecord* record = Find(boostType);
  return record ? record->EndDate : eng::DateTime::MinValue;
}

float BoosterHelper::GetProgress(E_BoostType boostType) {
  const BoostRecord* record = Find(boostType);
  if (!record) return 0.f;
  const eng::DateTime now = TimeSystem::GetCurTime();
  if (!(now < record->EndDate)) return 1.f;
  // The span covers extensions, so extending lowers the progress: 15 of 30 minutes is 0.5, and
  // after 30 more are added it is 15 / 60 = 0.25.
  const double total = (record->EndDate - record->StartDate).TotalSeconds();
  // Reached when the start is not before the end although the end is still ahead; it keeps the
  // division below from using zero or a negative span.
  if (total <= 0) return 1.f;
  const double passed = (now - record->StartDate).TotalSeconds();
  // The lower bound matters when the clock reads earlier than StartDate, which makes the passed
  // time negative.
  return std::clamp(static_cast<float>(passed / total), 0.f, 1.f);
}

bool BoosterHelper::TryParseBoostType(const std::string& customData, E_BoostType& boostType) {
  // Set before any check, so the output holds a defined kind even when the result is false.
  boostType = E_BoostType::Boost_DiceMatch;
  if (customData.empty()) return false;
  std::optional<E_BoostType> parsed = EnumTryParse<E_BoostType>(customData, true);
  if (!parsed) return false;
  boostType = *parsed;
  return true;
}

bool BoosterHelper::ResetGoldRushTimer(std::optional<int> durationMinutes) {
  BoostRecord* record = ActiveGoldRush("[BoosterHelper] Cannot reset GoldRush timer - booster is not active");
  if (!record) return false;
  // Only an absent value means the default; an explicit 0 is used as given.
  const int minutes = durationMinutes.value_or(GOLD_RUSH_DEFAULT_MINUTES);
  const eng::DateTime now = TimeSystem::GetCurTime();
  record->StartDate = now;
  record->EndDate = now.AddMinutes(minutes);
  record->IsChecked = false;
  Save();
  eng::Log::Info("[BoosterHelper] GoldRush timer reset! New duration: {0} minutes (ends at {1})", minutes,
                 TimeText(record->EndDate));
  BoosterEvents::TriggerActivated(E_BoostType::Boost_GoldRush, minutes);
  return true;
}

bool BoosterHelper::ExtendGoldRush(int additionalMinutes) {
  BoostRecord* record = ActiveGoldRush("[BoosterHelper] Cannot extend GoldRush timer - booster is not active");
  if (!record) return false;
  // Labels need no event for this: they read EndDate again at each refresh.
  record->EndDate = record->EndDate.AddMinutes(additionalMinutes);
  Save();
  eng::Log::Info("[BoosterHelper] GoldRush extended by {0} minutes (new end: {1})", additionalMinutes,
                 TimeText(record->EndDate));
  return true;
}

int BoosterHelper::GetFreeBoosterDuration(E_BoostType boostType) {
  switch (boostType) {
    case E_BoostType::Boost_DiceMatch:
      return 30;
    case E_BoostType::Boost_JackpotHeist:
      return 30;
    case E_BoostType::Boost_LuckyRoll:
      return 15;
    case E_BoostType::Boost_CoinUp:
      return 10;
    case E_BoostType::Boost_GoldRush:
      return GOLD_RUSH_DEFAULT_MINUTES;
  }
  // Reached only by a value that matches none of the enumerators above, which an enum variable can
  // still hold.
  return 30;
}

void BoosterHelper::MarkAsChecked(E_BoostType boostType) {
  BoostRecord* record = Find(boostType);
  if (!record) return;
  // The flag holds until a restart or a gold-rush reset clears it; an extension does not.
  record->IsChecked = true;
  Save();
  eng::Log::Info("[BoosterHelper] {0} marked as checked", EnumToString(boostType));
}

bool BoosterHelper::ShouldShowRedDot(E_BoostType boostType) {
  const BoostRecord* record = Find(boostType);
  return record && IsBoosterActive(boostType) && !record->IsChecked;
}

eng::TimeSpan BoosterHelper::GetTimeUntilNextFreeBooster() {
  const eng::DateTime last = Record().LastFreeBoosterTime;
  // MinValue stands for "never given" and makes the booster due at once. Otherwise a claim at
  // 10:00 leaves 1.5 hours at 12:30 and zero from 14:00 on.
  if (last == eng::DateTime::MinValue) return eng::TimeSpan::Zero;
  const eng::TimeSpan left = last.AddHours(FREE_BOOSTER_INTERVAL_HOURS) - TimeSystem::GetCurTime();
  return left > eng::TimeSpan::Zero ? left : eng::TimeSpan::Zero;
}

// Exact equality is enough because the time left is clamped to zero.
bool BoosterHelper::CanClaimFreeBooster() { return GetTimeUntilNextFreeBooster() == eng::TimeSpan::Zero; }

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
  // ActivateBooster saved before LastFreeBoosterTime was set, so this second save is needed to
  // include it.
  Save();
  eng::Log::Info("[BoosterHelper] Free booster claimed: {0} for {1} minutes", EnumToString(boostType), minutes);
  return true;
}

void BoosterHelper::InitializeFreeBoosterSystem(bool isNewUser) {
  UserData& record = Record();
  if (isNewUser) {
    // A time already set is kept, so calling this again does not push the first free booster
    // further back.
    if (record.LastFreeBoosterTime != eng::DateTime::MinValue) return;
    const eng::DateTime now = TimeSystem::GetCurTime();
    record.LastFreeBoosterTime = now;
    Save();
    // The "4 hours" is fixed text, while the time shown comes from FREE_BOOSTER_INTERVAL_HOURS;
    // change both together.
    eng::Log::Info("[BoosterHelper] New user detected. Free booster will be available after 4 hours (at {0})",
                   TimeText(now.AddHours(FREE_BOOSTER_INTERVAL_HOURS)));
    return;
  }
  // Nothing is written here: the time stays MinValue, which CanClaimFreeBooster already accepts.
  if (Balancing::IsBoosterUnlock() && record.LastFreeBoosterTime == eng::DateTime::MinValue)
    eng::Log::Info("[BoosterHelper] Free booster system initialized. User can claim immediately.");
}
