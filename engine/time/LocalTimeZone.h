#pragma once
// The device's local time zone, read through the C library (TZ decides; it is re-read on
// every call, so a changed zone takes effect at once). Times are whole seconds since
// 1970-01-01 00:00:00.
#include <cstdint>

namespace eng {

class LocalTimeZone {
 public:
  // Offset of local time from universal time at a universal instant, in seconds.
  static std::int64_t OffsetAtUtc(std::int64_t utcSeconds);
  // The universal instant of a local wall-clock time. A time that occurs twice is taken as
  // standard time; a time that does not occur is converted with the standard offset.
  static std::int64_t UtcFromLocal(std::int64_t localSeconds);
};

}  // namespace eng
