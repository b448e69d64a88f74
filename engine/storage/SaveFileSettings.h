#pragma once
// Where a save file lives and how it is kept.
#include <filesystem>
#include <string>

namespace eng {

struct SaveFileSettings {
  // File: every Save and DeleteKey writes the file at once.
  // Cache: Save, Load and DeleteKey act on the memory cache; only StoreCachedFile writes the file.
  enum class Location { File, Cache };

  std::filesystem::path path;
  Location location = Location::File;
  // Write the file encrypted (Crypto::Encrypt) with password.
  bool encrypt = false;
  // Also used to read files that are encrypted when encrypt is off.
  std::string password;
};

}  // namespace eng
