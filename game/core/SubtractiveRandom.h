#pragma once
// Knuth's subtractive generator in its common 32-bit form, for sequences that must come out the
// same from the same seed on every device and run (the rank race's bot paces, the card draws).
//
// Seeding as in the published ran3 routine over the modulus 2147483647: mj = |161803398 - |seed||
// mod 2147483647 (the smallest int counts as 2147483647), a 55-entry table filled in the order
// 21 x i mod 55 and stirred four times; each draw subtracts the entry 31 places behind. Seed 42
// starts 1436392141, 452123292, 156182454.
#include <array>
#include <cstdint>

class SubtractiveRandom {
 public:
  explicit SubtractiveRandom(std::int32_t seed);

  // The next table value, 0..2147483646.
  std::int32_t Next();
  // The next value / 2147483647: in [0, 1).
  double NextDouble();
  // minValue + trunc(NextDouble() x (maxValue - minValue)): minValue..maxValue - 1, minValue when
  // the two are equal. std::invalid_argument when maxValue is below minValue.
  std::int32_t Next(std::int32_t minValue, std::int32_t maxValue);
  // Next(0, maxValue).
  std::int32_t Next(std::int32_t maxValue);

 private:
  static constexpr std::int32_t MBIG = 2147483647;
  static constexpr std::int32_t MSEED = 161803398;
  std::array<std::int32_t, 56> table_{};
  int inext_ = 0;
  int inextp_ = 31;
};
