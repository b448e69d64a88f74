/*
 * Checks the text FormatNumber gives for standard specs, custom patterns and malformed ones.
 * Tables of doubles go through ExpectAll, while integers and floats are passed directly so that
 * their own types reach the formatter. The type matters: it sets the hexadecimal width, the
 * shortest digits of a float and which specs are accepted.
 */
#include "engine/time/NumberFormat.h"

#include "engine/time/FormatError.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace eng {
namespace {

// The value is a double, so an integer or float put in such a table would lose its own type before
// formatting.
struct RealCase {
  double value;
  const char* spec;
  const char* text;
};

void ExpectAll(std::initializer_list<RealCase> cases) {
  for (const RealCase& c : cases) {
    // Adds the spec and value to a failure, since all rows share this one expectation.
    EXPECT_EQ(FormatNumber(c.value, c.spec), c.text) << c.spec << " of " << c.value;
  }
}

// Ties are judged on the stored binary value: 0.125 is an exact midpoint and goes up to 0.13,
// while 1.005 is stored slightly below its midpoint and gives 1.00. The sign is settled after
// rounding, so -0.4 prints as 0. A carry may add a digit, as 99.96 does with 100.0.
TEST(NumberFormatTest, FixedPointRoundsTheExactValueHalfAwayFromZero) {
  ExpectAll({
      {2.5, "F0", "3"},
      {-2.5, "F0", "-3"},
      {0.5, "F0", "1"},
      {1.5, "F0", "2"},
      {0.125, "F2", "0.13"},  // an exact midpoint
      {1.005, "F2", "1.00"},  // 1.00499999999999989...
      {2.675, "F2", "2.67"},  // 2.67499999999999982...
      {42.0, "F0", "42"},
      {0.0, "F2", "0.00"},
      {-0.0, "F0", "0"},
      {-0.4, "F0", "0"},  // nothing but zeros: no minus sign
      {-0.001, "F2", "0.00"},
      {1234.5, "F", "1234.50"},  // default two decimals
      {99.96, "F1", "100.0"},
      {42.25, "F1", "42.3"},
      {1e20, "F0", "100000000000000000000"},
      {0.1, "F20", "0.10000000000000000555"},
      {123.456, "f1", "123.5"},
  });
}

// Commas are placed after rounding: 999.5 first becomes 1000 and then needs one.
TEST(NumberFormatTest, GroupedFixedPoint) {
  ExpectAll({
      {1234567.5, "N0", "1,234,568"},
      {-1234.5, "N0", "-1,235"},
      {999.5, "N0", "1,000"},
      {0.0, "N0", "0"},
      {123.0, "N0", "123"},
      {1234.567, "N2", "1,234.57"},
      {1234.5, "N", "1,234.50"},
      {-0.04, "N1", "0.0"},
      {99500000000.0, "N0", "99,500,000,000"},
  });
  EXPECT_EQ(FormatNumber(std::int64_t{99'500'000'000}, "N0"), "99,500,000,000");
  // The magnitude of the lowest value is one more than the highest int64, so simply negating it
  // would overflow.
  EXPECT_EQ(FormatNumber(std::numeric_limits<std::int64_t>::min(), "N0"), "-9,223,372,036,854,775,808");
  EXPECT_EQ(FormatNumber(1234, "F1"), "1234.0");
}

// Plain digits give way to an exponent from 1E+15 upwards and below 0.0001, but not by size alone:
// 12345678901234567 needs seventeen digits and stays plain. With a precision the limit follows it,
// so 1234.5678 needs an exponent in G3 and not in G6. Negative zero keeps its sign here, unlike in
// the fixed forms, and NaN and the infinities ignore the spec.
TEST(NumberFormatTest, GeneralFormIsShortestRoundTrip) {
  const double inf = std::numeric_limits<double>::infinity();
  ExpectAll({
      {0.1, "G", "0.1"},
      {0.1 + 0.2, "G", "0.30000000000000004"},
      {1.0 / 3.0, "", "0.3333333333333333"},
      {123456789.125, "G", "123456789.125"},
      {-60.0, "G", "-60"},
      {1e14, "G", "100000000000000"},
      {1e15, "G", "1E+15"},
      {1.5e300, "G", "1.5E+300"},
      {12345678901234567.0, "G", "12345678901234568"},
      {0.0001, "G", "0.0001"},
      {0.00001, "G", "1E-05"},
      {0.0, "G", "0"},
      {-0.0, "G", "-0"},
      {1234.5678, "G3", "1.23E+03"},
      {1234.5678, "G6", "1234.57"},
      {0.5, "R", "0.5"},
      {std::nan(""), "G", "NaN"},
      {inf, "F2", "Infinity"},
      {-inf, "N0", "-Infinity"},
  });
  EXPECT_EQ(FormatNumber(0.1f, "G"), "0.1");  // floats use their own shortest form
  // A float has a lower limit than a double: 1e7 turns to an exponent, while this value needs
  // eight digits and stays plain.
  EXPECT_EQ(FormatNumber(16777216.0f, "G"), "16777216");
  EXPECT_EQ(FormatNumber(1e7f, "G"), "1E+07");
  EXPECT_EQ(FormatNumber(2.5f, "F0"), "3");
  EXPECT_EQ(FormatNumber(1234567, "G"), "1234567");
  EXPECT_EQ(FormatNumber(1234567, "G2"), "1.2E+06");
}

TEST(NumberFormatTest, IntegerSpecifiers) {
  EXPECT_EQ(FormatNumber(5, "D2"), "05");
  // The precision counts digits only, so the minus sign comes on top of the two.
  EXPECT_EQ(FormatNumber(-5, "D2"), "-05");
  EXPECT_EQ(FormatNumber(123, "D2"), "123");
  EXPECT_EQ(FormatNumber(0, "D2"), "00");
  EXPECT_EQ(FormatNumber(7, "D4"), "0007");
  EXPECT_EQ(FormatNumber(std::int64_t{1234567}, "D"), "1234567");
  EXPECT_EQ(FormatNumber(std::numeric_limits<std::int64_t>::min(), "D"), "-9223372036854775808");
  EXPECT_EQ(FormatNumber(0x418632AA, "X8"), "418632AA");
  EXPECT_EQ(FormatNumber(255, "X8"), "000000FF");
  EXPECT_EQ(FormatNumber(255, "x"), "ff");
  EXPECT_EQ(FormatNumber(-1, "X8"), "FFFFFFFF");  // 32-bit two's complement
  EXPECT_EQ(FormatNumber(std::int64_t{-1}, "X"), "FFFFFFFFFFFFFFFF");
  // Two's complement is taken at the width of the argument's type: four digits for 16 bits, eight
  // for 32 and sixteen for 64.
  EXPECT_EQ(FormatNumber(std::int16_t{-2}, "X"), "FFFE");
  // Above the int64 range; going through a signed type would print -1.
  EXPECT_EQ(FormatNumber(std::uint64_t{18446744073709551615u}, "N0"), "18,446,744,073,709,551,615");
}

// A comma between digit places groups, and one after the last divides by a thousand, so "0," turns
// 12345 into 12. "0%" multiplies by 100 before rounding: 0.256 gives 25.6 and then 26. Digits fill
// places from the right, so "0-0" splits 1234 as 123-4. The minus sign goes before the whole
// pattern, hence -+5. 1.005 gives 1.01 here but 1.00 with F2, as its 15-digit form is an exact
// tie.
TEST(NumberFormatTest, CustomPatterns) {
  ExpectAll({
      {1.23456, "0.###", "1.235"},
      {2.0, "0.###", "2"},
      {0.0005, "0.###", "0.001"},
      {-0.0004, "0.###", "0"},
      {12.5, "0.##", "12.5"},
      {99.95, "0.#", "100"},
      {1.05, "0.#", "1.1"},
      {1.005, "0.00", "1.01"},  // custom patterns round the 15-digit value
      {0.05, "0.0", "0.1"},
      {7.0, "00", "07"},
      {123.0, "00", "123"},
      {0.0, "##,##0", "0"},
      {1234567.0, "##,##0", "1,234,567"},
      {-1500.0, "##,##0", "-1,500"},
      {1234.5, "#,##0.00", "1,234.50"},
      {0.0, "0,0", "00"},
      {1234567.0, "0,0", "1,234,567"},
      {0.256, "0%", "26%"},
      {12345.0, "0,", "12"},
      {5.0, "'#'0", "#5"},
      {5.0, "\\#0", "#5"},
      {-5.0, "+0", "-+5"},
      {0.5, "#", "1"},
      {0.4, "#", ""},
      {1234.0, "0-0", "123-4"},
  });
  EXPECT_EQ(FormatNumber(1500, "##,##0"), "1,500");
  EXPECT_EQ(FormatNumber(-7, "00"), "-07");
}

TEST(NumberFormatTest, BadSpecifiersThrowNamingThem) {
  // D2 and X8 are valid for integers and fail here because the value is 1.5.
  for (const char* spec : {"D2", "X8", "Q", "F100", "E2", "P0", "0;0", "0.0E+0", "'open"}) {
    try {
      (void)FormatNumber(1.5, spec);
      ADD_FAILURE() << "no error for " << spec;
    } catch (const FormatError& e) {
      EXPECT_NE(std::string(e.what()).find(std::string("'") + spec + "'"), std::string::npos) << e.what();
    }
  }
  // R works for doubles, so this failure comes from the integer argument.
  EXPECT_THROW(FormatNumber(1, "R"), FormatError);
  EXPECT_THROW(FormatNumber(1, "C"), FormatError);
}

}  // namespace
}  // namespace eng
