#pragma once
// Failures of the asset loader. Every message names the key (or label) it is about.
#include <stdexcept>
#include <string>

namespace eng {

class AssetError : public std::runtime_error {
 public:
  AssetError(std::string key, const std::string& message) : std::runtime_error(message), key_(std::move(key)) {}
  // The key, label or resource name the failure is about.
  const std::string& Key() const { return key_; }

 private:
  std::string key_;
};

// A key that is not a name: empty, an absolute path, a backslash or a ".." segment.
class InvalidAssetKey : public AssetError {
 public:
  using AssetError::AssetError;
};

// Nothing of the asked kind is stored under the key (or label, or resource name).
class AssetNotFound : public AssetError {
 public:
  using AssetError::AssetError;
};

// The asset exists but its load failed.
class AssetLoadFailed : public AssetError {
 public:
  using AssetError::AssetError;
};

}  // namespace eng
