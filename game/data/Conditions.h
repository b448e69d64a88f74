#pragma once
// The unlock conditions of boosters, timed events and the roll multiplier: all open together
// when the onboarding is complete.
class Conditions {
 public:
  static bool IsBoosterUnlock();
  static bool IsEventUnlocked();
  static bool IsRollDiceMultUnlock();
};
