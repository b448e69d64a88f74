/*
 * Formats numbers in two steps: the value becomes a string of decimal digits with a scale, then a
 * layout function rounds and places those digits. A letter with an optional precision selects a
 * standard layout, and anything else is read as a custom pattern. Reals start from either their
 * shortest digits or their exact binary value, depending on the layout; integers arrive as 64 raw
 * bits with signedness and width. Rounding works on the digit string, so it adds no floating-point
 * error of its own.
 */
#include "engine/time/NumberFormat.h"

#include "engine/time/FormatError.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace eng {

namespace {

// value = (negative ? -1 : 1) x 0.d1d2d3... x 10^scale, digits without leading or trailing
// zeros; no digits means zero.
struct Decimal {
  bool negative = false;
  std::string digits;
  // Places left of the decimal point: 1234.5 is "12345" with scale 4, and 0.05 is "5" with scale
  // -1.
  int scale = 0;
};

// Strips trailing zeros only, so callers must not supply leading ones. A text of zeros becomes
// empty with scale 0, while the sign is kept.
void Normalise(Decimal& d) {
  const std::size_t last = d.digits.find_last_not_of('0');
  if (last == std::string::npos) {
    d.digits.clear();
    d.scale = 0;
  } else {
    d.digits.erase(last + 1);
  }
}

// Parses the "d.ddde+x" text of std::to_chars' scientific form.
Decimal FromScientific(std::string_view text, bool negative) {
  Decimal d;
  d.negative = negative;
  const std::size_t e = text.find('e');
  for (std::size_t i = 0; i < e; ++i) {
    if (text[i] != '.') d.digits += text[i];
  }
  // Scientific form has one digit before the point and Decimal has none, hence the + 1:
  // "1.2345e+03" gives scale 4.
  d.scale = std::atoi(std::string(text.substr(e + 1)).c_str()) + 1;
  Normalise(d);
  return d;
}

// Works on the argument's own type: 0.1f yields the single digit 1, but widened to double it would
// yield 0.10000000149011612. std::signbit also sees the minus of negative zero, which a comparison
// with 0 would miss.
template <class Real>
Decimal ShortestDecimal(Real value) {
  std::array<char, 64> buffer{};
  const auto result =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(value), std::chars_format::scientific);
  return FromScientific(std::string_view(buffer.data(), result.ptr - buffer.data()), std::signbit(value));
}

// Every digit of the binary value (a double has at most 767 significant digits).
Decimal ExactDecimal(double value) {
  // Precision 770 means 771 significant digits, so nothing is rounded; with point and exponent the
  // text needs at most 777 characters.
  std::array<char, 800> buffer{};
  const auto result =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(value), std::chars_format::scientific, 770);
  return FromScientific(std::string_view(buffer.data(), result.ptr - buffer.data()), std::signbit(value));
}

Decimal IntegerDecimal(std::uint64_t magnitude, bool negative) {
  Decimal d;
  d.negative = negative;
  d.digits = std::to_string(magnitude);
  d.scale = static_cast<int>(d.digits.size());
  Normalise(d);
  return d;
}

// Keeps `keep` significant digits, rounding the rest half away from zero.
void RoundTo(Decimal& d, int keep) {
  // The digit that decides the rounding is then a zero in front of the stored ones, so the result
  // is zero: 0.04 without decimals has scale -1 and ends here.
  if (keep < 0) {
    d.digits.clear();
    d.scale = 0;
    return;
  }
  const auto k = static_cast<std::size_t>(keep);
  if (k >= d.digits.size()) return;
  // The first dropped digit decides alone, because halves go away from zero. With keep 0, the '5'
  // of 0.5 is that digit and the result is 1.
  const bool up = d.digits[k] >= '5';
  d.digits.resize(k);
  if (up) {
    std::size_t i = k;
    while (i > 0 && d.digits[i - 1] == '9') {
      d.digits[i - 1] = '0';
      --i;
    }
    // The carry ran past the front, so the number gains a place: 9.96 to two digits goes from "99"
    // to "00" to "100" with scale 2, which is 10.
    if (i == 0) {
      d.digits.insert(d.digits.begin(), '1');
      ++d.scale;
    } else {
      ++d.digits[i - 1];
    }
  }
  Normalise(d);
}

char DigitAt(const Decimal& d, int index) {
  return index >= 0 && index < static_cast<int>(d.digits.size()) ? d.digits[static_cast<std::size_t>(index)] : '0';
}

std::string FixedText(Decimal d, int decimals, bool groups) {
  // Scale plus decimals counts the digits down to the last decimal: 1234.5 with one decimal keeps
  // 4 + 1. This must precede the sign test below, since rounding may leave no digits.
  RoundTo(d, d.scale + decimals);
  std::string integer;
  if (d.scale <= 0) {
    integer = "0";
  } else {
    for (int i = 0; i < d.scale; ++i) integer += DigitAt(d, i);
  }
  std::string out = d.negative && !d.digits.empty() ? "-" : "";
  for (std::size_t i = 0; i < integer.size(); ++i) {
    out += integer[i];
    const std::size_t left = integer.size() - i - 1;
    if (groups && left > 0 && left % 3 == 0) out += ',';
  }
  if (decimals > 0) {
    out += '.';
    for (int i = 0; i < decimals; ++i) out += DigitAt(d, d.scale + i);
  }
  return out;
}

// General form: plain digits, or d.dddE+xx when the exponent does not fit `maxDigits`.
std::string GeneralText(const Decimal& d, int maxDigits, char exponentChar) {
  std::string out = d.negative ? "-" : "";
  int position = d.scale;
  // 0.0001 has scale -3 and stays plain, while 0.00001 has scale -4 and becomes "1E-05". Zero does
  // not take the exponent form.
  const bool scientific = !d.digits.empty() && (position > maxDigits || position < -3);
  if (scientific) position = 1;
  std::size_t next = 0;
  if (position > 0) {
    for (; position > 0; --position) out += next < d.digits.size() ? d.digits[next++] : '0';
  } else {
    out += '0';
  }
  if (next < d.digits.size() || position < 0) {
    out += '.';
    for (; position < 0; ++position) out += '0';
    out.append(d.digits, next);
  }
  if (scientific) {
    const int exponent = d.scale - 1;
    out += fmt::format("{}{}{:02}", exponentChar, exponent < 0 ? '-' : '+', std::abs(exponent));
  }
  return out;
}

[[noreturn]] void Bad(std::string_view spec, std::string_view why) {
  throw FormatError(fmt::format("Number format '{}' is invalid: {}", spec, why));
}

struct Standard {
  char letter;
  std::optional<int> precision;
};

// A letter followed by nothing but digits is a standard specifier; anything else is custom.
std::optional<Standard> ParseStandard(std::string_view spec) {
  if (spec.empty()) return Standard{'G', std::nullopt};
  if (!std::isalpha(static_cast<unsigned char>(spec[0]))) return std::nullopt;
  const std::string_view rest = spec.substr(1);
  if (!std::all_of(rest.begin(), rest.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })) {
    return std::nullopt;
  }
  if (rest.empty()) return Standard{spec[0], std::nullopt};
  // Refusing a third digit also keeps std::stoi within range.
  if (rest.size() > 2) Bad(spec, "the precision is above 99");
  return Standard{spec[0], std::stoi(std::string(rest))};
}

// ---------------------------------------------------------------------------------------------
// Custom patterns

// Calls `literal` for each literal character and `special` for each pattern character.
template <class Literal, class Special>
void WalkPattern(std::string_view spec, Literal literal, Special special) {
  // Both passes of CustomText go through this walk, so counting and writing agree on what is
  // literal. Inside quotes a backslash is an ordinary character.
  for (std::size_t i = 0; i < spec.size(); ++i) {
    const char c = spec[i];
    if (c == '\'' || c == '"') {
      const std::size_t close = spec.find(c, i + 1);
      if (close == std::string_view::npos) Bad(spec, "unterminated quoted text");
      for (std::size_t k = i + 1; k < close; ++k) literal(spec[k]);
      i = close;
    } else if (c == '\\') {
      if (i + 1 >= spec.size()) Bad(spec, "'\\' at the end");
      literal(spec[++i]);
    } else {
      special(c, i);
    }
  }
}

std::string CustomText(Decimal d, std::string_view spec) {
  // The first pass measures positions in placeholders, not characters. "#,##0.00" gives digitCount
  // 6, decimalPos 4, firstDigit 3 (placeholders before the first '0') and lastDigit 6
  // (placeholders up to the last '0').
  int digitCount = 0, decimalPos = -1, firstDigit = INT_MAX, lastDigit = 0;
  int thousandPos = -1, thousandCount = 0, scaleAdjust = 0;
  bool groups = false;
  WalkPattern(
      spec, [](char) {},
      [&](char c, std::size_t i) {
        switch (c) {
          case '#':
            ++digitCount;
            break;
          case '0':
            if (firstDigit == INT_MAX) firstDigit = digitCount;
            lastDigit = ++digitCount;
            break;
          case '.':
            if (decimalPos < 0) decimalPos = digitCount;
            break;
          case ',':
            if (digitCount > 0 && decimalPos < 0) {
              // What a comma means is known only later. If another one comes after further
              // placeholders, the earlier one stood between digits and means grouping; adjacent
              // commas are counted together.
              if (thousandPos >= 0) {
                if (thousandPos == digitCount) {
                  ++thousandCount;
                  break;
                }
                groups = true;
              }
              thousandPos = digitCount;
              thousandCount = 1;
            }
            break;
          case '%':
            scaleAdjust += 2;
            break;
          case ';':
            Bad(spec, "section separators (';') are not supported");
          case 'E':
          case 'e': {
            std::size_t k = i + 1;
            if (k < spec.size() && (spec[k] == '+' || spec[k] == '-')) ++k;
            if (k < spec.size() && spec[k] == '0') Bad(spec, "exponents in custom patterns are not supported");
            break;
          }
          default:
            break;
        }
      });
  if (decimalPos < 0) decimalPos = digitCount;
  if (thousandPos >= 0) {
    // Commas just before the point scale down: "0,," on 1234567 has two, which takes the scale
    // from 7 to 1 and prints 1.
    if (thousandPos == decimalPos)
      scaleAdjust -= thousandCount * 3;
    else
      groups = true;
  }

  if (!d.digits.empty()) {
    d.scale += scaleAdjust;
    // Rounding follows the percent and comma scaling, so it applies to the number as shown: 0.5
    // with "0%" has scale 0 + 2 and prints 50%.
    RoundTo(d, d.scale + digitCount - decimalPos);
  }
  if (d.digits.empty()) d.negative = false;

  firstDigit = firstDigit < decimalPos ? decimalPos - firstDigit : 0;  // integer digits always shown
  lastDigit = lastDigit > decimalPos ? decimalPos - lastDigit : 0;     // minus the decimals always shown
  int position = std::max(d.scale, decimalPos);                        // places left of the point
  int adjust = d.scale - decimalPos;                                   // > 0: more integer digits than placeholders
  std::size_t next = 0;
  bool pointWritten = false;
  std::string out = d.negative ? "-" : "";

  auto emit = [&](char digit) {
    out += digit;
    if (groups && position > 1 && (position - 1) % 3 == 0) out += ',';
  };
  WalkPattern(
      spec, [&](char c) { out += c; },
      [&](char c, std::size_t) {
        // Integer digits that exceed the placeholders go out before the first placeholder or
        // point: 1234 with "0" has adjust 3, so 123 is written here and the placeholder itself
        // writes 4.
        if (adjust > 0 && (c == '#' || c == '0' || c == '.')) {
          for (; adjust > 0; --adjust, --position) emit(next < d.digits.size() ? d.digits[next++] : '0');
        }
        switch (c) {
          case '#':
          case '0': {
            char digit = 0;
            // This placeholder lies left of the first stored digit. For 5 with "000", adjust
            // starts at -2 and two zeros are written; a '#' before the first '0' writes nothing.
            if (adjust < 0) {
              ++adjust;
              if (position <= firstDigit) digit = '0';
            } else if (next < d.digits.size()) {
              digit = d.digits[next++];
            } else if (position > lastDigit) {
              // The digits have run out, but the place is still in the integer part or within the
              // last '0' decimal: 1.5 with "0.00" gets its final zero here.
              digit = '0';
            }
            if (digit != 0) emit(digit);
            --position;
            break;
          }
          case '.':
            if (position != 0 || pointWritten) break;
            // The point needs a decimal to follow: 5 prints as "5" with "0.##" and as "5.0" with
            // "0.0".
            if (lastDigit < 0 || (decimalPos < digitCount && next < d.digits.size())) {
              out += '.';
              pointWritten = true;
            }
            break;
          case ',':
            break;
          default:
            out += c;
            break;
        }
      });
  return out;
}

std::string SpecialReal(double value) {
  if (std::isnan(value)) return "NaN";
  return value < 0 ? "-Infinity" : "Infinity";
}

template <class Real>
std::string FormatReal(Real value, std::string_view spec, int generalDigits) {
  const std::optional<Standard> standard = ParseStandard(spec);
  if (standard) {
    // The specifier is checked before the test for finite values, so a bad one throws for NaN too.
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(standard->letter)));
    if (letter == 'D' || letter == 'X') Bad(spec, "this specifier takes integers only");
    if (letter != 'F' && letter != 'N' && letter != 'G' && letter != 'R') Bad(spec, "unsupported specifier");
  }
  if (!std::isfinite(value)) return SpecialReal(static_cast<double>(value));
  if (!standard) {
    Decimal d = ExactDecimal(static_cast<double>(value));
    RoundTo(d, generalDigits);
    return CustomText(std::move(d), spec);
  }
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(standard->letter)));
  switch (letter) {
    case 'F':
      return FixedText(ExactDecimal(static_cast<double>(value)), standard->precision.value_or(2), false);
    case 'N':
      return FixedText(ExactDecimal(static_cast<double>(value)), standard->precision.value_or(2), true);
    default: {
      const char exponentChar = standard->letter == 'g' || standard->letter == 'r' ? 'e' : 'E';
      const int precision = letter == 'R' ? 0 : standard->precision.value_or(0);
      if (precision == 0) {
        const Decimal d = ShortestDecimal(value);
        // 9007199254740992 has 16 digits and scale 16, so it stays plain; 1e15 has one digit and
        // the same scale, which exceeds the limit of 15.
        return GeneralText(d, std::max(static_cast<int>(d.digits.size()), generalDigits), exponentChar);
      }
      Decimal d = ExactDecimal(static_cast<double>(value));
      RoundTo(d, precision);
      return GeneralText(d, precision, exponentChar);
    }
  }
}

}  // namespace

std::string FormatNumber(double value, std::string_view spec) { return FormatReal(value, spec, 15); }

std::string FormatNumber(float value, std::string_view spec) { return FormatReal(value, spec, 7); }

namespace detail {

std::string FormatIntegerBits(std::uint64_t bits, bool isSigned, int bytes, std::string_view spec) {
  const bool negative = isSigned && static_cast<std::int64_t>(bits) < 0;
  // Unsigned subtraction wraps by definition, so the smallest 64-bit value gives 2^63, which a
  // signed negation could not hold.
  const std::uint64_t magnitude = negative ? 0 - bits : bits;
  const std::optional<Standard> standard = ParseStandard(spec);
  if (!standard) return CustomText(IntegerDecimal(magnitude, negative), spec);
  switch (standard->letter) {
    case 'D':
    case 'd': {
      const std::string digits = std::to_string(magnitude);
      const auto width = static_cast<std::size_t>(standard->precision.value_or(0));
      std::string text;
      if (negative) text.push_back('-');
      text.append(width > digits.size() ? width - digits.size() : 0, '0');
      text += digits;
      return text;
    }
    case 'X':
    case 'x': {
      // The mask removes the sign extension above the type's own width, so a four-byte -1 gives
      // FFFFFFFF. Eight bytes are a separate case because a shift by 64 is undefined.
      const std::uint64_t mask = bytes >= 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * bytes)) - 1;
      const std::string digits =
          standard->letter == 'X' ? fmt::format("{:X}", bits & mask) : fmt::format("{:x}", bits & mask);
      const auto width = static_cast<std::size_t>(standard->precision.value_or(0));
      return std::string(width > digits.size() ? width - digits.size() : 0, '0') + digits;
    }
    case 'F':
    case 'f':
      return FixedText(IntegerDecimal(magnitude, negative), standard->precision.value_or(2), false);
    case 'N':
    case 'n':
      return FixedText(IntegerDecimal(magnitude, negative), standard->precision.value_or(2), true);
    case 'G':
    case 'g': {
      Decimal d = IntegerDecimal(magnitude, negative);
      const int precision = standard->precision.value_or(0);
      // INT_MAX rules out the exponent form, so an integer without a precision is printed in full;
      // 12345 with "G3" goes on below and gives "1.23E+04".
      if (precision == 0) return GeneralText(d, INT_MAX, 'E');
      RoundTo(d, precision);
      return GeneralText(d, precision, standard->letter == 'g' ? 'e' : 'E');
    }
    default:
      Bad(spec, "unsupported specifier for an integer");
  }
}

}  // namespace detail

}  // namespace eng
