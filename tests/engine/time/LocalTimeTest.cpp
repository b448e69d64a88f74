// Conversions through the local time zone; each test sets TZ and restores it.
#include "engine/time/DateTime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace eng {
namespace {

// TZ belongs to the whole process, so a zone left behind by one test would change the results of
// later ones.
class LocalTimeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The text is copied because a later setenv may invalidate the pointer that getenv returned.
    if (const char* tz = std::getenv("TZ")) saved_ = tz;
  }
  void TearDown() override {
    if (saved_)
      setenv("TZ", saved_->c_str(), 1);
    else
      unsetenv("TZ");
    // The C library keeps its own zone data, and tzset makes it read TZ again after the change.
    tzset();
  }
  static void UseZone(const char* zone) {
    setenv("TZ", zone, 1);
    tzset();
  }

 private:
  // Stays empty when TZ was not set, which lets TearDown remove the variable instead of leaving it
  // set to an empty text.
  std::optional<std::string> saved_;
};

DateTime Utc(int y, int mo, int d, int h, int mi, int s = 0) { return DateTime(y, mo, d, h, mi, s, DateTimeKind::Utc); }
DateTime Local(int y, int mo, int d, int h, int mi, int s = 0) {
  return DateTime(y, mo, d, h, mi, s, DateTimeKind::Local);
}

TEST_F(LocalTimeTest, ConversionsInZonesWithAndWithoutDaylightSaving) {
  struct Case {
    const char* zone;
    DateTime utc;
    DateTime local;
  };
  // Each pair must convert both ways. Seoul at +9 turns 20:30 on 30 June into 05:30 on 1 July,
  // crossing a month. In New York 06:59:59 UTC is 01:59:59 and the next second is 03:00. The
  // November rows stay outside the repeated hour, since a local time inside it could not lead back
  // to both of its instants.
  const Case cases[] = {
      {"Asia/Seoul", Utc(2026, 12, 26, 0, 0), Local(2026, 12, 26, 9, 0)},
      {"Asia/Seoul", Utc(2025, 6, 30, 20, 30), Local(2025, 7, 1, 5, 30)},
      {"America/New_York", Utc(2025, 1, 15, 14, 0), Local(2025, 1, 15, 9, 0)},   // EST -5
      {"America/New_York", Utc(2025, 7, 15, 14, 0), Local(2025, 7, 15, 10, 0)},  // EDT -4
      // Clocks go forward at 02:00 local on 2025-03-09.
      {"America/New_York", Utc(2025, 3, 9, 6, 59, 59), Local(2025, 3, 9, 1, 59, 59)},
      {"America/New_York", Utc(2025, 3, 9, 7, 0), Local(2025, 3, 9, 3, 0)},
      // Clocks go back at 02:00 local on 2025-11-02.
      {"America/New_York", Utc(2025, 11, 2, 4, 59, 59), Local(2025, 11, 2, 0, 59, 59)},
      {"America/New_York", Utc(2025, 11, 2, 7, 0), Local(2025, 11, 2, 2, 0)},
  };
  for (const Case& c : cases) {
    UseZone(c.zone);
    // Names the zone and instant in any failure below, as the expectations themselves do not say
    // which row they belong to.
    SCOPED_TRACE(std::string(c.zone) + " " + c.utc.ToString("o"));
    const DateTime local = c.utc.ToLocalTime();
    EXPECT_EQ(local, c.local);
    EXPECT_EQ(local.Kind(), DateTimeKind::Local);
    const DateTime back = c.local.ToUniversalTime();
    EXPECT_EQ(back, c.utc);
    EXPECT_EQ(back.Kind(), DateTimeKind::Utc);
  }
}

TEST_F(LocalTimeTest, RepeatedAndSkippedLocalTimesUseStandardTime) {
  UseZone("America/New_York");
  // 01:30 happens twice on 2025-11-02: taken as EST.
  EXPECT_EQ(Utc(2025, 11, 2, 5, 30).ToLocalTime(), Local(2025, 11, 2, 1, 30));  // the EDT reading
  // 01:30 plus the five hours of EST is 06:30 UTC. The line above started from 05:30 UTC, so a
  // trip through local time moves an instant in the first 01:30 an hour later. The skipped 02:30
  // gets the same five hours and becomes 07:30 UTC.
  EXPECT_EQ(Local(2025, 11, 2, 1, 30).ToUniversalTime(), Utc(2025, 11, 2, 6, 30));
  // 02:30 never happens on 2025-03-09: converted with the standard offset.
  EXPECT_EQ(Local(2025, 3, 9, 2, 30).ToUniversalTime(), Utc(2025, 3, 9, 7, 30));
}

TEST_F(LocalTimeTest, KindsDecideWhatConvertingDoes) {
  UseZone("Asia/Seoul");
  // Without a kind the value is read as whatever the conversion needs as its source: 09:00 loses
  // nine hours going to universal time and gains nine going to local time.
  const DateTime unspecified(2025, 6, 3, 9, 0, 0);
  EXPECT_EQ(unspecified.ToUniversalTime(), Utc(2025, 6, 3, 0, 0));  // taken as local
  EXPECT_EQ(unspecified.ToLocalTime(), Local(2025, 6, 3, 18, 0));   // taken as universal
  // A value already of the target kind keeps its ticks; a second shift here would give 18:00.
  EXPECT_EQ(Local(2025, 6, 3, 9, 0).ToLocalTime().Ticks(), Local(2025, 6, 3, 9, 0).Ticks());
  EXPECT_EQ(Utc(2025, 6, 3, 9, 0).ToUniversalTime().Ticks(), Utc(2025, 6, 3, 9, 0).Ticks());
  EXPECT_EQ(DateTime::MaxValue.ToLocalTime(), DateTime::MaxValue);  // clamped, not thrown
  // Seoul is ahead of UTC, so the earliest value would fall nine hours below the range.
  EXPECT_EQ(DateTime::MinValue.ToUniversalTime(), DateTime::MinValue);
  // 09:00 in Seoul is midnight UTC, the Unix epoch. The next line shows that an unspecified value
  // is also taken as local here: its count is that of 2025-06-03 00:00 UTC, not 09:00.
  EXPECT_EQ(Local(1970, 1, 1, 9, 0).ToUnixTimeSeconds(), 0);
  EXPECT_EQ(unspecified.ToUnixTimeSeconds(), 1'748'908'800);
}

TEST_F(LocalTimeTest, RoundTripFormForEachKind) {
  struct Case {
    const char* zone;
    DateTime value;
    const char* text;
  };
  // The suffix carries the kind: Z for universal, an offset for local and nothing for unspecified.
  // The fraction has seven digits, one per tick, so 1234567 extra ticks survive the trip.
  const Case cases[] = {
      {"Asia/Seoul", Utc(2026, 12, 26, 9, 0), "2026-12-26T09:00:00.0000000Z"},
      {"Asia/Seoul", Local(2026, 12, 26, 9, 0), "2026-12-26T09:00:00.0000000+09:00"},
      {"Asia/Seoul", DateTime(2026, 12, 26, 9, 0, 0), "2026-12-26T09:00:00.0000000"},
      {"America/New_York", Local(2025, 1, 15, 9, 0).AddTicks(1234567), "2025-01-15T09:00:00.1234567-05:00"},
      {"America/New_York", Local(2025, 7, 15, 9, 0), "2025-07-15T09:00:00.0000000-04:00"},
  };
  for (const Case& c : cases) {
    // The zone must be set before writing and stay set while reading, because a local value takes
    // its offset from the current zone in both directions.
    UseZone(c.zone);
    EXPECT_EQ(c.value.ToRoundTripString(), c.text);
    const DateTime back = DateTime::FromRoundTripString(c.text);
    EXPECT_EQ(back.Ticks(), c.value.Ticks()) << c.text;
    EXPECT_EQ(back.Kind(), c.value.Kind()) << c.text;
  }
}

TEST_F(LocalTimeTest, OffsetTextIsConvertedIntoTheCurrentZone) {
  UseZone("America/New_York");
  // Written in Seoul, read in New York: the same instant, as New York local time.
  const DateTime read = DateTime::Parse("2025-03-04T09:00:00.0000000+09:00");
  EXPECT_EQ(read.Kind(), DateTimeKind::Local);
  // 09:00 at +09:00 is midnight UTC on 4 March, which is 19:00 on the 3rd in New York.
  EXPECT_EQ(read, Local(2025, 3, 3, 19, 0));
  EXPECT_EQ(DateTime(2025, 3, 4, 9, 0, 0, DateTimeKind::Local).ToString("zzz z zz K"), "-05:00 -5 -05 -05:00");
  EXPECT_EQ(Utc(2025, 3, 4, 9, 0).ToString("zzz K"), "+00:00 Z");
  // This form is always in GMT, so a local 09:00 is moved by five hours first.
  EXPECT_EQ(Local(2025, 3, 4, 9, 0).ToString("r"), "Tue, 04 Mar 2025 14:00:00 GMT");
}

TEST_F(LocalTimeTest, WebDateReadAsUniversalThenShownLocally) {
  UseZone("Asia/Seoul");
  const char* header = "Tue, 03 Jun 2025 08:00:00 GMT";
  // The quoted GMT is matched as plain text and sets no zone, so the style alone decides how 08:00
  // is understood.
  const char* format = "ddd, dd MMM yyyy HH:mm:ss 'GMT'";
  const DateTime local = DateTime::ParseExact(header, format, DateTimeStyles::AssumeUniversal);
  EXPECT_EQ(local.Kind(), DateTimeKind::Local);
  EXPECT_EQ(local, Local(2025, 6, 3, 17, 0));
  const DateTime assumedLocal = DateTime::ParseExact(header, format, DateTimeStyles::AssumeLocal);
  EXPECT_EQ(assumedLocal, Local(2025, 6, 3, 8, 0));
  const DateTime adjusted =
      DateTime::ParseExact(header, format, DateTimeStyles::AssumeLocal | DateTimeStyles::AdjustToUniversal);
  // 08:00 in Seoul is 23:00 UTC on the day before; AdjustToUniversal keeps that result from being
  // turned back into local time.
  EXPECT_EQ(adjusted, Utc(2025, 6, 2, 23, 0));
  EXPECT_EQ(adjusted.Kind(), DateTimeKind::Utc);
}

}  // namespace
}  // namespace eng
