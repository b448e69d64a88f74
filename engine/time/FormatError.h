#pragma once
// Raised when a text does not match a format, or a format text itself is malformed.
#include <stdexcept>
#include <string>

namespace eng {

class FormatError : public std::runtime_error {
 public:
  explicit FormatError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace eng
