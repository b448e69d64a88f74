/*
 * Tests DateTime as a count of 100-nanosecond ticks since 1 January of year 1, together with a
 * kind that is carried along but ignored in comparisons. Known dates tie the tick count to the
 * calendar, and further tests cover construction, arithmetic, Unix time and formatting. Most of
 * the fixed values sit at edges such as leap days, month ends, the first and last date and the
 * epoch. Values out of range must throw and not wrap around.
 */
#include "engine/time/DateTime.h"

#include "engine/time/FormatError.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

namespace eng {
namespace {

TEST(DateTimeTest, KnownDatesHaveTheirTicksAndDayOfWeek) {
  struct Case {
    DateTime date;
    std::int64_t ticks;
    DayOfWeek dayOfWeek;
    int dayOfYear;
  };
  // For 1 January 2000, 730,119 days have passed, and at 864,000,000,000 ticks a day that gives
  // the number in the table. Day 0 is a Monday and 730,119 leaves 5 when divided by 7, hence
  // Saturday. 29 February is day 31 + 29 = 60.
  const Case cases[] = {
      {DateTime(1, 1, 1), 0, DayOfWeek::Monday, 1},
      {DateTime(1970, 1, 1), DateTime::UnixEpochTicks, DayOfWeek::Thursday, 1},
      {DateTime(2000, 1, 1), 630'822'816'000'000'000, DayOfWeek::Saturday, 1},
      {DateTime(2024, 2, 29), 638'447'616'000'000'000, DayOfWeek::Thursday, 60},
      {DateTime(2025, 6, 3), 638'845'056'000'000'000, DayOfWeek::Tuesday, 154},
      {DateTime(2026, 12, 26), 639'338'400'000'000'000, DayOfWeek::Saturday, 360},
      {DateTime(9999, 12, 31, 23, 59, 59, 999).AddTicks(9999), DateTime::MaxTicks, DayOfWeek::Friday, 365},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.date.ToString("o"));
    EXPECT_EQ(c.date.Ticks(), c.ticks);
    EXPECT_EQ(c.date.DayOfWeek(), c.dayOfWeek);
    EXPECT_EQ(c.date.DayOfYear(), c.dayOfYear);
    const DateTime back(c.ticks);
    // The rebuilt value has no time of day, so it is compared with Date(), which matters for the
    // last row.
    EXPECT_EQ(DateTime(back.Year(), back.Month(), back.Day()), c.date.Date());
  }
  EXPECT_EQ(DateTime::MaxValue.Ticks(), DateTime::MaxTicks);
  EXPECT_EQ(DateTime::MinValue.Ticks(), 0);
}

TEST(DateTimeTest, ComponentsOfATime) {
  // 1234 ticks are less than the 10,000 in a millisecond, so they change none of the components
  // and show up only in TimeOfDay().
  const DateTime t = DateTime(2025, 3, 4, 21, 5, 6, 789, DateTimeKind::Utc).AddTicks(1234);
  EXPECT_EQ(t.Year(), 2025);
  EXPECT_EQ(t.Month(), 3);
  EXPECT_EQ(t.Day(), 4);
  EXPECT_EQ(t.Hour(), 21);
  EXPECT_EQ(t.Minute(), 5);
  EXPECT_EQ(t.Second(), 6);
  EXPECT_EQ(t.Millisecond(), 789);
  EXPECT_EQ(t.Date(), DateTime(2025, 3, 4));
  EXPECT_EQ(t.Date().Kind(), DateTimeKind::Utc);
  EXPECT_EQ(t.TimeOfDay(), TimeSpan(0, 21, 5, 6, 789) + TimeSpan(1234));
}

TEST(DateTimeTest, LeapYearsAndMonthLengths) {
  EXPECT_TRUE(DateTime::IsLeapYear(2024));
  // Divisible by 400 makes a century year leap; 1900 is divisible by 100 but not by 400, so it is
  // not.
  EXPECT_TRUE(DateTime::IsLeapYear(2000));
  EXPECT_FALSE(DateTime::IsLeapYear(1900));
  EXPECT_FALSE(DateTime::IsLeapYear(2023));
  EXPECT_EQ(DateTime::DaysInMonth(2024, 2), 29);
  EXPECT_EQ(DateTime::DaysInMonth(1900, 2), 28);
  EXPECT_EQ(DateTime::DaysInMonth(2025, 4), 30);
  EXPECT_EQ(DateTime::DaysInMonth(2025, 12), 31);
  EXPECT_THROW(DateTime::DaysInMonth(2025, 13), std::out_of_range);
  EXPECT_THROW(DateTime::IsLeapYear(0), std::out_of_range);
}

TEST(DateTimeTest, ConstructionNamesTheFieldOutOfRange) {
  struct Case {
    int y, mo, d, h, mi, s, ms;
    const char* field;
  };
  // The rows break one field at a time, on either side of its range or just past the end. The day
  // depends on month and year: 29 is wrong for February 2023, and 31 is wrong for April.
  const Case cases[] = {
      {0, 1, 1, 0, 0, 0, 0, "year"},       {10000, 1, 1, 0, 0, 0, 0, "year"},
      {2025, 0, 1, 0, 0, 0, 0, "month"},   {2025, 13, 1, 0, 0, 0, 0, "month"},
      {2023, 2, 29, 0, 0, 0, 0, "day"},    {2025, 4, 31, 0, 0, 0, 0, "day"},
      {2025, 1, 0, 0, 0, 0, 0, "day"},     {2025, 1, 1, 24, 0, 0, 0, "hour"},
      {2025, 1, 1, -1, 0, 0, 0, "hour"},   {2025, 1, 1, 0, 60, 0, 0, "minute"},
      {2025, 1, 1, 0, 0, 60, 0, "second"}, {2025, 1, 1, 0, 0, 0, 1000, "millisecond"},
  };
  for (const Case& c : cases) {
    try {
      (void)DateTime(c.y, c.mo, c.d, c.h, c.mi, c.s, c.ms);
      ADD_FAILURE() << "no error for the bad " << c.field;
    } catch (const std::out_of_range& e) {
      EXPECT_NE(std::string(e.what()).find(c.field), std::string::npos) << e.what();
    }
  }
  // The constructor from ticks checks its range as well, at one below the minimum and one above
  // the maximum.
  EXPECT_THROW(DateTime(-1), std::out_of_range);
  EXPECT_THROW(DateTime(DateTime::MaxTicks + 1), std::out_of_range);
}

TEST(DateTimeTest, AddMonthsAndYearsClampTheDay) {
  struct Case {
    DateTime from;
    int months;
    DateTime expected;
  };
  // A day beyond the end of the target month becomes its last day, so 31 January plus one month is
  // 29 February in 2024 but 28 February in 2023. Going back 13 months from January 2024 passes two
  // year ends and lands in December 2022.
  const Case cases[] = {
      {DateTime(2024, 1, 31), 1, DateTime(2024, 2, 29)},
      {DateTime(2023, 1, 31), 1, DateTime(2023, 2, 28)},
      {DateTime(2024, 3, 31), -1, DateTime(2024, 2, 29)},
      {DateTime(2024, 5, 31), 1, DateTime(2024, 6, 30)},
      {DateTime(2024, 12, 15, 9, 30, 0), 1, DateTime(2025, 1, 15, 9, 30, 0)},
      {DateTime(2024, 1, 15), -1, DateTime(2023, 12, 15)},
      {DateTime(2024, 1, 15), -13, DateTime(2022, 12, 15)},
      {DateTime(2024, 1, 15), -12, DateTime(2023, 1, 15)},
      {DateTime(2024, 1, 15), 24, DateTime(2026, 1, 15)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.from.AddMonths(c.months), c.expected) << c.from.ToString("o") << " + " << c.months;
  }
  // Years clamp in the same way: 29 February becomes the 28th unless the target year is leap.
  EXPECT_EQ(DateTime(2024, 2, 29).AddYears(1), DateTime(2025, 2, 28));
  EXPECT_EQ(DateTime(2024, 2, 29).AddYears(4), DateTime(2028, 2, 29));
  EXPECT_EQ(DateTime(2024, 2, 29, DateTimeKind::Local).AddMonths(1).Kind(), DateTimeKind::Local);
  EXPECT_THROW(DateTime(9999, 12, 1).AddMonths(1), std::out_of_range);
  EXPECT_THROW(DateTime(1, 1, 1).AddYears(-1), std::out_of_range);
  // 120,001 months are more than 10,000 years, longer than the whole range.
  EXPECT_THROW(DateTime(2000, 1, 1).AddMonths(120001), std::out_of_range);
}

TEST(DateTimeTest, RealAddsTakeWholeUnitsExactlyAndRoundTheFraction) {
  const DateTime start(2025, 1, 1, DateTimeKind::Utc);
  EXPECT_EQ(start.AddDays(0.5), DateTime(2025, 1, 1, 12, 0, 0));
  EXPECT_EQ(start.AddHours(-1.5), DateTime(2024, 12, 31, 22, 30, 0));
  EXPECT_EQ(start.AddMinutes(90), DateTime(2025, 1, 1, 1, 30, 0));
  // 0.29 has no exact binary form, so cutting off the product instead of rounding it could lose a
  // tick.
  EXPECT_EQ(start.AddSeconds(0.29).Ticks() - start.Ticks(), 2'900'000);
  // 1.00005 milliseconds are about 10,000.5 ticks, and the expected result is the upper neighbour.
  EXPECT_EQ(start.AddMilliseconds(1.00005).Ticks() - start.Ticks(), 10'001);
  // This is about 2.5e18 ticks, far beyond 2^53, up to which a double holds all integers exactly.
  EXPECT_EQ(start.AddDays(2900000.0).Year(), 9964);  // whole units stay exact far away
  EXPECT_EQ(start.AddDays(1).Kind(), DateTimeKind::Utc);
  EXPECT_THROW(DateTime::MaxValue.AddTicks(1), std::out_of_range);
  EXPECT_THROW(DateTime::MinValue.AddSeconds(-1), std::out_of_range);
  // The size has to be checked before the conversion to an integer, because converting a double
  // that does not fit is undefined in C++.
  EXPECT_THROW(start.AddDays(1e300), std::out_of_range);
  // NaN is no amount at all, so it gets a different exception from an amount that is too large.
  EXPECT_THROW(start.AddDays(std::nan("")), std::invalid_argument);
}

TEST(DateTimeTest, DifferencesAndComparisonsIgnoreTheKind) {
  const DateTime utc(2025, 6, 3, 8, 0, 0, DateTimeKind::Utc);
  const DateTime local(2025, 6, 3, 8, 0, 0, DateTimeKind::Local);
  // The ticks alone are compared; no conversion between zones takes place.
  EXPECT_EQ(utc, local);
  EXPECT_EQ(utc - DateTime(2025, 6, 2, 20, 0, 0), TimeSpan(12, 0, 0));
  EXPECT_EQ(utc + TimeSpan(1, 0, 0), DateTime(2025, 6, 3, 9, 0, 0));
  EXPECT_EQ((utc - TimeSpan(0, 30, 0)).Kind(), DateTimeKind::Utc);
  EXPECT_LT(utc, utc.AddTicks(1));
  EXPECT_THROW(DateTime::MinValue - TimeSpan(1), std::out_of_range);
  // Subtracting a negative span moves forward, here past the last date.
  EXPECT_THROW(DateTime::MaxValue - TimeSpan::MinValue, std::out_of_range);
}

TEST(DateTimeTest, UnixTimeHelpers) {
  EXPECT_EQ(DateTime::FromUnixTimeSeconds(0), DateTime(1970, 1, 1));
  EXPECT_EQ(DateTime::FromUnixTimeSeconds(0).Kind(), DateTimeKind::Utc);
  EXPECT_EQ(DateTime::FromUnixTimeMilliseconds(1'748'937'600'123), DateTime(2025, 6, 3, 8, 0, 0, 123));
  const DateTime utc(2025, 6, 3, 8, 0, 0, 999, DateTimeKind::Utc);
  // The 999 milliseconds are dropped, not rounded up to the next second.
  EXPECT_EQ(utc.ToUnixTimeSeconds(), 1'748'937'600);
  EXPECT_EQ(utc.ToUnixTimeMilliseconds(), 1'748'937'600'999);
  EXPECT_EQ(DateTime(1969, 12, 31, 23, 59, 59, 500, DateTimeKind::Utc).ToUnixTimeSeconds(), -1);  // rounds down
  // The number of seconds between year 1 and 1970, negated. One second less falls before the first
  // date.
  EXPECT_EQ(DateTime::FromUnixTimeSeconds(-62'135'596'800), DateTime::MinValue);
  EXPECT_THROW(DateTime::FromUnixTimeSeconds(-62'135'596'801), std::out_of_range);
  // This is the first second of year 10000, just past the last date.
  EXPECT_THROW(DateTime::FromUnixTimeSeconds(253'402'300'800), std::out_of_range);
}

TEST(DateTimeTest, SystemClockIsUniversalAndRecent) {
  const DateTime now = DateTime::UtcNowFromSystem();
  EXPECT_EQ(now.Kind(), DateTimeKind::Utc);
  // A coarse lower bound, so the test does not depend on the day it runs.
  EXPECT_GT(now, DateTime(2020, 1, 1));
  EXPECT_EQ(DateTime::NowFromSystem().Kind(), DateTimeKind::Local);
}

TEST(DateTimeTest, CustomFormats) {
  // 78 milliseconds and 9 ticks give the fraction 0780009, with a leading zero and a last digit
  // that shorter patterns must cut off.
  const DateTime t = DateTime(2025, 3, 4, 21, 5, 6, 78).AddTicks(9);
  struct Case {
    const char* format;
    const char* text;
  };
  // A small f writes a fixed number of digits and cuts off the rest, so ffffff drops the final 9.
  // The percent sign marks a single letter as a custom pattern: %d is the day alone, while d is a
  // whole date. Extra y letters pad with zeros, as in 02025.
  const Case cases[] = {
      {"yyyy-MM-dd HH:mm:ss", "2025-03-04 21:05:06"},
      {"yyyy-MM-dd HH:mm", "2025-03-04 21:05"},
      {"HH:mm:ss", "21:05:06"},
      {"yy/M/d H:m:s", "25/3/4 21:5:6"},
      {"hh:mm tt", "09:05 PM"},
      {"h t", "9 P"},
      {"ddd, dd MMM yyyy", "Tue, 04 Mar 2025"},
      {"dddd d MMMM", "Tuesday 4 March"},
      {"fff ffffff fffffff", "078 078000 0780009"},
      {"ss.FFF", "06.078"},
      {"'at' HH\\h mm\"m\"", "at 21h 05m"},
      {"%d", "4"},
      {"%M", "3"},
      {"yyyyy", "02025"},
  };
  for (const Case& c : cases) EXPECT_EQ(t.ToString(c.format), c.text) << c.format;
  // Hour 0 is written as 12 on the 12-hour clock.
  EXPECT_EQ(DateTime(2025, 3, 4, 0, 0, 0).ToString("hh tt"), "12 AM");
  EXPECT_EQ(DateTime(2025, 3, 4, 12, 0, 5).ToString("HH:mm:ss.FFF"), "12:00:05");  // the '.' goes with the digits
  EXPECT_EQ(DateTime(7, 1, 1).ToString("yy yyyy"), "07 0007");
}

TEST(DateTimeTest, StandardFormatsOfTheInvariantCulture) {
  const DateTime t(2025, 3, 4, 21, 5, 6, DateTimeKind::Utc);
  struct Case {
    const char* format;
    const char* text;
  };
  // A single letter stands for a complete pattern, and an empty format means the same as G. The
  // texts are fixed and do not follow the machine's language settings.
  const Case cases[] = {
      {"d", "03/04/2025"},
      {"D", "Tuesday, 04 March 2025"},
      {"g", "03/04/2025 21:05"},
      {"G", "03/04/2025 21:05:06"},
      {"", "03/04/2025 21:05:06"},
      {"M", "March 04"},
      {"r", "Tue, 04 Mar 2025 21:05:06 GMT"},
      {"s", "2025-03-04T21:05:06"},
      {"t", "21:05"},
      {"T", "21:05:06"},
      {"u", "2025-03-04 21:05:06Z"},
      {"y", "2025 March"},
  };
  for (const Case& c : cases) EXPECT_EQ(t.ToString(c.format), c.text) << c.format;
  EXPECT_EQ(t.ToString(), "03/04/2025 21:05:06");
}

TEST(DateTimeTest, MalformedFormatsThrowNamingTheFormat) {
  // In turn: an unknown letter, a quote that is never closed, a backslash with nothing after it, a
  // percent sign without a letter, and eight fraction digits where ticks give only seven.
  for (const char* format : {"Q", "yyyy 'open", "HH\\", "%", "ffffffff"}) {
    try {
      (void)DateTime(2025, 1, 1).ToString(format);
      ADD_FAILURE() << "no error for " << format;
    } catch (const FormatError& e) {
      EXPECT_NE(std::string(e.what()).find(std::string("'") + format + "'"), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace eng
