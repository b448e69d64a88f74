#pragma once
// A text resource: the contents of a text file (UTF-8, without a leading byte-order mark).
#include <filesystem>
#include <string>

namespace eng {

struct TextAsset {
  std::string key;
  std::string text;
  std::filesystem::path path;  // the file it was read from; empty for a text registered in code
};

}  // namespace eng
