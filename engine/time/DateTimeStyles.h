#pragma once
// How a parsed date-time text becomes a DateTime: which zone a text without one is in, and
// whether the result is expressed in universal time.
//
// A text that carries a zone ('Z' or an offset, through the K, z, zz, zzz specifiers) is
// converted to local time (kind Local) unless AdjustToUniversal asks for universal time
// (kind Utc). A text without a zone gives an Unspecified value, unless AssumeLocal or
// AssumeUniversal name its zone. RoundtripKind keeps the kind written in the text:
// 'Z' gives Utc, an offset gives Local (converted to local time), no zone gives Unspecified.
#include <cstdint>

namespace eng {

enum class DateTimeStyles : std::uint32_t {
  None = 0,
  AdjustToUniversal = 1u << 0,
  AssumeLocal = 1u << 1,
  AssumeUniversal = 1u << 2,
  RoundtripKind = 1u << 3,
};

constexpr DateTimeStyles operator|(DateTimeStyles a, DateTimeStyles b) noexcept {
  return static_cast<DateTimeStyles>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}

constexpr bool HasStyle(DateTimeStyles styles, DateTimeStyles flag) noexcept {
  return (static_cast<std::uint32_t>(styles) & static_cast<std::uint32_t>(flag)) != 0;
}

}  // namespace eng
