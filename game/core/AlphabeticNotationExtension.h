#pragma once
// The text of an amount on every counter, price and reward: grouped digits for small amounts and
// a short form with a magnitude letter ("K", "M", "B", "T", then "a" to "z", "aa", ...) for large
// ones. Invariant culture: "," groups thousands, "." is the decimal point.
#include "game/core/LargeNumber.h"

#include <optional>
#include <string>

class AlphabeticNotationExtension {
 public:
  // Up to 9,999 in full digits, then the short form ("10K", "12.34K", "1.235M").
  static std::string ToAlphabet(const LargeNumber& number);
  // Full digits below 100 billion, then the short form ("100B").
  static std::string ToAlphabetFrom100B(const LargeNumber& number);
  // "{0:N0}" of the coefficient.
  static std::string FormatSimple(double coefficient);
  // For magnitude 1 below 10,000: the full digits; otherwise nothing.
  static std::optional<std::string> FormatThousands(const LargeNumber& number);
  // The short form: up to three significant decimals and the magnitude's name.
  static std::string FormatWithMagnitude(const LargeNumber& number);
  // The name of the factor 1000^magnitude ("" for 0; a negative magnitude gets "ᵗʰ" after the
  // name of its absolute value).
  static std::string MagnitudeName(int magnitude);
};
