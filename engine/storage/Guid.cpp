/*
 * Guid values are turned into lower-case hex text, two digits per byte in array order, and the
 * all-zero value is recognised as empty.
 */
#include "engine/storage/Guid.h"

#include <fmt/format.h>

#include <stdexcept>

namespace eng {

std::string Guid::ToString(char format) const {
  if (format != 'N' && format != 'D') {
    throw std::invalid_argument(fmt::format("unknown identifier format '{}': expected 'N' or 'D'", format));
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  text.reserve(36);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // Hyphens go before these bytes, giving 36 characters instead of 32.
    if (format == 'D' && (i == 4 || i == 6 || i == 8 || i == 10)) text += '-';
    text += kHex[bytes[i] >> 4];
    text += kHex[bytes[i] & 0x0F];
  }
  return text;
}

bool Guid::IsEmpty() const {
  for (std::uint8_t b : bytes) {
    if (b != 0) return false;
  }
  return true;
}

}  // namespace eng
