#pragma once
// An amount of any size: coefficient x 1000^magnitude.
//
// Building one from a plain number (or a coefficient and a magnitude) normalises it: zero, an
// infinite value and a value that is not a number give 0 with magnitude 0; otherwise the
// coefficient is brought into 0.01 <= |coefficient| < 1000 by steps of 1000. The results of
// arithmetic are normalised to 1 <= |coefficient| < 1000 (0 stays (0, 0)); an undefined or
// infinite result (a division by zero included) gives 0.
//
// Comparisons align both amounts to one magnitude and treat coefficients that differ by no more
// than a relative 1e-12 as equal, so that an amount built up from parts compares equal to the
// same amount built at once (1000-based coefficients are not exact binary fractions).
#include <nlohmann/json_fwd.hpp>

#include <compare>
#include <cstdint>
#include <string>
#include <type_traits>

class LargeNumber {
 public:
  double coefficient = 0;
  int magnitude = 0;

  constexpr LargeNumber() = default;
  // From a plain number (implicit, as amounts are written as numbers everywhere).
  template <class N>
  requires(std::is_arithmetic_v<N> && !std::is_same_v<N, bool>)
      LargeNumber(N value)  // NOLINT(google-explicit-constructor)
      : LargeNumber(static_cast<double>(value), 0) {}
  LargeNumber(double coefficient, int magnitude);

  static LargeNumber Zero() { return LargeNumber(); }

  bool IsZero() const { return coefficient == 0; }
  // The value as a 64-bit float (infinite when it is beyond the float's range).
  double ToDouble() const;
  // The value's whole part toward zero, saturated to the 64-bit range. A value within a
  // relative 1e-12 of a whole number counts as that number.
  std::int64_t ToInt64() const;
  // The whole part toward zero, with the same tolerance as ToInt64 (amounts stored as whole
  // numbers).
  LargeNumber Truncate() const;

  // "1234.5"-style text of the value (general format); beyond the range of a 64-bit float
  // "<coefficient>e<3 x magnitude>".
  std::string ToString() const;

  LargeNumber operator-() const;
  friend LargeNumber operator+(const LargeNumber& a, const LargeNumber& b);
  friend LargeNumber operator-(const LargeNumber& a, const LargeNumber& b);
  friend LargeNumber operator*(const LargeNumber& a, const LargeNumber& b);
  friend LargeNumber operator/(const LargeNumber& a, const LargeNumber& b);
  friend LargeNumber operator*(const LargeNumber& a, double b);
  friend LargeNumber operator*(double a, const LargeNumber& b) { return b * a; }
  friend LargeNumber operator/(const LargeNumber& a, double b);
  LargeNumber& operator+=(const LargeNumber& b) { return *this = *this + b; }
  LargeNumber& operator-=(const LargeNumber& b) { return *this = *this - b; }
  LargeNumber& operator*=(double b) { return *this = *this * b; }
  LargeNumber& operator/=(double b) { return *this = *this / b; }

  // -1, 0 or 1 (see the header comment for equality).
  static int Compare(const LargeNumber& a, const LargeNumber& b);
  friend bool operator==(const LargeNumber& a, const LargeNumber& b) { return Compare(a, b) == 0; }
  friend std::weak_ordering operator<=>(const LargeNumber& a, const LargeNumber& b) {
    int c = Compare(a, b);
    return c < 0 ? std::weak_ordering::less : c > 0 ? std::weak_ordering::greater : std::weak_ordering::equivalent;
  }

 private:
  // Normalises (c, m) to 1 <= |c| < 1000 (or 0.01 <= |c| when `fromPlain`).
  static LargeNumber Normalised(double c, std::int64_t m, bool fromPlain);
};

// Stored as {"coefficient": c, "magnitude": m}; a missing member is 0.
void to_json(nlohmann::json& j, const LargeNumber& value);
void from_json(const nlohmann::json& j, LargeNumber& value);
