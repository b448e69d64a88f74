#pragma once
// A sound by key: its length in seconds and the file it is played from.
#include <filesystem>
#include <string>

namespace eng {

struct AudioClipAsset {
  std::string key;
  double length = 0;           // seconds
  std::filesystem::path path;  // absolute once registered; may be empty headless
};

}  // namespace eng
