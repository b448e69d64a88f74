#pragma once
// Any failure of the storage layer: a file that cannot be read or written, a missing key,
// a value that cannot be stored. The message names the file or key concerned.
#include <stdexcept>

namespace eng {

class StorageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace eng
