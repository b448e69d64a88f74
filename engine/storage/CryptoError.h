#pragma once
// Data that could not be decrypted or decoded (wrong password, damaged or truncated data,
// bad Base64), or a failure of the cryptographic library. Never carries a password.
#include "engine/storage/StorageError.h"

namespace eng {

class CryptoError : public StorageError {
 public:
  using StorageError::StorageError;
};

}  // namespace eng
