/*
 * Builds time spans, does range-checked arithmetic on their single signed tick count and writes
 * them as text. The real-valued factories, multiplication and division round to whole ticks and
 * then share one conversion with its range check. For text, the count is split into a sign flag
 * and unsigned parts, which a fixed layout or the custom-pattern reader then writes. Bad patterns
 * throw FormatError, while arithmetic and range failures throw standard exceptions.
 */
#include "engine/time/TimeSpan.h"

#include "engine/time/FormatError.h"

#include <fmt/format.h>

#include <cmath>
#include <stdexcept>

namespace eng {

namespace {

constexpr double kTwoTo63 = 9223372036854775808.0;

// Whole ticks from a real tick count; `rounded` is already integral.
TimeSpan FromRoundedTicks(double rounded, const char* what) {
  // Zero times infinity and zero divided by zero end here, although no operand was NaN.
  if (std::isnan(rounded)) throw std::invalid_argument(fmt::format("TimeSpan::{}: the result is not a number", what));
  // MaxValue times 1.0 arrives as 2^63, one more than the integer type holds, so it is mapped
  // before the cast. -2^63 is exact and passes the test below.
  if (rounded == kTwoTo63) return TimeSpan::MaxValue;  // the nearest double to MaxValue
  if (rounded > kTwoTo63 || rounded < -kTwoTo63) {
    throw std::overflow_error(fmt::format("TimeSpan::{}: the value is outside the TimeSpan range", what));
  }
  return TimeSpan(static_cast<std::int64_t>(rounded));
}

TimeSpan FromUnits(double value, std::int64_t ticksPerUnit, const char* what) {
  if (std::isnan(value)) throw std::invalid_argument(fmt::format("TimeSpan::{}: the value is NaN", what));
  // std::round takes halves away from zero, so 2.5 ticks become 3.
  return FromRoundedTicks(std::round(value * static_cast<double>(ticksPerUnit)), what);
}

std::uint64_t Magnitude(std::int64_t ticks) {
  // Negated as unsigned, because the smallest tick count has no positive counterpart in 64 signed
  // bits.
  return ticks < 0 ? 0 - static_cast<std::uint64_t>(ticks) : static_cast<std::uint64_t>(ticks);
}

struct Parts {
  bool negative;
  std::uint64_t days;
  unsigned hours, minutes, seconds;
  unsigned fraction;  // ticks within the second, 0..9999999
};

// 900,615,000,000 ticks are 90,061 seconds with 5,000,000 ticks left: 1 day, 1 hour, 1 minute, 1
// second and that fraction. The parts describe the magnitude, so a negative span differs only in
// the flag.
Parts Split(std::int64_t ticks) {
  const std::uint64_t m = Magnitude(ticks);
  const auto perSecond = static_cast<std::uint64_t>(TimeSpan::TicksPerSecond);
  const std::uint64_t totalSeconds = m / perSecond;
  return Parts{ticks < 0,
               totalSeconds / 86400,
               static_cast<unsigned>(totalSeconds / 3600 % 24),
               static_cast<unsigned>(totalSeconds / 60 % 60),
               static_cast<unsigned>(totalSeconds % 60),
               static_cast<unsigned>(m % perSecond)};
}

[[noreturn]] void BadFormat(std::string_view format, std::string_view why) {
  throw FormatError(fmt::format("TimeSpan format '{}' is invalid: {}", format, why));
}

// The span split above reads "1.01:01:01.5000000" here. Days and fraction are left out when zero.
std::string FormatConstant(const Parts& p) {
  std::string out = p.negative ? "-" : "";
  if (p.days != 0) out += fmt::format("{}.", p.days);
  out += fmt::format("{:02}:{:02}:{:02}", p.hours, p.minutes, p.seconds);
  if (p.fraction != 0) out += fmt::format(".{:07}", p.fraction);
  return out;
}

std::string FormatGeneralShort(const Parts& p) {
  std::string out = p.negative ? "-" : "";
  if (p.days != 0) out += fmt::format("{}:", p.days);
  out += fmt::format("{}:{:02}:{:02}", p.hours, p.minutes, p.seconds);
  if (p.fraction != 0) {
    std::string digits = fmt::format("{:07}", p.fraction);
    // The fraction is not zero here, so at least one digit stays: "5000000" becomes "5".
    digits.erase(digits.find_last_not_of('0') + 1);
    out += "." + digits;
  }
  return out;
}

std::string FormatGeneralLong(const Parts& p) {
  return fmt::format("{}{}:{:02}:{:02}:{:02}.{:07}", p.negative ? "-" : "", p.days, p.hours, p.minutes, p.seconds,
                     p.fraction);
}

std::size_t RepeatCount(std::string_view format, std::size_t pos) {
  std::size_t end = pos;
  while (end < format.size() && format[end] == format[pos]) ++end;
  return end - pos;
}

// One specifier letter repeated `count` times at `pos`; appends its text.
void FormatSpecifier(const Parts& p, std::string_view format, char letter, std::size_t count, std::string& out) {
  switch (letter) {
    case 'd':
      if (count > 8) BadFormat(format, "more than 8 'd'");
      // The count is a minimum width, so 12 days with a single 'd' still print as 12.
      out += fmt::format("{:0{}}", p.days, count);
      return;
    case 'h':
    case 'm':
    case 's': {
      if (count > 2) BadFormat(format, fmt::format("more than 2 '{}'", letter));
      const unsigned v = letter == 'h' ? p.hours : letter == 'm' ? p.minutes : p.seconds;
      out += fmt::format("{:0{}}", v, count);
      return;
    }
    case 'f':
    case 'F': {
      if (count > 7) BadFormat(format, fmt::format("more than 7 '{}'", letter));
      unsigned v = p.fraction;
      // Cuts low digits without rounding: 1234567 with three letters gives 123.
      for (std::size_t i = count; i < 7; ++i) v /= 10;
      std::string digits = fmt::format("{:0{}}", v, count);
      // If the digits are all zeros the search returns npos, npos + 1 wraps to 0 and the whole
      // text is erased.
      if (letter == 'F') digits.erase(digits.find_last_not_of('0') + 1);
      out += digits;
      return;
    }
    default:
      BadFormat(format, fmt::format("'{}' is not a specifier (quote or escape literal text)", letter));
  }
}

// Writes no minus sign, so a span and its negation give the same text and a caller who needs the
// sign must add it.
std::string FormatCustom(const Parts& p, std::string_view format) {
  std::string out;
  std::size_t i = 0;
  while (i < format.size()) {
    const char c = format[i];
    if (c == '\'' || c == '"') {
      ++i;
      while (i < format.size() && format[i] != c) {
        // Unlike in number patterns, a backslash escapes the next character within quotes too, so
        // the quote mark itself can be written.
        if (format[i] == '\\' && i + 1 < format.size()) ++i;
        out += format[i++];
      }
      if (i >= format.size()) BadFormat(format, "unterminated quoted text");
      ++i;
    } else if (c == '\\') {
      if (i + 1 >= format.size()) BadFormat(format, "'\\' at the end");
      out += format[i + 1];
      i += 2;
    } else if (c == '%') {
      if (i + 1 >= format.size() || format[i + 1] == '%') BadFormat(format, "'%' without a specifier");
      // "%h" has two characters and so gets past the one-letter standard formats in ToString,
      // which lets a single specifier stand alone.
      FormatSpecifier(p, format, format[i + 1], 1, out);
      i += 2;
    } else {
      const std::size_t count = RepeatCount(format, i);
      FormatSpecifier(p, format, c, count, out);
      i += count;
    }
  }
  return out;
}

}  // namespace

TimeSpan::TimeSpan(int hours, int minutes, int seconds) : TimeSpan(0, hours, minutes, seconds, 0) {}

TimeSpan::TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds) {
  // Widening to 64 bits first keeps this sum from overflowing, even for the largest int arguments.
  // Parts may be negative or beyond their usual range: 1 hour and -30 minutes make 30 minutes.
  const std::int64_t ms = (static_cast<std::int64_t>(days) * 86400 + static_cast<std::int64_t>(hours) * 3600 +
                           static_cast<std::int64_t>(minutes) * 60 + seconds) *
                              1000 +
                          milliseconds;
  // Compared before the multiplication below, since signed overflow there would be undefined.
  if (ms > INT64_MAX / TicksPerMillisecond || ms < INT64_MIN / TicksPerMillisecond) {
    throw std::out_of_range("TimeSpan: the days, hours, minutes, seconds and milliseconds exceed the TimeSpan range");
  }
  ticks_ = ms * TicksPerMillisecond;
}

TimeSpan TimeSpan::FromDays(double value) { return FromUnits(value, TicksPerDay, "FromDays"); }
TimeSpan TimeSpan::FromHours(double value) { return FromUnits(value, TicksPerHour, "FromHours"); }
TimeSpan TimeSpan::FromMinutes(double value) { return FromUnits(value, TicksPerMinute, "FromMinutes"); }
TimeSpan TimeSpan::FromSeconds(double value) { return FromUnits(value, TicksPerSecond, "FromSeconds"); }
TimeSpan TimeSpan::FromMilliseconds(double value) { return FromUnits(value, TicksPerMillisecond, "FromMilliseconds"); }

std::string TimeSpan::ToString() const { return FormatConstant(Split(ticks_)); }

std::string TimeSpan::ToString(std::string_view format) const {
  const Parts p = Split(ticks_);
  if (format.empty()) return FormatConstant(p);
  if (format.size() == 1) {
    switch (format[0]) {
      case 'c':
      case 't':
      case 'T':
        return FormatConstant(p);
      case 'g':
        return FormatGeneralShort(p);
      case 'G':
        return FormatGeneralLong(p);
      default:
        BadFormat(format, "unknown standard format (use %x for a single custom specifier)");
    }
  }
  return FormatCustom(p, format);
}

TimeSpan TimeSpan::operator-() const {
  if (ticks_ == INT64_MIN) throw std::overflow_error("TimeSpan: the negation of MinValue is outside the range");
  return TimeSpan(-ticks_);
}

TimeSpan& TimeSpan::operator+=(TimeSpan other) {
  if (__builtin_add_overflow(ticks_, other.ticks_, &ticks_)) {
    throw std::overflow_error("TimeSpan: the sum is outside the TimeSpan range");
  }
  return *this;
}

TimeSpan& TimeSpan::operator-=(TimeSpan other) {
  if (__builtin_sub_overflow(ticks_, other.ticks_, &ticks_)) {
    throw std::overflow_error("TimeSpan: the difference is outside the TimeSpan range");
  }
  return *this;
}

TimeSpan operator*(TimeSpan span, double factor) {
  if (std::isnan(factor)) throw std::invalid_argument("TimeSpan: multiplication by NaN");
  // In the default rounding mode, std::nearbyint takes halves to the even neighbour, unlike the
  // factories: 5 ticks times 0.5 is 2.5 and gives 2.
  return FromRoundedTicks(std::nearbyint(static_cast<double>(span.ticks_) * factor), "operator*");
}

TimeSpan operator/(TimeSpan span, double divisor) {
  if (std::isnan(divisor)) throw std::invalid_argument("TimeSpan: division by NaN");
  // A zero divisor has no test of its own: a nonzero span gives infinity and so
  // std::overflow_error, a zero span gives NaN and so std::invalid_argument.
  return FromRoundedTicks(std::nearbyint(static_cast<double>(span.ticks_) / divisor), "operator/");
}

}  // namespace eng
