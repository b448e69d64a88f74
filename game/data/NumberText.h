#pragma once
// Number texts of the data tables and the configuration, read with invariant rules: blanks
// (space, tab, line breaks, vertical tab, form feed) are allowed before and after; a whole number
// is an optional sign and decimal digits; a real number is an optional sign, digits with "," as
// an optional group separator, an optional "." and fraction, and an optional exponent.
#include <string>
#include <string_view>

namespace GameData {

class NumberText {
 public:
  static bool IsBlank(char c);
  static std::string_view Trim(std::string_view text);

  // False (and `out` unchanged) for an empty text, anything else than a whole number, or a value
  // outside the 32-bit range.
  static bool TryParseInt(std::string_view text, int& out);
  // False (and `out` unchanged) for an empty text, anything else than a number, or a value
  // outside the single-precision range (infinities and NaN are not numbers here).
  static bool TryParseFloat(std::string_view text, float& out);

  // Shortest text that reads back as the same value ("0.1", "1500", "1E+20"-style exponents as
  // "1e+20").
  static std::string FormatFloat(float value);
};

}  // namespace GameData
