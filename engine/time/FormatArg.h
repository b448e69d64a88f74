#pragma once
// One argument of a composite format: a number, truth value, character, text, DateTime or
// TimeSpan, formatted by the format specifier after the ':' of its format item.
#include "engine/time/DateTime.h"
#include "engine/time/NumberFormat.h"
#include "engine/time/TimeSpan.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace eng {

class FormatArg {
 public:
  template <FormattableInteger T>
  FormatArg(T value) noexcept  // NOLINT(google-explicit-constructor): built implicitly from arguments
      : value_(Integer{std::is_signed_v<T> ? static_cast<std::uint64_t>(static_cast<std::int64_t>(value))
                                           : static_cast<std::uint64_t>(value),
                       std::is_signed_v<T>, static_cast<int>(sizeof(T))}) {}
  FormatArg(double value) noexcept : value_(value) {}                                                 // NOLINT
  FormatArg(float value) noexcept : value_(value) {}                                                  // NOLINT
  FormatArg(bool value) noexcept : value_(value) {}                                                   // NOLINT
  FormatArg(char value) noexcept : value_(value) {}                                                   // NOLINT
  FormatArg(const char* value) noexcept : value_(std::string_view(value == nullptr ? "" : value)) {}  // NOLINT
  FormatArg(std::string_view value) noexcept : value_(value) {}                                       // NOLINT
  FormatArg(const std::string& value) noexcept : value_(std::string_view(value)) {}                   // NOLINT
  FormatArg(const DateTime& value) noexcept : value_(value) {}                                        // NOLINT
  FormatArg(const TimeSpan& value) noexcept : value_(value) {}                                        // NOLINT

  // Numbers, DateTime and TimeSpan use `spec` (empty: their general form); truth values
  // give "True" / "False", and texts and characters ignore it. Throws eng::FormatError.
  std::string Format(std::string_view spec) const;

 private:
  struct Integer {
    std::uint64_t bits;
    bool isSigned;
    int bytes;
  };
  std::variant<Integer, double, float, bool, char, std::string_view, DateTime, TimeSpan> value_;
};

}  // namespace eng
