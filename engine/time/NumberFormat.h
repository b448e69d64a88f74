#pragma once
// Number texts by .NET-style format specifiers, invariant culture ("," groups thousands,
// "." is the decimal point), rounding midpoints away from zero.
//
// Standard specifiers (a letter and an optional precision 0..99):
//   Fn  fixed point, n decimals (default 2)          1234.5 "F0" -> "1235"
//   Nn  fixed point with group separators (default 2) 1234.5 "N1" -> "1,234.5"
//   G   shortest text that reads back as the same value; scientific ("1E+15", "1E-05") when
//       the integer part would need more than max(15, significant digits) digits (floats:
//       7) or the value is below 1e-4. Gn: n significant digits. R is G.
//   Dn  integers only: at least n digits, zero padded after the sign ("-05")
//   Xn / xn  integers only: hexadecimal of the value's two's complement in its own width
// Anything else is a custom pattern: 0 and # digit placeholders, one "." decimal point, ","
// between placeholders groups thousands and "," just before the decimal point divides by
// 1000, "%" multiplies by 100, '...' / "..." literals and \x escapes; other characters are
// copied. Section separators (";") and exponents ("E0") in custom patterns are not supported.
//
// Reals: F and N round the exact binary value (1.005 is 1.00499999999999989... so "F2" gives
// "1.00"; 2.5 "F0" gives "3"). Custom patterns first round a double to 15 significant digits
// (a float to 7), so 1.005 "0.00" gives "1.01". A result that shows only zeros has no minus
// sign (-0.001 "F2" -> "0.00"); G keeps the sign of negative zero ("-0") so that it reads
// back exactly. NaN and infinities give "NaN", "Infinity", "-Infinity".
//
// A malformed or unsupported specifier throws eng::FormatError naming it.
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace eng {

template <class T>
concept FormattableInteger =
    std::integral<T> && !std::same_as<std::remove_cv_t<T>, bool> && !std::same_as<std::remove_cv_t<T>, char> &&
    !std::same_as<std::remove_cv_t<T>, wchar_t> && !std::same_as<std::remove_cv_t<T>, char8_t> &&
    !std::same_as<std::remove_cv_t<T>, char16_t> && !std::same_as<std::remove_cv_t<T>, char32_t>;

std::string FormatNumber(double value, std::string_view spec);
std::string FormatNumber(float value, std::string_view spec);

namespace detail {
// `bits` is the value converted to 64 bits (sign extended when isSigned); `bytes` its width.
std::string FormatIntegerBits(std::uint64_t bits, bool isSigned, int bytes, std::string_view spec);
}  // namespace detail

// Every integer type (int, std::int64_t, unsigned, ...).
template <FormattableInteger T>
std::string FormatNumber(T value, std::string_view spec) {
  if constexpr (std::is_signed_v<T>) {
    return detail::FormatIntegerBits(static_cast<std::uint64_t>(static_cast<std::int64_t>(value)), true,
                                     static_cast<int>(sizeof(T)), spec);
  } else {
    return detail::FormatIntegerBits(static_cast<std::uint64_t>(value), false, static_cast<int>(sizeof(T)), spec);
  }
}

}  // namespace eng
