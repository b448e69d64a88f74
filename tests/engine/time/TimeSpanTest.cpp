/*
 * Checks TimeSpan as a signed count of ticks: splitting it into parts, building it from fractional
 * units, arithmetic at the ends of its range and its text forms. Expected values are mostly exact
 * tick counts or whole texts, so an error of one tick shows. A NaN result is reported as
 * invalid_argument and one beyond the range as overflow_error, while malformed formats give a
 * FormatError.
 */
#include "engine/time/TimeSpan.h"

#include "engine/time/FormatError.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace eng {
namespace {

constexpr std::int64_t kSecond = TimeSpan::TicksPerSecond;

TEST(TimeSpanTest, ComponentsCarryTheSignAndTotalsAreExact) {
  // The five arguments run from days to milliseconds; the three-argument form used further down
  // starts at hours.
  const TimeSpan span(1, 2, 3, 4, 5);
  EXPECT_EQ(span.Days(), 1);
  EXPECT_EQ(span.Hours(), 2);
  EXPECT_EQ(span.Minutes(), 3);
  EXPECT_EQ(span.Seconds(), 4);
  EXPECT_EQ(span.Milliseconds(), 5);
  // The parts are cut towards zero and share the sign, so -1.5 hours is -1 hour and -30 minutes,
  // not -2 hours and +30 minutes.
  const TimeSpan negative = -TimeSpan::FromHours(1.5);
  EXPECT_EQ(negative.Hours(), -1);
  EXPECT_EQ(negative.Minutes(), -30);
  EXPECT_DOUBLE_EQ(negative.TotalMinutes(), -90.0);
  EXPECT_DOUBLE_EQ(TimeSpan::FromDays(1).TotalHours(), 24.0);
}

TEST(TimeSpanTest, FromUnitsRoundsToTheNearestTick) {
  struct Case {
    TimeSpan span;
    std::int64_t ticks;
  };
  // Cutting instead of rounding would lose a tick in the first row. The last row is the largest
  // whole number of days that fits; the limit lies about 2.8 hours beyond it.
  const Case cases[] = {
      {TimeSpan::FromSeconds(0.29), 2'900'000},  // 0.29 x 1e7 is 2899999.9999999995
      {TimeSpan::FromMilliseconds(1.5), 15'000},
      {TimeSpan::FromMilliseconds(0.00005), 1},  // half a tick rounds away from zero
      {TimeSpan::FromMilliseconds(-0.00005), -1},
      {TimeSpan::FromHours(-2.25), -2 * TimeSpan::TicksPerHour - 15 * TimeSpan::TicksPerMinute},
      {TimeSpan::FromDays(10675199.0), 10675199 * TimeSpan::TicksPerDay},
  };
  for (const Case& c : cases) EXPECT_EQ(c.span.Ticks(), c.ticks);
  EXPECT_THROW(TimeSpan::FromDays(std::nan("")), std::invalid_argument);
  EXPECT_THROW(TimeSpan::FromDays(10675200.0), std::overflow_error);
  EXPECT_THROW(TimeSpan::FromSeconds(-std::numeric_limits<double>::infinity()), std::overflow_error);
}

TEST(TimeSpanTest, ArithmeticChecksTheRange) {
  EXPECT_EQ(TimeSpan(0, 0, 90) - TimeSpan(0, 1, 0), TimeSpan(0, 0, 30));
  EXPECT_EQ((TimeSpan(0, 0, 10) * 1.5).Ticks(), 15 * kSecond);
  EXPECT_EQ((TimeSpan(0, 0, 10) / 4.0).Ticks(), 25 * kSecond / 10);
  // Scaling rounds ties to even, unlike the From functions, which round them away from zero: 2.5
  // gives 2 here and 3.5 on the next line gives 4.
  EXPECT_EQ((TimeSpan(5) * 0.5).Ticks(), 2);  // 2.5 ticks round to even
  EXPECT_EQ((TimeSpan(7) * 0.5).Ticks(), 4);
  EXPECT_LT(-TimeSpan(1), TimeSpan::Zero);
  EXPECT_THROW(TimeSpan::MaxValue + TimeSpan(1), std::overflow_error);
  EXPECT_THROW(TimeSpan::MinValue - TimeSpan(1), std::overflow_error);
  // The lowest value is one tick further from zero than the highest, so it has no positive
  // counterpart.
  EXPECT_THROW(-TimeSpan::MinValue, std::overflow_error);
  EXPECT_THROW(TimeSpan::MaxValue * 2.0, std::overflow_error);
  // One tick over zero is infinite and so overflows, while zero over zero and zero times infinity
  // are NaN and so invalid.
  EXPECT_THROW(TimeSpan(1) / 0.0, std::overflow_error);
  EXPECT_THROW(TimeSpan::Zero / 0.0, std::invalid_argument);
  EXPECT_THROW(TimeSpan(1) * std::nan(""), std::invalid_argument);
  EXPECT_THROW(TimeSpan::Zero * std::numeric_limits<double>::infinity(), std::invalid_argument);
  // INT32_MAX hours is about 7.7e19 ticks, far above the int64 limit of about 9.2e18.
  EXPECT_THROW(TimeSpan(INT32_MAX, 0, 0), std::out_of_range);
}

TEST(TimeSpanTest, ConstantFormat) {
  struct Case {
    TimeSpan span;
    const char* text;
  };
  // Days appear only when they are not zero, and so does the fraction, which then has all seven
  // digits.
  const Case cases[] = {
      {TimeSpan::Zero, "00:00:00"},
      {TimeSpan(1, 2, 3), "01:02:03"},
      {TimeSpan::FromDays(1.5), "1.12:00:00"},
      {-TimeSpan::FromMilliseconds(1), "-00:00:00.0010000"},
      {TimeSpan(1), "00:00:00.0000001"},
      {TimeSpan::MaxValue, "10675199.02:48:05.4775807"},
      {TimeSpan::MinValue, "-10675199.02:48:05.4775808"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.span.ToString(), c.text);
    EXPECT_EQ(c.span.ToString("c"), c.text);
  }
  // The short form drops the leading zero of the hours and the trailing zeros of the fraction; the
  // long form below writes zero days and all seven digits.
  EXPECT_EQ(TimeSpan(1, 2, 3, 4, 500).ToString("g"), "1:2:03:04.5");
  EXPECT_EQ(TimeSpan(0, 2, 3).ToString("g"), "0:02:03");
  EXPECT_EQ(TimeSpan(0, 2, 3).ToString("G"), "0:00:02:03.0000000");
}

TEST(TimeSpanTest, CustomFormats) {
  const TimeSpan span(2, 3, 4, 5, 67);
  struct Case {
    const char* format;
    const char* text;
  };
  // Separators must be escaped or quoted, and a single letter needs a percent sign in front. FFFF
  // drops trailing zeros, so 67 ms gives .067 and not .0670.
  const Case cases[] = {
      {"hh\\:mm\\:ss", "03:04:05"},
      {"hh':'mm", "03:04"},
      {"mm\\:ss", "04:05"},
      {"%d", "2"},
      {"%h", "3"},
      {"dd\\.hh", "02.03"},
      {"ss\\.fff", "05.067"},
      {"ss\\.FFFF", "05.067"},
      {"\"T-\"m\\m", "T-4m"},
  };
  for (const Case& c : cases) EXPECT_EQ(span.ToString(c.format), c.text) << c.format;
  EXPECT_EQ((-span).ToString("hh\\:mm"), "03:04");  // custom forms never show the sign
  // The fraction vanishes when it is zero, but the escaped dot is literal text and stays.
  EXPECT_EQ(TimeSpan(0, 0, 5).ToString("ss\\.FFF"), "05.");
}

TEST(TimeSpanTest, MalformedCustomFormatsThrowNamingTheFormat) {
  // A lone d is rejected although %d works, and nine f's ask for more than the seven digits a tick
  // count holds.
  for (const char* format : {"hh:mm", "hhh", "fffffffff", "d", "'open", "mm\\", "%", "x"}) {
    try {
      (void)TimeSpan(1, 2, 3).ToString(format);
      ADD_FAILURE() << "no error for " << format;
    } catch (const FormatError& e) {
      EXPECT_NE(std::string(e.what()).find(std::string("'") + format + "'"), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace eng
