#pragma once
// A date and time of day: 100-nanosecond ticks since 0001-01-01 00:00:00 (proleptic
// Gregorian calendar) up to 9999-12-31 23:59:59.9999999, with a kind telling whether it is
// universal time, local time, or unspecified.
//
// Comparisons and differences look at the ticks only; the kind is ignored. Results outside
// the range throw std::out_of_range. The local time zone is the C library's (the TZ
// environment variable decides).
//
// Formatting and parsing follow the invariant culture (English month and day names, "/" as
// the date separator, ":" as the time separator). Format letters: yyyy yy y (year), MMMM MMM
// MM M (month), dddd ddd dd d (day, day name), HH H hh h (hour), mm m, ss s, f..fffffff and
// F..FFFFFFF (fractions), tt t (AM/PM), zzz zz z (offset), K (zone: "Z", "+09:00" or
// nothing), g (era), '...' / "..." literals, \x escapes, %x for a single specifier. A
// one-letter format is a standard form: d D f F g G m M o O r R s t T u U y Y.
#include "engine/time/DateTimeStyles.h"
#include "engine/time/TimeSpan.h"

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };

enum class DayOfWeek { Sunday = 0, Monday = 1, Tuesday = 2, Wednesday = 3, Thursday = 4, Friday = 5, Saturday = 6 };

class DateTime {
 public:
  static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;      // 9999-12-31 23:59:59.9999999
  static constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;  // 1970-01-01 00:00:00

  static const DateTime MinValue;
  static const DateTime MaxValue;

  // MinValue, Unspecified.
  constexpr DateTime() noexcept = default;
  // Throws std::out_of_range when ticks are outside [0, MaxTicks].
  explicit DateTime(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
  // Each field is checked; std::out_of_range names the first bad one.
  DateTime(int year, int month, int day, DateTimeKind kind = DateTimeKind::Unspecified);
  DateTime(int year, int month, int day, int hour, int minute, int second,
           DateTimeKind kind = DateTimeKind::Unspecified);
  DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
           DateTimeKind kind = DateTimeKind::Unspecified);

  static DateTime SpecifyKind(DateTime value, DateTimeKind kind) noexcept { return DateTime(value.ticks_, kind, 0); }

  constexpr std::int64_t Ticks() const noexcept { return ticks_; }
  constexpr DateTimeKind Kind() const noexcept { return kind_; }

  int Year() const noexcept;
  int Month() const noexcept;
  int Day() const noexcept;
  int Hour() const noexcept { return static_cast<int>(ticks_ / TimeSpan::TicksPerHour % 24); }
  int Minute() const noexcept { return static_cast<int>(ticks_ / TimeSpan::TicksPerMinute % 60); }
  int Second() const noexcept { return static_cast<int>(ticks_ / TimeSpan::TicksPerSecond % 60); }
  int Millisecond() const noexcept { return static_cast<int>(ticks_ / TimeSpan::TicksPerMillisecond % 1000); }
  eng::DayOfWeek DayOfWeek() const noexcept;
  int DayOfYear() const noexcept;
  // Midnight of the same day, same kind.
  DateTime Date() const noexcept;
  TimeSpan TimeOfDay() const noexcept { return TimeSpan(ticks_ % TimeSpan::TicksPerDay); }

  DateTime AddTicks(std::int64_t ticks) const;
  // The real-number adds take the whole units exactly and round the fraction of a unit to
  // the nearest tick (halves away from zero).
  DateTime AddMilliseconds(double value) const;
  DateTime AddSeconds(double value) const;
  DateTime AddMinutes(double value) const;
  DateTime AddHours(double value) const;
  DateTime AddDays(double value) const;
  // The day is clamped to the length of the target month (Jan 31 + 1 month = Feb 28/29).
  DateTime AddMonths(int months) const;
  DateTime AddYears(int years) const;
  DateTime Add(TimeSpan span) const { return AddTicks(span.Ticks()); }
  DateTime Subtract(TimeSpan span) const;

  // Throws std::out_of_range for a year outside 1..9999 or a month outside 1..12.
  static int DaysInMonth(int year, int month);
  static bool IsLeapYear(int year);

  // Local -> itself; Utc and Unspecified are taken as universal time. Results beyond the
  // range are clamped to MinValue / MaxValue (kind Local).
  DateTime ToLocalTime() const;
  // Utc -> itself; Local and Unspecified are taken as local time. A local time that occurs
  // twice (clocks turned back) is taken as standard time; one that never occurs (clocks
  // turned forward) is converted with the standard offset. Results are clamped to the range.
  DateTime ToUniversalTime() const;

  // The system clock (the device clock of the running engine's simulated clock, when it has one);
  // the game reads its own clock and uses these only as its fallback.
  static DateTime UtcNowFromSystem();
  static DateTime NowFromSystem();

  // Unix time helpers. FromUnix* give Utc values; ToUnix* convert to universal time first
  // (Unspecified taken as local) and round down to whole seconds / milliseconds.
  static DateTime FromUnixTimeSeconds(std::int64_t seconds);
  static DateTime FromUnixTimeMilliseconds(std::int64_t milliseconds);
  std::int64_t ToUnixTimeSeconds() const;
  std::int64_t ToUnixTimeMilliseconds() const;

  // The general form "MM/dd/yyyy HH:mm:ss".
  std::string ToString() const;
  // Throws eng::FormatError for a malformed format.
  std::string ToString(std::string_view format) const;

  // The stored form: "o" ("2026-12-26T09:00:00.0000000Z", "...+09:00" for Local, no suffix for
  // Unspecified). FromRoundTripString gives back the same ticks and kind (a Local text is
  // converted from its offset into the current local zone).
  std::string ToRoundTripString() const { return ToString("o"); }
  static DateTime FromRoundTripString(std::string_view text);

  // Exact parse of the whole text against one format (the letters above; standard one-letter
  // forms too). Names match in any letter case; a day name must agree with the date. Fields
  // the format lacks default to 0001-01-01 00:00:00. Throws eng::FormatError naming the text
  // and the format; std::invalid_argument for contradictory styles.
  static DateTime ParseExact(std::string_view text, std::string_view format,
                             DateTimeStyles styles = DateTimeStyles::None);
  static std::optional<DateTime> TryParseExact(std::string_view text, std::string_view format,
                                               DateTimeStyles styles = DateTimeStyles::None);
  // General parse of the forms this system writes, surrounding blanks allowed:
  // round-trip / ISO 8601 "yyyy-MM-ddTHH:mm[:ss[.fffffff]][Z|+hh:mm]" (also with a blank
  // for the T), "yyyy-MM-dd", the general form "M/d/yyyy H:mm[:ss[.fffffff]]" (also with
  // "h:mm:ss tt"), "M/d/yyyy", and the web date "ddd, dd MMM yyyy HH:mm:ss GMT" (Utc).
  // Kinds as for RoundtripKind. Throws eng::FormatError naming the text.
  static DateTime Parse(std::string_view text);
  static std::optional<DateTime> TryParse(std::string_view text);

  friend TimeSpan operator-(DateTime a, DateTime b) noexcept { return TimeSpan(a.ticks_ - b.ticks_); }
  friend DateTime operator+(DateTime a, TimeSpan b) { return a.Add(b); }
  friend DateTime operator-(DateTime a, TimeSpan b) { return a.Subtract(b); }
  DateTime& operator+=(TimeSpan span) { return *this = Add(span); }
  DateTime& operator-=(TimeSpan span) { return *this = Subtract(span); }

  friend constexpr bool operator==(DateTime a, DateTime b) noexcept { return a.ticks_ == b.ticks_; }
  friend constexpr std::strong_ordering operator<=>(DateTime a, DateTime b) noexcept { return a.ticks_ <=> b.ticks_; }

 private:
  constexpr DateTime(std::int64_t ticks, DateTimeKind kind, int /*unchecked*/) noexcept : ticks_(ticks), kind_(kind) {}
  static DateTime Clamped(std::int64_t ticks, DateTimeKind kind) noexcept;

  std::int64_t ticks_ = 0;
  DateTimeKind kind_ = DateTimeKind::Unspecified;
};

inline constexpr DateTime DateTime::MinValue{0, DateTimeKind::Unspecified, 0};
inline constexpr DateTime DateTime::MaxValue{DateTime::MaxTicks, DateTimeKind::Unspecified, 0};

}  // namespace eng
