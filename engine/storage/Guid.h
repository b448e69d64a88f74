#pragma once
// A random 128-bit identifier (RFC 4122 version 4 layout: 122 random bits).
#include <array>
#include <cstdint>
#include <string>

namespace eng {

struct Guid {
  std::array<std::uint8_t, 16> bytes{};

  // 'N': 32 lower-case hex digits; 'D': 8-4-4-4-12 with hyphens. Another format letter throws
  // std::invalid_argument naming it.
  std::string ToString(char format = 'D') const;

  bool IsEmpty() const;
  friend bool operator==(const Guid&, const Guid&) = default;
};

}  // namespace eng
