#pragma once
// Rules over the player's timed boosters (UserData::BoosterRecordMap) on the game clock: start,
// extend or restart a booster, whether one is active, and the free booster every 4 hours. Every
// change saves without the file. Main thread only.
#include "game/core/E_BoostType.h"

#include <string>

class BoosterHelper {
 public:
  static constexpr int FREE_BOOSTER_INTERVAL_HOURS = 4;

  // An active booster is extended by the minutes; an expired or missing one starts now for the
  // minutes (not seen yet). Saves and raises BoosterEvents' activation.
  static void ActivateBooster(E_BoostType boostType, int durationMinutes);
  // The booster's record exists and the game clock is before its end.
  static bool IsBoosterActive(E_BoostType boostType);
  // Empty text: false (and Boost_DiceMatch); otherwise the member name in any letter case, or a
  // number.
  static bool TryParseBoostType(const std::string& customData, E_BoostType& boostType);
  // When boosters are unlocked and 4 hours have passed since the last free booster: a random
  // booster other than the gold rush for its free minutes; returns whether one was given.
  static bool CheckAndClaimFreeBooster();
  // A new player's free-booster clock starts now (the first one comes 4 hours later).
  static void InitializeFreeBoosterSystem(bool isNewUser);

 private:
  static bool CanClaimFreeBooster();
  static int GetFreeBoosterDuration(E_BoostType boostType);
  static E_BoostType GetRandomBoosterExcludingGoldRush();
};
