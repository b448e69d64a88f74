/*
 * Does calendar arithmetic on one count of ticks since 0001-01-01, from which year, month, day and
 * weekday are computed on demand. Amounts to add and Unix times are turned into ticks and
 * range-checked before a new value is built, and the result is a new DateTime. Conversions between
 * local and universal time clamp at the ends of the range instead of throwing. Zone offsets come
 * from LocalTimeZone in whole seconds, and text is read and written by DateTimeFormat.
 */
#include "engine/time/DateTime.h"

#include "engine/core/Engine.h"
#include "engine/time/DateTimeFormat.h"
#include "engine/time/FormatError.h"
#include "engine/time/LocalTimeZone.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <stdexcept>

namespace eng {

namespace {

constexpr std::int64_t kTicksPerDay = TimeSpan::TicksPerDay;
constexpr std::int64_t kTicksPerSecond = TimeSpan::TicksPerSecond;
constexpr std::int64_t kTicksPerMillisecond = TimeSpan::TicksPerMillisecond;

namespace chr = std::chrono;

// Day 0 of the tick scale.
constexpr chr::sys_days kFirstDay{chr::year{1} / chr::January / 1};

// Division rounding down, where C++ rounds toward zero: -15 / 10 gives -1 with a remainder, so q
// becomes -2. Times before 1970 need this, as one tick before the epoch belongs to second -1, not
// 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

// Plain division is enough, since the ticks of a DateTime are not negative.
chr::sys_days DayOf(std::int64_t ticks) { return kFirstDay + chr::days{ticks / kTicksPerDay}; }

// Days from 0001-01-01 to the given (valid) date.
std::int64_t DaysFromCivil(int year, int month, int day) {
  // The conversion to sys_days does not reject an impossible day: 30 February would run on into
  // March. Callers therefore check or clamp the date first.
  const chr::year_month_day date{chr::year{year}, chr::month{static_cast<unsigned>(month)},
                                 chr::day{static_cast<unsigned>(day)}};
  return (chr::sys_days{date} - kFirstDay).count();
}

struct Civil {
  int year, month, day, dayOfYear;
};

Civil CivilFromTicks(std::int64_t ticks) {
  const chr::sys_days day = DayOf(ticks);
  const chr::year_month_day date{day};
  // The day of the year is the distance from 1 January plus one, so 1 February gives 31 + 1 = 32.
  const chr::sys_days newYear{date.year() / chr::January / 1};
  return Civil{static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
               static_cast<int>(static_cast<unsigned>(date.day())), static_cast<int>((day - newYear).count()) + 1};
}

void CheckRange(const char* field, int value, int low, int high) {
  if (value < low || value > high) {
    throw std::out_of_range(fmt::format("DateTime: {} {} is out of range {}..{}", field, value, low, high));
  }
}

std::int64_t CheckedTicks(int year, int month, int day, int hour, int minute, int second, int millisecond) {
  CheckRange("year", year, 1, 9999);
  CheckRange("month", month, 1, 12);
  // The upper limit depends on year and month, which is why they are checked first: day 29 passes
  // for February 2024 and fails for February 2023.
  CheckRange("day", day, 1, DateTime::DaysInMonth(year, month));
  CheckRange("hour", hour, 0, 23);
  CheckRange("minute", minute, 0, 59);
  CheckRange("second", second, 0, 59);
  CheckRange("millisecond", millisecond, 0, 999);
  // The cast makes the sum 64-bit before it is scaled. 23:59:59 is 86,399 seconds, or
  // 863,990,000,000 ticks, far more than an int holds.
  return DaysFromCivil(year, month, day) * kTicksPerDay +
         (static_cast<std::int64_t>(hour) * 3600 + minute * 60 + second) * kTicksPerSecond +
         static_cast<std::int64_t>(millisecond) * kTicksPerMillisecond;
}

std::int64_t AddedTicks(std::int64_t base, std::int64_t delta, const char* operation) {
  // Needs base within 0..MaxTicks. Comparing delta with the room left on each side avoids forming
  // a sum that could overflow: from base 5, a delta of -5 gives 0 and -6 is refused.
  if (delta > DateTime::MaxTicks - base || delta < -base) {
    throw std::out_of_range(fmt::format("DateTime::{}: the result is outside the DateTime range", operation));
  }
  return base + delta;
}

// Whole units exactly, the fraction of a unit rounded to the nearest tick.
std::int64_t UnitTicks(double value, std::int64_t ticksPerUnit, const char* operation) {
  // NaN compares false with everything, so it would slip past the limit test below and reach an
  // undefined cast to integer.
  if (std::isnan(value)) throw std::invalid_argument(fmt::format("DateTime::{}: the value is NaN", operation));
  // A coarse limit, up to one unit beyond the range, which also stops infinities. It keeps the
  // casts and the product within 64 bits; AddedTicks then makes the exact check.
  const double limit = static_cast<double>(DateTime::MaxTicks / ticksPerUnit) + 1.0;
  if (std::fabs(value) > limit) {
    throw std::out_of_range(fmt::format("DateTime::{}: the value {} is outside the DateTime range", operation, value));
  }
  // The whole part is multiplied as an integer because a double cannot hold every large tick count
  // exactly. For 1.5 seconds, 1 gives 10,000,000 ticks and 0.5 gives 5,000,000; for -1.5 both
  // parts are negative.
  const double whole = std::trunc(value);
  const auto fraction = static_cast<std::int64_t>(std::round((value - whole) * static_cast<double>(ticksPerUnit)));
  return static_cast<std::int64_t>(whole) * ticksPerUnit + fraction;
}

// Ticks of a Unix time counted in units of `ticksPerUnit`; std::out_of_range outside the DateTime range.
std::int64_t UnixTicks(std::int64_t value, std::int64_t ticksPerUnit, const char* operation) {
  // The range is divided down to the unit instead of multiplying value up, which could overflow.
  // Division toward zero keeps both limits inside the range.
  const std::int64_t low = -DateTime::UnixEpochTicks / ticksPerUnit;
  const std::int64_t high = (DateTime::MaxTicks - DateTime::UnixEpochTicks) / ticksPerUnit;
  if (value < low || value > high) {
    throw std::out_of_range(fmt::format("DateTime::{}: {} is out of range {}..{}", operation, value, low, high));
  }
  return DateTime::UnixEpochTicks + value * ticksPerUnit;
}

}  // namespace

DateTime::DateTime(std::int64_t ticks, DateTimeKind kind) : ticks_(ticks), kind_(kind) {
  if (ticks < 0 || ticks > MaxTicks) {
    throw std::out_of_range(fmt::format("DateTime: ticks {} are out of range 0..{}", ticks, MaxTicks));
  }
}

DateTime::DateTime(int year, int month, int day, DateTimeKind kind)
    : ticks_(CheckedTicks(year, month, day, 0, 0, 0, 0)), kind_(kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind)
    : ticks_(CheckedTicks(year, month, day, hour, minute, second, 0)), kind_(kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond, DateTimeKind kind)
    : ticks_(CheckedTicks(year, month, day, hour, minute, second, millisecond)), kind_(kind) {}

DateTime DateTime::Clamped(std::int64_t ticks, DateTimeKind kind) noexcept {
  // Lets a zone shift at the edge of the range stop there: tick 0 in UTC, shown in a zone behind
  // UTC, stays tick 0.
  return DateTime(ticks < 0 ? 0 : ticks > MaxTicks ? MaxTicks : ticks, kind, 0);
}

int DateTime::Year() const noexcept { return CivilFromTicks(ticks_).year; }
int DateTime::Month() const noexcept { return CivilFromTicks(ticks_).month; }
int DateTime::Day() const noexcept { return CivilFromTicks(ticks_).day; }
int DateTime::DayOfYear() const noexcept { return CivilFromTicks(ticks_).dayOfYear; }

eng::DayOfWeek DateTime::DayOfWeek() const noexcept {
  // c_encoding counts Sunday as 0 up to Saturday as 6, so the cast relies on eng::DayOfWeek using
  // the same numbers.
  return static_cast<eng::DayOfWeek>(chr::weekday{DayOf(ticks_)}.c_encoding());
}

DateTime DateTime::Date() const noexcept { return DateTime(ticks_ - ticks_ % kTicksPerDay, kind_, 0); }

DateTime DateTime::AddTicks(std::int64_t ticks) const {
  return DateTime(AddedTicks(ticks_, ticks, "AddTicks"), kind_, 0);
}

DateTime DateTime::AddMilliseconds(double value) const {
  return DateTime(AddedTicks(ticks_, UnitTicks(value, kTicksPerMillisecond, "AddMilliseconds"), "AddMilliseconds"),
                  kind_, 0);
}
DateTime DateTime::AddSeconds(double value) const {
  return DateTime(AddedTicks(ticks_, UnitTicks(value, kTicksPerSecond, "AddSeconds"), "AddSeconds"), kind_, 0);
}
DateTime DateTime::AddMinutes(double value) const {
  return DateTime(AddedTicks(ticks_, UnitTicks(value, TimeSpan::TicksPerMinute, "AddMinutes"), "AddMinutes"), kind_, 0);
}
DateTime DateTime::AddHours(double value) const {
  return DateTime(AddedTicks(ticks_, UnitTicks(value, TimeSpan::TicksPerHour, "AddHours"), "AddHours"), kind_, 0);
}
DateTime DateTime::AddDays(double value) const {
  return DateTime(AddedTicks(ticks_, UnitTicks(value, kTicksPerDay, "AddDays"), "AddDays"), kind_, 0);
}

DateTime DateTime::AddMonths(int months) const {
  // Far more than the whole range of years, yet small enough that the target year stays within
  // what chr::year can hold. The check on the result year makes the real decision.
  if (months < -120000 || months > 120000) {
    throw std::out_of_range(fmt::format("DateTime::AddMonths: {} months is out of range -120000..120000", months));
  }
  const Civil c = CivilFromTicks(ticks_);
  const chr::year_month target = chr::year{c.year} / chr::month{static_cast<unsigned>(c.month)} + chr::months{months};
  const int year = static_cast<int>(target.year());
  if (year < 1 || year > 9999) {
    throw std::out_of_range(fmt::format("DateTime::AddMonths: the result year {} is out of range 1..9999", year));
  }
  const int month = static_cast<int>(static_cast<unsigned>(target.month()));
  // A day the target month lacks becomes its last day: 31 January plus one month is 28 or 29
  // February. Adding a month and taking it away again may thus give another day.
  const int day = std::min(c.day, DaysInMonth(year, month));
  // The remainder carries the time of day over unchanged.
  return DateTime(DaysFromCivil(year, month, day) * kTicksPerDay + ticks_ % kTicksPerDay, kind_, 0);
}

DateTime DateTime::AddYears(int years) const {
  if (years < -10000 || years > 10000) {
    throw std::out_of_range(fmt::format("DateTime::AddYears: {} years is out of range -10000..10000", years));
  }
  // The limit of 10,000 years is exactly the 120,000 months AddMonths accepts. 29 February 2024
  // plus one year becomes 28 February 2025.
  return AddMonths(years * 12);
}

DateTime DateTime::Subtract(TimeSpan span) const {
  // INT64_MIN has no positive counterpart, so the negation below would overflow.
  if (span.Ticks() == INT64_MIN)
    throw std::out_of_range("DateTime::Subtract: the result is outside the DateTime range");
  return DateTime(AddedTicks(ticks_, -span.Ticks(), "Subtract"), kind_, 0);
}

int DateTime::DaysInMonth(int year, int month) {
  CheckRange("year", year, 1, 9999);
  CheckRange("month", month, 1, 12);
  const chr::year_month_day_last last{chr::year{year}, chr::month_day_last{chr::month{static_cast<unsigned>(month)}}};
  return static_cast<int>(static_cast<unsigned>(last.day()));
}

bool DateTime::IsLeapYear(int year) {
  CheckRange("year", year, 1, 9999);
  return chr::year{year}.is_leap();
}

DateTime DateTime::ToLocalTime() const {
  // A value of any kind but Local is read as UTC here, whereas ToUniversalTime reads any kind but
  // Utc as local time.
  if (kind_ == DateTimeKind::Local) return *this;
  // Whole seconds serve only to look up the offset. It is added to ticks_ itself, so the fraction
  // of a second survives.
  const std::int64_t seconds = FloorDiv(ticks_ - UnixEpochTicks, kTicksPerSecond);
  return Clamped(ticks_ + LocalTimeZone::OffsetAtUtc(seconds) * kTicksPerSecond, DateTimeKind::Local);
}

DateTime DateTime::ToUniversalTime() const {
  if (kind_ == DateTimeKind::Utc) return *this;
  const std::int64_t local = FloorDiv(ticks_ - UnixEpochTicks, kTicksPerSecond);
  // The offset is how far local time is ahead of UTC: if local second 7200 maps to UTC second 0,
  // it is 7200, and that is subtracted.
  const std::int64_t offset = local - LocalTimeZone::UtcFromLocal(local);
  return Clamped(ticks_ - offset * kTicksPerSecond, DateTimeKind::Utc);
}

DateTime DateTime::UtcNowFromSystem() {
  // A simulated run's device clock is the engine clock's.
  if (Engine* engine = Engine::TryGet())
    if (std::optional<std::int64_t> ticks = engine->GetClock().DeviceTicks()) return Clamped(*ticks, DateTimeKind::Utc);
  using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
  // system_clock counts from the Unix epoch, so UnixEpochTicks shifts it onto this scale. floor
  // drops any precision finer than a tick, rounding down on both sides of the epoch.
  const auto sinceEpoch = std::chrono::floor<Ticks>(std::chrono::system_clock::now().time_since_epoch());
  return Clamped(UnixEpochTicks + sinceEpoch.count(), DateTimeKind::Utc);
}

DateTime DateTime::NowFromSystem() { return UtcNowFromSystem().ToLocalTime(); }

DateTime DateTime::FromUnixTimeSeconds(std::int64_t seconds) {
  return DateTime(UnixTicks(seconds, kTicksPerSecond, "FromUnixTimeSeconds"), DateTimeKind::Utc, 0);
}

DateTime DateTime::FromUnixTimeMilliseconds(std::int64_t milliseconds) {
  return DateTime(UnixTicks(milliseconds, kTicksPerMillisecond, "FromUnixTimeMilliseconds"), DateTimeKind::Utc, 0);
}

std::int64_t DateTime::ToUnixTimeSeconds() const {
  // A value not marked Utc is first converted from local time. Rounding down puts half a second
  // before the epoch at -1.
  return FloorDiv(ToUniversalTime().ticks_ - UnixEpochTicks, kTicksPerSecond);
}

std::int64_t DateTime::ToUnixTimeMilliseconds() const {
  return FloorDiv(ToUniversalTime().ticks_ - UnixEpochTicks, kTicksPerMillisecond);
}

std::string DateTime::ToString() const { return DateTimeFormat::Format(*this, "G"); }

std::string DateTime::ToString(std::string_view format) const { return DateTimeFormat::Format(*this, format); }

DateTime DateTime::FromRoundTripString(std::string_view text) {
  return ParseExact(text, "o", DateTimeStyles::RoundtripKind);
}

DateTime DateTime::ParseExact(std::string_view text, std::string_view format, DateTimeStyles styles) {
  std::string why;
  if (auto value = DateTimeFormat::Parse(text, format, styles, why)) return *value;
  throw FormatError(fmt::format("DateTime: text '{}' does not match format '{}': {}", text, format, why));
}

std::optional<DateTime> DateTime::TryParseExact(std::string_view text, std::string_view format, DateTimeStyles styles) {
  std::string why;
  return DateTimeFormat::Parse(text, format, styles, why);
}

std::optional<DateTime> DateTime::TryParse(std::string_view text) {
  struct Form {
    std::string_view pattern;
    DateTimeStyles styles;
  };
  static constexpr DateTimeStyles kKind = DateTimeStyles::RoundtripKind;
  // Tried in order, and the first match wins. Slash dates put the month first, so "3/4/2024" is 4
  // March. In the last form 'GMT' is only literal text, so its styles have to say that the time is
  // universal.
  static constexpr Form kForms[] = {
      {"yyyy-MM-dd'T'HH:mm:ss.FFFFFFFK", kKind},
      {"yyyy-MM-dd'T'HH:mmK", kKind},
      {"yyyy-MM-dd HH:mm:ss.FFFFFFFK", kKind},
      {"yyyy-MM-dd HH:mmK", kKind},
      {"yyyy-MM-dd", kKind},
      {"M/d/yyyy H:mm:ss.FFFFFFF", kKind},
      {"M/d/yyyy h:mm:ss tt", kKind},
      {"M/d/yyyy H:mm", kKind},
      {"M/d/yyyy h:mm tt", kKind},
      {"M/d/yyyy", kKind},
      {"ddd, d MMM yyyy H:mm:ss 'GMT'", DateTimeStyles::AssumeUniversal | DateTimeStyles::AdjustToUniversal},
  };
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  // Blank text has to leave here, as substr would throw on npos. Otherwise the trimmed length is
  // last - first + 1: positions 2 to 11 give 10 characters.
  if (first == std::string_view::npos) return std::nullopt;
  text = text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
  // The reason is dropped, since it would describe only the last form tried; Parse reports a
  // general message instead.
  std::string why;
  for (const Form& form : kForms) {
    if (auto value = DateTimeFormat::Parse(text, form.pattern, form.styles, why)) return value;
  }
  return std::nullopt;
}

DateTime DateTime::Parse(std::string_view text) {
  if (auto value = TryParse(text)) return *value;
  throw FormatError(fmt::format("DateTime: text '{}' is not a recognised date and time", text));
}

}  // namespace eng
