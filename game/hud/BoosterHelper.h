#pragma once
// Rules over the player's timed boosters (UserData::BoosterRecordMap) on the game clock
// (TimeSystem::GetCurTime): start, extend, restart and end a booster, query it, keep the "seen"
// flag behind the booster buttons' red dots, and give the free booster at most every 4 hours.
// A booster is active while now < its EndDate. Nothing runs on a timer: expiry is a comparison at
// each query. Every change saves without the file (UserDataSystem::Save(false)) and finishes its
// record change before it raises its BoosterEvents event, so handlers may call back in.
// Main thread only.
#include "engine/time/DateTime.h"
#include "engine/time/TimeSpan.h"
#include "game/core/E_BoostType.h"

#include <optional>
#include <string>
#include <vector>

class BoosterHelper {
 public:
  static constexpr int FREE_BOOSTER_INTERVAL_HOURS = 4;
  static constexpr int GOLD_RUSH_DEFAULT_MINUTES = 720;

  // Active: the end moves by the minutes (start and seen flag stay). Expired: starts again now for
  // the minutes, not seen (custom data stays). No record: a new one. Then saves and raises the
  // activation with the minutes. Negative minutes move the end backwards.
  static void ActivateBooster(E_BoostType boostType, int durationMinutes);
  // A record exists and now < its EndDate.
  static bool IsBoosterActive(E_BoostType boostType);
  // EndDate - now when positive; zero otherwise or without a record.
  static eng::TimeSpan GetRemainingTime(E_BoostType boostType);
  // The remaining time rounded up to whole minutes and seconds (1 s left: 1 minute).
  static int GetRemainingMinutes(E_BoostType boostType);
  static int GetRemainingSeconds(E_BoostType boostType);
  // With a record: ends it now, saves and raises the deactivation. Without one: nothing.
  static void DeactivateBooster(E_BoostType boostType);
  // Ends every booster now and saves; raises no event (the buttons notice on their next tick).
  static void DeactivateAllBoosters();
  // The active kinds in enumeration order.
  static std::vector<E_BoostType> GetActiveBoosters();
  // The record's start and end; DateTime::MinValue without a record.
  static eng::DateTime GetStartTime(E_BoostType boostType);
  static eng::DateTime GetEndTime(E_BoostType boostType);
  // The share of the booster's time that has passed, in [0, 1]: 0 without a record, 1 once it is
  // not active or when its span is not positive.
  static float GetProgress(E_BoostType boostType);
  // Empty text: false (and Boost_DiceMatch); otherwise the member name in any letter case, or a
  // number.
  static bool TryParseBoostType(const std::string& customData, E_BoostType& boostType);

  // Only while the gold rush is active: it starts again now for the minutes (720 without them),
  // not seen; saves and raises the activation; true. Otherwise a warning and false.
  static bool ResetGoldRushTimer(std::optional<int> durationMinutes = std::nullopt);
  // Only while the gold rush is active: its end moves by the minutes; saves; true (no event, the
  // seen flag stays). Otherwise a warning and false.
  static bool ExtendGoldRush(int additionalMinutes);
  static int GetGoldRushDuration() { return GOLD_RUSH_DEFAULT_MINUTES; }
  // The free booster's minutes by kind (30 for a kind outside the table).
  static int GetFreeBoosterDuration(E_BoostType boostType);

  // With a record: seen (no red dot until the next start), saves. Without one: nothing.
  static void MarkAsChecked(E_BoostType boostType);
  // Active and not seen since its last start.
  static bool ShouldShowRedDot(E_BoostType boostType);

  // Zero when no free booster was ever given; else the time left of the 4 hours since the last.
  static eng::TimeSpan GetTimeUntilNextFreeBooster();
  static bool CanClaimFreeBooster();
  // One of Boost_DiceMatch, Boost_JackpotHeist, Boost_LuckyRoll, Boost_CoinUp, each 1/4 (the
  // engine random source).
  static E_BoostType GetRandomBoosterExcludingGoldRush();
  // When boosters are unlocked and the free booster is due: a random kind for its free minutes
  // (extending it when active), the free-booster clock set to now; true. Otherwise false.
  static bool CheckAndClaimFreeBooster();
  // At load. A new player who never had a free booster: the clock starts now (the first comes 4
  // hours later). An existing one who never had one: only logged (the claim follows).
  static void InitializeFreeBoosterSystem(bool isNewUser);
};
