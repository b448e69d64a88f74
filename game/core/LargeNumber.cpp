#include "game/core/LargeNumber.h"

#include "engine/time/NumberFormat.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

namespace {

constexpr double kRelativeTolerance = 1e-12;

// 1000^n, exact for n <= 7.
double Pow1000(std::int64_t n) {
  static constexpr double kExact[] = {1.0, 1e3, 1e6, 1e9, 1e12, 1e15, 1e18, 1e21};
  if (n >= 0 && n <= 7) return kExact[n];
  if (n < 0 && n >= -7) return 1.0 / kExact[-n];
  return std::pow(1000.0, static_cast<double>(n));
}

// Magnitudes are added and subtracted in 64 bits and saturate here instead of wrapping around.
int ClampMagnitude(std::int64_t m) { return static_cast<int>(std::clamp<std::int64_t>(m, INT_MIN, INT_MAX)); }

// b's coefficient in units of 1000^m (m >= b.magnitude is not required).
double CoefficientAt(const LargeNumber& b, std::int64_t m) {
  // Widened before subtracting, as the difference of two int magnitudes may not fit an int.
  std::int64_t shift = static_cast<std::int64_t>(b.magnitude) - m;
  if (shift < -8) return 0;  // below a float's precision relative to the larger amount
  // For example, 500 at magnitude 0 seen from m = 1 has shift -1 and becomes 0.5.
  return b.coefficient * Pow1000(shift);
}

}  // namespace

// The plain form keeps small decimals readable: 0.25 stays (0.25, 0), where an arithmetic result
// would be (250, -1).
LargeNumber::LargeNumber(double c, int m) { *this = Normalised(c, m, true); }

LargeNumber LargeNumber::Normalised(double c, std::int64_t m, bool fromPlain) {
  LargeNumber r;
  // Has to come before the loops: an infinite value would never leave the first one, nor zero the
  // second.
  if (c == 0 || !std::isfinite(c)) return r;
  const double lower = fromPlain ? 0.01 : 1.0;
  // 1234567 becomes 1234.567 with m = 1, then 1.234567 with m = 2.
  while (std::fabs(c) >= 1000.0) {
    c /= 1000.0;
    ++m;
  }
  while (std::fabs(c) < lower) {
    c *= 1000.0;
    --m;
  }
  // Rounding of the divisions can leave 999.9999999999999 or 1000 exactly; one more step
  // keeps the invariant.
  if (std::fabs(c) >= 1000.0) {
    c /= 1000.0;
    ++m;
  }
  r.coefficient = c;
  r.magnitude = ClampMagnitude(m);
  return r;
}

double LargeNumber::ToDouble() const {
  if (coefficient == 0) return 0;
  return coefficient * Pow1000(magnitude);
}

namespace {
// Snaps to the nearest whole number before cutting, so 2.9999999999999996 gives 3 while 2.7 gives
// 2 and -2.7 gives -2.
double WholePart(double v) {
  if (!std::isfinite(v)) return v;
  double nearest = std::round(v);
  if (std::fabs(v - nearest) <= kRelativeTolerance * std::max(1.0, std::fabs(v))) return nearest;
  return std::trunc(v);
}
}  // namespace

std::int64_t LargeNumber::ToInt64() const {
  double v = WholePart(ToDouble());
  if (std::isnan(v)) return 0;
  // The limit is 2^63, which a double holds exactly, unlike the largest int64. Values at or beyond
  // it must not reach the cast, whose result would be undefined.
  if (v >= 9.2233720368547758e18) return std::numeric_limits<std::int64_t>::max();
  if (v <= -9.2233720368547758e18) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(v);
}

LargeNumber LargeNumber::Truncate() const {
  if (coefficient == 0) return *this;
  // Beyond 1000^6 every float is a whole number already.
  if (magnitude >= 6) return *this;
  if (magnitude < -8) return LargeNumber();
  return Normalised(WholePart(ToDouble()), 0, false);
}

std::string LargeNumber::ToString() const {
  double v = ToDouble();
  if (std::isfinite(v)) return eng::FormatNumber(v, "G");
  // Reached when the double overflows: (1.5, 103) gives "1.5e309". The long long factor keeps 3 *
  // magnitude from overflowing.
  return eng::FormatNumber(coefficient, "G") + "e" + std::to_string(3LL * magnitude);
}

LargeNumber LargeNumber::operator-() const {
  LargeNumber r = *this;
  // Zero is skipped so that no negative zero arises.
  if (r.coefficient != 0) r.coefficient = -r.coefficient;
  return r;
}

LargeNumber operator+(const LargeNumber& a, const LargeNumber& b) {
  // A zero must not take part in the alignment: its magnitude 0 would win over (5, -9), whose
  // shift of -9 would then drop the 5.
  if (a.coefficient == 0) return LargeNumber::Normalised(b.coefficient, b.magnitude, false);
  if (b.coefficient == 0) return LargeNumber::Normalised(a.coefficient, a.magnitude, false);
  std::int64_t m = std::max(a.magnitude, b.magnitude);
  // (1, 1) + (500, 0) is 1 + 0.5 at magnitude 1, thus 1500.
  return LargeNumber::Normalised(CoefficientAt(a, m) + CoefficientAt(b, m), m, false);
}

LargeNumber operator-(const LargeNumber& a, const LargeNumber& b) { return a + (-b); }

LargeNumber operator*(const LargeNumber& a, const LargeNumber& b) {
  return LargeNumber::Normalised(a.coefficient * b.coefficient, static_cast<std::int64_t>(a.magnitude) + b.magnitude,
                                 false);
}

LargeNumber operator/(const LargeNumber& a, const LargeNumber& b) {
  if (b.coefficient == 0) return LargeNumber();
  return LargeNumber::Normalised(a.coefficient / b.coefficient, static_cast<std::int64_t>(a.magnitude) - b.magnitude,
                                 false);
}

LargeNumber operator*(const LargeNumber& a, double b) {
  return LargeNumber::Normalised(a.coefficient * b, a.magnitude, false);
}

LargeNumber operator/(const LargeNumber& a, double b) {
  if (b == 0) return LargeNumber();
  return LargeNumber::Normalised(a.coefficient / b, a.magnitude, false);
}

int LargeNumber::Compare(const LargeNumber& a, const LargeNumber& b) {
  if (a.coefficient == 0 && b.coefficient == 0) return 0;
  // A zero borrows the other amount's magnitude, so that even a very small amount still differs
  // from 0.
  std::int64_t m =
      std::max(a.coefficient != 0 ? a.magnitude : b.magnitude, b.coefficient != 0 ? b.magnitude : a.magnitude);
  double ca = CoefficientAt(a, m), cb = CoefficientAt(b, m);
  double scale = std::max(std::fabs(ca), std::fabs(cb));
  // The tolerance grows with the larger coefficient: 999.9999999999999 and 1000 align to about 1
  // at magnitude 1 and compare equal.
  if (std::fabs(ca - cb) <= kRelativeTolerance * scale) return 0;
  return ca < cb ? -1 : 1;
}

void to_json(nlohmann::json& j, const LargeNumber& value) {
  j = nlohmann::json{{"coefficient", value.coefficient}, {"magnitude", value.magnitude}};
}

void from_json(const nlohmann::json& j, LargeNumber& value) {
  if (!j.is_object()) throw std::invalid_argument("a large number must be an object with coefficient and magnitude");
  double c = j.value("coefficient", 0.0);
  int m = j.value("magnitude", 0);
  // Stored amounts are kept as they were written; only undefined ones become 0.
  if (!std::isfinite(c) || c == 0) {
    value = LargeNumber();
    return;
  }
  value.coefficient = c;
  value.magnitude = m;
}
