/*
 * Turns a coefficient and a power of 1000 into display text. ToAlphabet and ToAlphabetFrom100B
 * choose between full grouped digits and the short form, which FormatWithMagnitude builds from a
 * rescaled coefficient and the suffix of MagnitudeName. Limits are tested on the absolute value,
 * so a negative amount takes the same form as its positive twin.
 */
#include "game/core/AlphabeticNotationExtension.h"

#include "engine/time/NumberFormat.h"

#include <cmath>
#include <cstdint>

namespace {

std::string Grouped(double value) { return eng::FormatNumber(value, "N0"); }

}  // namespace

std::string AlphabeticNotationExtension::MagnitudeName(int magnitude) {
  // INT32_MIN has no positive counterpart in an int, so it is mapped to INT32_MAX before the
  // recursion.
  if (magnitude < 0) return MagnitudeName(magnitude == INT32_MIN ? INT32_MAX : -magnitude) + "ᵗʰ";
  switch (magnitude) {
    case 0:
      return "";
    case 1:
      return "K";
    case 2:
      return "M";
    case 3:
      return "B";
    case 4:
      return "T";
    default:
      break;
  }
  // 5 -> "a" ... 30 -> "z", 31 -> "aa" ...: a bijective base-26 count of magnitude - 4.
  std::int64_t n = static_cast<std::int64_t>(magnitude) - 4;
  std::string name;
  while (n > 0) {
    // The decrement makes the digits run from 0 to 25 without a zero letter: magnitude 30 gives
    // 26, then 25, "z"; magnitude 31 gives 27, then 26, which yields "a" and carries 1 for another
    // "a".
    --n;
    name.insert(name.begin(), static_cast<char>('a' + n % 26));
    n /= 26;
  }
  return name;
}

std::string AlphabeticNotationExtension::FormatWithMagnitude(const LargeNumber& number) {
  double coefficient = number.coefficient;
  int magnitude = number.magnitude;
  // Negative amounts (counts may fall below zero) are measured by their size.
  if (magnitude > 0 && std::fabs(coefficient) < 1) {
    // 0.5 at magnitude 2 becomes 500 at magnitude 1 and reads "500K". Only one step is taken.
    coefficient *= 1000;
    magnitude -= 1;
  }
  const double size = std::fabs(coefficient);
  // Decimals shrink as the whole part grows, for at most four digits below 1000: 1.234, 12.34,
  // 123.4.
  const char* pattern = size < 10 ? "0.###" : size < 100 ? "0.##" : "0.#";
  return eng::FormatNumber(coefficient, pattern) + MagnitudeName(magnitude);
}

std::string AlphabeticNotationExtension::ToAlphabet(const LargeNumber& number) {
  if (number.magnitude == 0) return Grouped(number.coefficient);
  if (std::optional<std::string> thousands = FormatThousands(number)) return *thousands;
  return FormatWithMagnitude(number);
}

std::string AlphabeticNotationExtension::ToAlphabetFrom100B(const LargeNumber& number) {
  // 99.9 at magnitude 3 is written as 99,900,000,000; 100 at magnitude 3 takes the short form.
  if (number.magnitude < 3 || (number.magnitude == 3 && std::fabs(number.coefficient) < 100))
    return Grouped(number.coefficient * std::pow(1000.0, number.magnitude));
  return FormatWithMagnitude(number);
}

std::string AlphabeticNotationExtension::FormatSimple(double coefficient) { return Grouped(coefficient); }

std::optional<std::string> AlphabeticNotationExtension::FormatThousands(const LargeNumber& number) {
  if (number.magnitude == 1 && std::fabs(number.coefficient) * 1000 < 10000) return Grouped(number.coefficient * 1000);
  return std::nullopt;
}
