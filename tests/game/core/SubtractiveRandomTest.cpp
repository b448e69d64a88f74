/*
 * Pins the generator to fixed outputs, so that a seed keeps giving the same sequence. Raw
 * integers, doubles and ranged draws are compared with known values for given seeds, and then
 * range limits, equal bounds and extreme seeds are checked.
 */
#include "game/core/SubtractiveRandom.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <stdexcept>

namespace {

std::array<int, 3> FirstThree(int seed) {
  SubtractiveRandom random(seed);
  // A braced list is evaluated left to right, so the three draws keep their order.
  return {random.Next(), random.Next(), random.Next()};
}

TEST(SubtractiveRandom, KnownAnswers) {
  EXPECT_EQ(FirstThree(42), (std::array<int, 3>{1436392141, 452123292, 156182454}));
  EXPECT_EQ(FirstThree(987654321), (std::array<int, 3>{1824500844, 1002310221, 867983614}));
  EXPECT_EQ(FirstThree(2024), (std::array<int, 3>{891608450, 1403109681, 338223051}));
  // A negative seed counts by its absolute value.
  EXPECT_EQ(FirstThree(-2024), FirstThree(2024));
  // The variant with the second index at 21 and the seed unreduced starts 1434747710 for 42.
  EXPECT_NE(FirstThree(42)[0], 1434747710);

  SubtractiveRandom doubles(42);
  EXPECT_DOUBLE_EQ(doubles.NextDouble(), 0.6688722137682476);

  SubtractiveRandom ranges(42);
  std::array<int, 5> drawn{};
  // Each draw is scaled to the range and cut down: seed 42 starts with 0.66887, which times 100
  // gives 66.
  for (int& v : drawn) v = ranges.Next(0, 100);
  EXPECT_EQ(drawn, (std::array<int, 5>{66, 21, 7, 40, 11}));
}

TEST(SubtractiveRandom, SameSeedSameSequenceAndRangesHold) {
  SubtractiveRandom a(7), b(7);
  for (int i = 0; i < 1000; ++i) {
    const double d = a.NextDouble();
    EXPECT_EQ(d, b.NextDouble());
    ASSERT_GE(d, 0.0);
    ASSERT_LT(d, 1.0);
    const int v = a.Next(-3, 4);
    EXPECT_EQ(v, b.Next(-3, 4));
    ASSERT_GE(v, -3);
    ASSERT_LT(v, 4);
  }
  SubtractiveRandom wide(1);
  for (int i = 0; i < 100; ++i) {
    // This span is 4294967295, more than an int can hold, so it needs wider arithmetic.
    const int v = wide.Next(INT_MIN, INT_MAX);
    ASSERT_LT(v, INT_MAX);
  }
  // Equal bounds are allowed and give that bound; only a reversed range throws.
  EXPECT_EQ(SubtractiveRandom(3).Next(5, 5), 5);
  EXPECT_THROW(SubtractiveRandom(3).Next(5, 4), std::invalid_argument);
  // The smallest seed is taken as the largest.
  EXPECT_EQ(FirstThree(INT_MIN), FirstThree(INT_MAX));
}

}  // namespace
