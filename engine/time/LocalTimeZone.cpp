#include "engine/time/LocalTimeZone.h"

#include <ctime>

namespace eng {

namespace {

struct ZoneState {
  std::int64_t offset = 0;
  bool daylight = false;
};

ZoneState StateAt(std::int64_t utcSeconds) {
  const auto t = static_cast<std::time_t>(utcSeconds);
  std::tm parts{};
  if (localtime_r(&t, &parts) == nullptr) return {};
  return ZoneState{parts.tm_gmtoff, parts.tm_isdst > 0};
}

}  // namespace

std::int64_t LocalTimeZone::OffsetAtUtc(std::int64_t utcSeconds) {
  tzset();
  return StateAt(utcSeconds).offset;
}

std::int64_t LocalTimeZone::UtcFromLocal(std::int64_t localSeconds) {
  tzset();
  // Zone offsets stay within a day of universal time, and rules change at most once within a
  // few days, so the offsets in force two days either side are the only candidates.
  constexpr std::int64_t kTwoDays = 2 * 86400;
  const ZoneState candidates[] = {StateAt(localSeconds - kTwoDays), StateAt(localSeconds),
                                  StateAt(localSeconds + kTwoDays)};
  bool found = false;
  ZoneState best{};
  for (const ZoneState& c : candidates) {
    const ZoneState actual = StateAt(localSeconds - c.offset);
    if (actual.offset != c.offset) continue;  // this offset does not produce that wall time
    // Two valid readings: prefer standard time.
    if (!found || (best.daylight && !actual.daylight)) best = actual;
    found = true;
  }
  if (!found) {
    // The wall time falls in a gap: use the standard offset of the surrounding rules.
    best = candidates[0];
    for (const ZoneState& c : candidates) {
      if (!c.daylight) {
        best = c;
        break;
      }
    }
  }
  return localSeconds - best.offset;
}

}  // namespace eng
