/*
 * Pins the arithmetic of LargeNumber, which holds an amount as coefficient * 1000^magnitude, so
 * 1500 is 1.5 with magnitude 1. The tests go from building and normalising values through
 * arithmetic and comparison to text and JSON. Several check both members and not just the amount,
 * because one amount can be written in more than one way. Undefined input or results become zero
 * instead of spreading NaN or infinity.
 */
#include "game/core/LargeNumber.h"

#include "tests/game/core/CoreTestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace {

struct NormalCase {
  double value;
  double coefficient;
  int magnitude;
};

class LargeNumberFromPlain : public ::testing::TestWithParam<NormalCase> {};

TEST_P(LargeNumberFromPlain, NormalisesIntoTheCoefficientRange) {
  const NormalCase& c = GetParam();
  LargeNumber n(c.value);
  // The tolerance grows with the coefficient but never falls below 1e-12, so small coefficients
  // are not held to an impossibly tight bound.
  EXPECT_NEAR(n.coefficient, c.coefficient, 1e-12 * std::max(1.0, std::fabs(c.coefficient))) << c.value;
  EXPECT_EQ(n.magnitude, c.magnitude) << c.value;
}

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A coefficient reaching 1000 moves up a magnitude: 999 stays, 1000 becomes 1 with magnitude 1.
// Small fractions differ: 0.01 is kept as written, while 0.005 becomes 5 with magnitude -1.
INSTANTIATE_TEST_SUITE_P(Table, LargeNumberFromPlain,
                         ::testing::Values(NormalCase{0, 0, 0}, NormalCase{999, 999, 0}, NormalCase{1000, 1, 1},
                                           NormalCase{1500, 1.5, 1}, NormalCase{12340, 12.34, 1},
                                           NormalCase{999999, 999.999, 1}, NormalCase{1e6, 1, 2},
                                           NormalCase{250e9, 250, 3}, NormalCase{0.5, 0.5, 0},
                                           NormalCase{0.01, 0.01, 0}, NormalCase{0.005, 5, -1},
                                           NormalCase{-2500, -2.5, 1}, NormalCase{kInf, 0, 0}, NormalCase{-kInf, 0, 0},
                                           NormalCase{kNaN, 0, 0}));

TEST(LargeNumber, CoefficientAndMagnitudeAreNormalisedLikeAPlainNumber) {
  LargeNumber half(0.5, 2);  // 500,000 written with a small coefficient stays as it is
  EXPECT_DOUBLE_EQ(half.coefficient, 0.5);
  EXPECT_EQ(half.magnitude, 2);
  // 1500 is divided by 1000 once and the given magnitude rises from 1 to 2.
  LargeNumber big(1500, 1);
  EXPECT_DOUBLE_EQ(big.coefficient, 1.5);
  EXPECT_EQ(big.magnitude, 2);
  EXPECT_TRUE(LargeNumber(kNaN, 5).IsZero());
  // The magnitude of 5 is dropped as well, so zero does not carry a leftover scale.
  EXPECT_EQ(LargeNumber(kNaN, 5).magnitude, 0);
}

TEST(LargeNumber, SumsAndDifferencesAcrossMagnitudes) {
  LargeNumber a = LargeNumber(999) + LargeNumber(1);
  EXPECT_DOUBLE_EQ(a.coefficient, 1);
  EXPECT_EQ(a.magnitude, 1);

  // The smaller amount is scaled to the larger one's magnitude first: 1 + 0.000001 at magnitude 2
  // is 1000001.
  LargeNumber b = LargeNumber(1e6) + LargeNumber(1);
  EXPECT_EQ(b.magnitude, 2);
  EXPECT_DOUBLE_EQ(b.ToDouble(), 1000001);

  // Far below the larger amount's precision: no change.
  LargeNumber c = LargeNumber(1e30) + LargeNumber(1);
  EXPECT_EQ(c, LargeNumber(1e30));

  LargeNumber d = LargeNumber(1000) - LargeNumber(1);
  EXPECT_DOUBLE_EQ(d.coefficient, 999);
  EXPECT_EQ(d.magnitude, 0);

  // Full cancellation must also reset the magnitude, or this zero would differ from a default one.
  LargeNumber zero = LargeNumber(1500) - LargeNumber(1500);
  EXPECT_EQ(zero.coefficient, 0);
  EXPECT_EQ(zero.magnitude, 0);

  LargeNumber negative = LargeNumber(5) - LargeNumber(10);
  EXPECT_DOUBLE_EQ(negative.ToDouble(), -5);

  // Arithmetic results are normalised to 1 <= |c| < 1000.
  LargeNumber small = LargeNumber(0.5) + LargeNumber(0.25);
  // 0.75 is rewritten as 750 with magnitude -1, although building a number from 0.5 directly
  // leaves it at magnitude 0.
  EXPECT_DOUBLE_EQ(small.coefficient, 750);
  EXPECT_EQ(small.magnitude, -1);

  // The sum of many coins is exact in whole numbers.
  LargeNumber total;
  // Rounding errors that built up over the thousand additions would show here, since ToInt64 cuts
  // off the fraction.
  for (int i = 0; i < 1000; ++i) total += LargeNumber(12345);
  EXPECT_EQ(total.ToInt64(), 12345000);
}

TEST(LargeNumber, MultiplicationAndDivision) {
  EXPECT_DOUBLE_EQ((LargeNumber(2000) * 3).ToDouble(), 6000);
  LargeNumber k = LargeNumber(1, 2) * 1000.0;
  EXPECT_DOUBLE_EQ(k.coefficient, 1);
  EXPECT_EQ(k.magnitude, 3);
  EXPECT_DOUBLE_EQ((LargeNumber(1e9) / LargeNumber(1e3)).ToDouble(), 1e6);
  // Coefficients multiply and magnitudes add: 3 * 2 = 6 and 2 + 1 = 3, which is 6e9.
  EXPECT_DOUBLE_EQ((LargeNumber(3e6) * LargeNumber(2e3)).ToDouble(), 6e9);
  EXPECT_DOUBLE_EQ((LargeNumber(9) / 2.0).ToDouble(), 4.5);
  // Undefined results are 0.
  EXPECT_TRUE((LargeNumber(5) / 0.0).IsZero());
  EXPECT_TRUE((LargeNumber(5) / LargeNumber()).IsZero());
  EXPECT_TRUE((LargeNumber(5) * kNaN).IsZero());
}

TEST(LargeNumber, Comparisons) {
  EXPECT_GT(LargeNumber(1e6), LargeNumber(999999));
  EXPECT_LT(LargeNumber(-1), LargeNumber(1));
  // With negative numbers the larger magnitude is the smaller value, so the order cannot rest on
  // magnitude alone.
  EXPECT_LT(LargeNumber(-1e9), LargeNumber(-1));
  EXPECT_LT(LargeNumber(-0.5), LargeNumber());
  EXPECT_GT(LargeNumber(0.001), LargeNumber());
  // Equality goes by amount, not by members: 0.5 with magnitude 2 equals 500 with magnitude 1.
  EXPECT_EQ(LargeNumber(0.5, 2), LargeNumber(500000));
  // Built from parts or at once, the same amount is equal (a price exactly covered).
  EXPECT_EQ(LargeNumber(12000) + LargeNumber(345), LargeNumber(12345));
  EXPECT_GE(LargeNumber(4000) + LargeNumber(5), LargeNumber(4005));
  EXPECT_TRUE(LargeNumber(100) > 99);
  EXPECT_TRUE(LargeNumber() == 0);
}

TEST(LargeNumber, WholeNumbersAndText) {
  EXPECT_EQ(LargeNumber(12345.9).ToInt64(), 12345);
  // Truncation is toward zero, so -2.5 gives -2 and not -3.
  EXPECT_EQ(LargeNumber(-2.5).ToInt64(), -2);
  EXPECT_DOUBLE_EQ(LargeNumber(4005.75).Truncate().ToDouble(), 4005);
  // A coefficient that is not an exact binary fraction still truncates to its whole number.
  EXPECT_DOUBLE_EQ(LargeNumber(4.005, 1).Truncate().ToDouble(), 4005);
  // Amounts beyond the 64-bit range stop at its maximum instead of overflowing.
  EXPECT_EQ(LargeNumber(1e300).ToInt64(), std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(LargeNumber(30).ToString(), "30");
  EXPECT_EQ(LargeNumber(1.5, 2).ToString(), "1500000");
  EXPECT_EQ(LargeNumber(2, 200).ToString(), "2e600");
}

TEST(LargeNumber, JsonKeepsBothMembers) {
  LargeNumber n(0.5, 2);
  nlohmann::json j = n;
  // The members are written as they stand: 0.5 with magnitude 2 is not rewritten to 500 with
  // magnitude 1.
  EXPECT_EQ(j, (nlohmann::json{{"coefficient", 0.5}, {"magnitude", 2}}));
  LargeNumber back = j.get<LargeNumber>();
  EXPECT_DOUBLE_EQ(back.coefficient, 0.5);
  EXPECT_EQ(back.magnitude, 2);
  // A missing magnitude reads as 0, whereas JSON of the wrong kind throws.
  EXPECT_DOUBLE_EQ((nlohmann::json{{"coefficient", 7}}.get<LargeNumber>().ToDouble()), 7);
  EXPECT_THROW(nlohmann::json("many").get<LargeNumber>(), std::exception);
}

}  // namespace
