/*
 * Checks the texts that large amounts are shown as. A LargeNumber is a coefficient times 1000 to
 * the power of its magnitude, and the suffix names that magnitude. ToAlphabet changes from grouped
 * digits to a suffix at 10,000, while ToAlphabetFrom100B keeps the digits up to 100 billion; both
 * tables sit close around those limits.
 */
#include "game/core/AlphabeticNotationExtension.h"

#include <gtest/gtest.h>

namespace {

using A = AlphabeticNotationExtension;

TEST(AlphabeticNotation, ShowsSmallAmountsInFullAndLargeOnesWithTheirMagnitude) {
  struct Case {
    LargeNumber number;
    const char* text;
  } cases[] = {
      {0, "0"},
      {999, "999"},
      {1000, "1,000"},
      {1500, "1,500"},
      {9999, "9,999"},
      {10000, "10K"},
      {12340, "12.34K"},
      {999999, "1000K"},  // 999.999 rounds up in "0.#"
      {1234567, "1.235M"},
      {250e9, "250B"},
      {LargeNumber(1.5, 5), "1.5a"},
      {LargeNumber(0.5, 2), "500K"},  // a coefficient below 1 shows one magnitude lower
      {LargeNumber(2, 30), "2z"},
      {LargeNumber(7.25, 31), "7.25aa"},
      {-5000, "-5,000"},
      {-25000, "-25K"},
  };
  for (const Case& c : cases) EXPECT_EQ(A::ToAlphabet(c.number), c.text) << c.number.ToString();
}

TEST(AlphabeticNotation, ShowsFullDigitsBelowAHundredBillion) {
  EXPECT_EQ(A::ToAlphabetFrom100B(99'999'999'999.0), "99,999,999,999");
  EXPECT_EQ(A::ToAlphabetFrom100B(99'500'000'000.0), "99,500,000,000");
  EXPECT_EQ(A::ToAlphabetFrom100B(100'000'000'000.0), "100B");
  EXPECT_EQ(A::ToAlphabetFrom100B(LargeNumber(1.234, 4)), "1.234T");
  EXPECT_EQ(A::ToAlphabetFrom100B(12345), "12,345");
}

TEST(AlphabeticNotation, NamesEveryMagnitude) {
  // Single letters fill 5 to 30 and pairs fill 31 to 31 + 26 * 26 - 1 = 706, so 707 starts the
  // triples; 56 = 31 + 25 is "az".
  struct Case {
    int magnitude;
    const char* name;
  } cases[] = {{0, ""},    {1, "K"},   {2, "M"},   {3, "B"},   {4, "T"},    {5, "a"},     {30, "z"},
               {31, "aa"}, {32, "ab"}, {56, "az"}, {57, "ba"}, {706, "zz"}, {707, "aaa"}, {-2, "Mᵗʰ"}};
  for (const Case& c : cases) EXPECT_EQ(A::MagnitudeName(c.magnitude), c.name) << c.magnitude;
  EXPECT_EQ(A::FormatSimple(1234.5), "1,235");
  EXPECT_EQ(A::FormatThousands(LargeNumber(2500)), std::optional<std::string>("2,500"));
  // 25000 is above the range this format handles and 250 below it; both give no text.
  EXPECT_EQ(A::FormatThousands(LargeNumber(25000)), std::nullopt);
  EXPECT_EQ(A::FormatThousands(LargeNumber(250)), std::nullopt);
}

}  // namespace
