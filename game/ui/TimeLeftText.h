#pragma once
// The time-left text of every timed thing on screen (boosters, events, their buttons and popups):
// "00:00" when nothing is left; from one day on the days-and-hours term, from one hour the
// hours-and-minutes one, else minutes and seconds. Each term has two "{0}" places, filled left to
// right with whole numbers of at least two digits (the smaller unit is what remains of the
// larger: 3 days 5 h 20 min gives 03 and 05).
#include "engine/time/TimeSpan.h"

#include <string>

class TimeLeftText {
 public:
  static constexpr const char* NO_TIME = "00:00";

  static std::string Format(const eng::TimeSpan& left);
  // `pattern` with its first "{0}" replaced by `first` and the next by `second` ("{0:D2}").
  static std::string Fill(const std::string& pattern, long long first, long long second);
};
