#pragma once
// A stored record that cannot be read: names the member path ("StageRecord.Stage",
// "Inventory[Coin_A].coefficient") and what was wrong with it.
#include <stdexcept>
#include <string>

class RecordFormatError : public std::runtime_error {
 public:
  explicit RecordFormatError(const std::string& reason) : RecordFormatError("", reason) {}
  RecordFormatError(const std::string& path, const std::string& reason)
      : std::runtime_error(path.empty() ? reason : path + ": " + reason), path_(path), reason_(reason) {}

  const std::string& Path() const { return path_; }
  const std::string& Reason() const { return reason_; }

  // The same error one level further out: "StageRecord" + "Stage" -> "StageRecord.Stage",
  // "Inventory" + "[Coin_A]" -> "Inventory[Coin_A]".
  RecordFormatError Within(const std::string& outer) const {
    if (path_.empty()) return RecordFormatError(outer, reason_);
    return RecordFormatError(path_[0] == '[' ? outer + path_ : outer + "." + path_, reason_);
  }

 private:
  std::string path_;
  std::string reason_;
};
