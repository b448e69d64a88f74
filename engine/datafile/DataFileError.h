#pragma once
// A data file that cannot be used: missing from every resource folder, not deciphered with the
// configured key, or a sheet file that cannot be read. The message names the file and, for a
// sheet, the line and column; it never holds the key.
#include <stdexcept>

namespace eng {

class DataFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace eng
