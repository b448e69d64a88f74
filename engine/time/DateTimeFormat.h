#pragma once
// Formatting and exact parsing of DateTime texts (invariant culture); DateTime's ToString
// and ParseExact are built on these. The format letters are listed in DateTime.h.
#include "engine/time/DateTime.h"

#include <optional>
#include <string>
#include <string_view>

namespace eng {

class DateTimeFormat {
 public:
  // Throws eng::FormatError naming the format when it is malformed.
  static std::string Format(const DateTime& value, std::string_view format);

  // The value, or nothing with `why` telling what did not match. A malformed format also
  // gives nothing. Throws std::invalid_argument for contradictory styles.
  static std::optional<DateTime> Parse(std::string_view text, std::string_view format, DateTimeStyles styles,
                                       std::string& why);

  // The pattern behind a one-letter standard format, or empty when `letter` names none.
  static std::string_view StandardPattern(char letter);

  // Offset of a value's wall time from universal time, in seconds: 0 for Utc; the local
  // zone's offset for Local and Unspecified.
  static std::int64_t OffsetSeconds(const DateTime& value);
};

}  // namespace eng
