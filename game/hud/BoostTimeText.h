#pragma once
// The remaining-time text of a booster, shared by its button and its popup: "00:00" when the
// booster is not active or has no time left; from one day on the days-and-hours pattern, from one
// hour the hours-and-minutes one, else minutes and seconds. Each pattern is a localization term
// with two "{0}" placeholders, filled left to right with two-digit numbers.
#include "engine/time/TimeSpan.h"
#include "game/core/E_BoostType.h"

#include <string>

class BoostTimeText {
 public:
  static constexpr const char* NO_TIME = "00:00";

  // The text for the booster now (BoosterHelper's activity and remaining time).
  static std::string For(E_BoostType boostType);
  // The text for a remaining time (`active` false gives "00:00").
  static std::string Format(bool active, const eng::TimeSpan& remaining);
  // `pattern` with its first "{0}" replaced by `first` and the next by `second` ("{0:D2}").
  static std::string Fill(const std::string& pattern, long long first, long long second);
};
