#pragma once
// A signed duration counted in 100-nanosecond ticks.
//
// FromDays/FromHours/FromMinutes/FromSeconds/FromMilliseconds take a real number and round
// value x ticks-per-unit to the nearest whole tick (halves away from zero); NaN throws
// std::invalid_argument and a result outside the tick range throws std::overflow_error.
// Every arithmetic operator that would leave the tick range throws std::overflow_error.
#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace eng {

class TimeSpan {
 public:
  static constexpr std::int64_t TicksPerMillisecond = 10'000;
  static constexpr std::int64_t TicksPerSecond = TicksPerMillisecond * 1000;
  static constexpr std::int64_t TicksPerMinute = TicksPerSecond * 60;
  static constexpr std::int64_t TicksPerHour = TicksPerMinute * 60;
  static constexpr std::int64_t TicksPerDay = TicksPerHour * 24;

  static const TimeSpan Zero;
  static const TimeSpan MaxValue;
  static const TimeSpan MinValue;

  constexpr TimeSpan() noexcept = default;
  constexpr explicit TimeSpan(std::int64_t ticks) noexcept : ticks_(ticks) {}
  // Throw std::out_of_range when the total is outside the tick range.
  TimeSpan(int hours, int minutes, int seconds);
  TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds = 0);

  static constexpr TimeSpan FromTicks(std::int64_t ticks) noexcept { return TimeSpan(ticks); }
  static TimeSpan FromDays(double value);
  static TimeSpan FromHours(double value);
  static TimeSpan FromMinutes(double value);
  static TimeSpan FromSeconds(double value);
  static TimeSpan FromMilliseconds(double value);

  constexpr std::int64_t Ticks() const noexcept { return ticks_; }

  // Components; each carries the sign of the span (-1.5 hours: Hours() -1, Minutes() -30).
  int Days() const noexcept { return static_cast<int>(ticks_ / TicksPerDay); }
  int Hours() const noexcept { return static_cast<int>(ticks_ / TicksPerHour % 24); }
  int Minutes() const noexcept { return static_cast<int>(ticks_ / TicksPerMinute % 60); }
  int Seconds() const noexcept { return static_cast<int>(ticks_ / TicksPerSecond % 60); }
  int Milliseconds() const noexcept { return static_cast<int>(ticks_ / TicksPerMillisecond % 1000); }

  double TotalDays() const noexcept { return static_cast<double>(ticks_) / TicksPerDay; }
  double TotalHours() const noexcept { return static_cast<double>(ticks_) / TicksPerHour; }
  double TotalMinutes() const noexcept { return static_cast<double>(ticks_) / TicksPerMinute; }
  double TotalSeconds() const noexcept { return static_cast<double>(ticks_) / TicksPerSecond; }
  double TotalMilliseconds() const noexcept { return static_cast<double>(ticks_) / TicksPerMillisecond; }

  // "[-][d.]hh:mm:ss[.fffffff]" (the constant "c" form).
  std::string ToString() const;
  // Standard forms "c", "t", "T", "g", "G", or a custom pattern of d..dddddddd, h, hh, m, mm,
  // s, ss, f..fffffff, F..FFFFFFF, '...' / "..." literals, \x escapes and %x for a single
  // specifier. Any other unescaped character is an error, as is "hh:mm" (escape the ':').
  // Custom patterns never show the sign. Throws eng::FormatError naming the format.
  std::string ToString(std::string_view format) const;

  TimeSpan operator-() const;
  TimeSpan& operator+=(TimeSpan other);
  TimeSpan& operator-=(TimeSpan other);

  friend TimeSpan operator+(TimeSpan a, TimeSpan b) { return a += b; }
  friend TimeSpan operator-(TimeSpan a, TimeSpan b) { return a -= b; }
  // Scaling rounds to the nearest tick, halves to even; NaN throws std::invalid_argument.
  friend TimeSpan operator*(TimeSpan span, double factor);
  friend TimeSpan operator*(double factor, TimeSpan span) { return span * factor; }
  friend TimeSpan operator/(TimeSpan span, double divisor);

  friend constexpr bool operator==(TimeSpan a, TimeSpan b) noexcept = default;
  friend constexpr std::strong_ordering operator<=>(TimeSpan a, TimeSpan b) noexcept = default;

 private:
  std::int64_t ticks_ = 0;
};

inline constexpr TimeSpan TimeSpan::Zero{0};
inline constexpr TimeSpan TimeSpan::MaxValue{INT64_MAX};
inline constexpr TimeSpan TimeSpan::MinValue{INT64_MIN};

}  // namespace eng
