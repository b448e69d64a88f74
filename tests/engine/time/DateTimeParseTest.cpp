/*
 * Tests how DateTime reads text: ParseExact and TryParseExact against a given format, and Parse
 * and TryParse against a set of known forms. The Try variants return an empty result where the
 * others throw FormatError, and several tests check both on the same input. Since equality of
 * dates ignores the kind, Kind() is compared separately wherever the zone matters.
 */
#include "engine/time/DateTime.h"

#include "engine/time/FormatError.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace eng {
namespace {

// GMT stands in quotes, so it is matched as plain text and tells the parser nothing about the
// zone; the styles below supply that.
constexpr const char* kWebDate = "ddd, dd MMM yyyy HH:mm:ss 'GMT'";
constexpr DateTimeStyles kUniversal = DateTimeStyles::AssumeUniversal | DateTimeStyles::AdjustToUniversal;

TEST(DateTimeParseTest, WebDateHeaderParsesAsUniversalTime) {
  const DateTime t = DateTime::ParseExact("Tue, 03 Jun 2025 08:00:00 GMT", kWebDate, kUniversal);
  EXPECT_EQ(t, DateTime(2025, 6, 3, 8, 0, 0));
  EXPECT_EQ(t.Kind(), DateTimeKind::Utc);
  // Names match in any letter case.
  EXPECT_EQ(DateTime::ParseExact("TUE, 03 jun 2025 08:00:00 GMT", kWebDate, kUniversal), t);
  // The standard web form writes what the header carries.
  EXPECT_EQ(t.ToString("r"), "Tue, 03 Jun 2025 08:00:00 GMT");
}

TEST(DateTimeParseTest, MalformedWebDatesAreRejectedNamingTextAndFormat) {
  const char* bad[] = {
      "Tue, 3 Jun 2025 08:00:00 GMT",    // dd needs two digits
      "Wed, 03 Jun 2025 08:00:00 GMT",   // 2025-06-03 is a Tuesday
      "Tue, 03 Jun 2025 08:00:00 UTC",   // wrong literal
      "Tue, 03 Foo 2025 08:00:00 GMT",   // no such month
      "Tue, 31 Jun 2025 08:00:00 GMT",   // June has 30 days
      "Tue, 03 Jun 2025 24:00:00 GMT",   // no hour 24
      "Tue, 03 Jun 2025 08:00:00 GMT ",  // trailing text
      "Tue, 03 Jun 25 08:00:00 GMT",     // yyyy needs four digits
      "",
  };
  for (const char* text : bad) {
    // The same text goes through both variants, so they cannot disagree on what is malformed.
    EXPECT_FALSE(DateTime::TryParseExact(text, kWebDate, kUniversal)) << text;
    try {
      (void)DateTime::ParseExact(text, kWebDate, kUniversal);
      ADD_FAILURE() << "no error for " << text;
    } catch (const FormatError& e) {
      const std::string message = e.what();
      // The text is looked for with its quotes, so even the empty string must appear visibly, as
      // ''.
      EXPECT_NE(message.find(std::string("'") + text + "'"), std::string::npos) << message;
      EXPECT_NE(message.find(kWebDate), std::string::npos) << message;
    }
  }
}

TEST(DateTimeParseTest, ExactParseOfEachLetter) {
  struct Case {
    const char* text;
    const char* format;
    DateTime expected;
  };
  // Fields that the format lacks default to 1 January of year 1 at midnight. Two-digit years turn
  // at 50: 50 gives 1950 and 49 gives 2049. On the 12-hour clock 12 AM is hour 0, 12 P is hour 12
  // and 09 pm is hour 21. FFF accepts fewer digits than three, or none, and then the dot may be
  // absent too.
  const Case cases[] = {
      {"2025-03-04 21:05", "yyyy-MM-dd HH:mm", DateTime(2025, 3, 4, 21, 5, 0)},
      {"2025-03-04 21:05:06", "yyyy-MM-dd HH:mm:ss", DateTime(2025, 3, 4, 21, 5, 6)},
      {"4/3/25 9:5:6", "d/M/yy H:m:s", DateTime(2025, 3, 4, 9, 5, 6)},
      {"1/1/50", "d/M/yy", DateTime(1950, 1, 1)},
      {"1/1/49", "d/M/yy", DateTime(2049, 1, 1)},
      {"09:05 pm", "hh:mm tt", DateTime(1, 1, 1, 21, 5, 0)},
      {"12:00 AM", "hh:mm tt", DateTime(1, 1, 1, 0, 0, 0)},
      {"12 P", "h t", DateTime(1, 1, 1, 12, 0, 0)},
      {"Tuesday, 4 March 2025", "dddd, d MMMM yyyy", DateTime(2025, 3, 4)},
      {"06.078", "ss.fff", DateTime(1, 1, 1, 0, 0, 6, 78)},
      {"06.5", "ss.FFF", DateTime(1, 1, 1, 0, 0, 6, 500)},
      {"06", "ss.FFF", DateTime(1, 1, 1, 0, 0, 6)},
      {"at 21h", "'at' HH\\h", DateTime(1, 1, 1, 21, 0, 0)},
      {"7", "%d", DateTime(1, 1, 7)},
  };
  for (const Case& c : cases) {
    const auto parsed = DateTime::TryParseExact(c.text, c.format);
    ASSERT_TRUE(parsed) << c.text << " / " << c.format;
    EXPECT_EQ(*parsed, c.expected) << c.text << " / " << c.format;
    EXPECT_EQ(parsed->Kind(), DateTimeKind::Unspecified);
  }
  // An hour of 13 does not combine with an AM/PM mark, even when read by HH.
  EXPECT_FALSE(DateTime::TryParseExact("13:00 PM", "HH:mm tt"));
  // 2025 is no leap year, so the digits fit the format but the date does not exist.
  EXPECT_FALSE(DateTime::TryParseExact("2025-02-29", "yyyy-MM-dd"));
  EXPECT_FALSE(DateTime::TryParseExact("2025-1-01", "yyyy-MM-dd"));
  // A field given twice with different values is a contradiction, not a case of the last one
  // winning.
  EXPECT_FALSE(DateTime::TryParseExact("2025 2026", "yyyy yyyy"));
  // A bad format also gives an empty result here instead of an exception.
  EXPECT_FALSE(DateTime::TryParseExact("x", "Q"));
}

TEST(DateTimeParseTest, ZonesInTheTextAndTheKindTheyGive) {
  const char* text = "2025-03-04T09:00:00.1234567Z";
  const DateTime roundTrip = DateTime::ParseExact(text, "o", DateTimeStyles::RoundtripKind);
  EXPECT_EQ(roundTrip.Kind(), DateTimeKind::Utc);
  // A tick is 100 nanoseconds, so the seven digits after the dot are the tick count itself.
  EXPECT_EQ(roundTrip, DateTime(2025, 3, 4, 9, 0, 0).AddTicks(1234567));
  const DateTime adjusted =
      DateTime::ParseExact("2025-03-04T09:00:00+09:00", "yyyy-MM-dd'T'HH:mm:sszzz", DateTimeStyles::AdjustToUniversal);
  // 09:00 at nine hours ahead of universal time is 00:00 universal time.
  EXPECT_EQ(adjusted, DateTime(2025, 3, 4, 0, 0, 0));
  EXPECT_EQ(adjusted.Kind(), DateTimeKind::Utc);
  // The offset may come without its colon. West of Greenwich it is added: 09:00 plus 5:30 gives
  // 14:30.
  EXPECT_EQ(DateTime::ParseExact("2025-03-04 09:00 -0530", "yyyy-MM-dd HH:mm zzz", DateTimeStyles::AdjustToUniversal),
            DateTime(2025, 3, 4, 14, 30, 0));
  // Offsets have a limited range, and 15 hours lies outside it.
  EXPECT_FALSE(DateTime::TryParseExact("2025-03-04T09:00:00+15:00", "yyyy-MM-dd'T'HH:mm:sszzz"));
  // Contradictory styles are a mistake of the caller and not of the text, hence invalid_argument
  // instead of FormatError; the same holds for the pair below.
  EXPECT_THROW(DateTime::ParseExact(text, "o", DateTimeStyles::AssumeLocal | DateTimeStyles::AssumeUniversal),
               std::invalid_argument);
  EXPECT_THROW(DateTime::ParseExact(text, "o", DateTimeStyles::RoundtripKind | DateTimeStyles::AdjustToUniversal),
               std::invalid_argument);
}

TEST(DateTimeParseTest, GeneralParseReadsTheFormsThisSystemWrites) {
  struct Case {
    const char* text;
    DateTime expected;
    DateTimeKind kind;
  };
  const DateTime nine(2025, 3, 4, 9, 0, 0);
  // A trailing Z or GMT gives Utc, and a form without a zone stays Unspecified. Seconds and
  // fraction are optional in some forms, and .5 means 500 milliseconds, not 5.
  const Case cases[] = {
      {"2025-03-04T09:00:00.0000000Z", nine, DateTimeKind::Utc},
      {"2025-03-04T09:00:00.5Z", nine.AddMilliseconds(500), DateTimeKind::Utc},
      {"2025-03-04T09:00:00", nine, DateTimeKind::Unspecified},
      {"2025-03-04T09:00Z", nine, DateTimeKind::Utc},
      {"2025-03-04 09:00:00", nine, DateTimeKind::Unspecified},
      {"  2025-03-04  ", DateTime(2025, 3, 4), DateTimeKind::Unspecified},
      {"03/04/2025 09:00:00", nine, DateTimeKind::Unspecified},  // the general form, month first
      {"3/4/2025 9:00:00 AM", nine, DateTimeKind::Unspecified},
      {"3/4/2025", DateTime(2025, 3, 4), DateTimeKind::Unspecified},
      {"Tue, 04 Mar 2025 09:00:00 GMT", nine, DateTimeKind::Utc},
  };
  for (const Case& c : cases) {
    const DateTime parsed = DateTime::Parse(c.text);
    EXPECT_EQ(parsed, c.expected) << c.text;
    EXPECT_EQ(parsed.Kind(), c.kind) << c.text;
  }
  // The general form written by ToString() reads back.
  const DateTime stored = DateTime(2031, 12, 9, 23, 59, 58);
  // The general form has no fraction and no zone, so the round trip is exact only for whole
  // seconds, and the kind is not compared.
  EXPECT_EQ(DateTime::Parse(stored.ToString()), stored);
  // An offset needs its minutes, so +09 fails, and 13/01/2025 fails because the month comes first.
  for (const char* text : {"", "   ", "2025-13-01", "yesterday", "2025-03-04T09:00:00+09", "13/01/2025"}) {
    EXPECT_FALSE(DateTime::TryParse(text)) << text;
  }
  try {
    (void)DateTime::Parse("yesterday");
    ADD_FAILURE();
  } catch (const FormatError& e) {
    EXPECT_NE(std::string(e.what()).find("'yesterday'"), std::string::npos);
  }
}

}  // namespace
}  // namespace eng
