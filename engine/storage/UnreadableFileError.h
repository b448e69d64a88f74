#pragma once
// A file whose content cannot be used: it does not decrypt with the configured password, does
// not parse, or is no regular file or larger than its reader takes (AtomicFile's bounded read). Distinct from a passing I/O failure so that the caller can decide to set the
// file aside (SaveFile::SetAside) and start afresh; the file itself is left as it is.
#include "engine/storage/StorageError.h"

#include <filesystem>
#include <string>

namespace eng {

class UnreadableFileError : public StorageError {
 public:
  UnreadableFileError(std::filesystem::path path, const std::string& message);

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace eng
