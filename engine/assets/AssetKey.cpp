/*
 * Checks names before they are joined to folders, looking at the characters alone and never at the
 * disk.
 */
#include "engine/assets/AssetKey.h"

#include "engine/assets/AssetError.h"

#include <fmt/format.h>

#include <cctype>
#include <string>

namespace eng {

void ValidateAssetKey(std::string_view key, std::string_view what) {
  auto fail = [&](std::string_view why) {
    throw InvalidAssetKey(std::string(key), fmt::format("Invalid {} '{}': {}", what, key, why));
  };
  if (key.empty()) fail("it is empty");
  if (key.front() == '/') fail("it is an absolute path; a key is a name");
  // Catches drive prefixes such as "C:x"; the cast is needed because isalpha is undefined for
  // negative char values.
  if (key.size() >= 2 && key[1] == ':' && std::isalpha(static_cast<unsigned char>(key[0])))
    fail("it is an absolute path; a key is a name");
  if (key.find('\\') != std::string_view::npos) fail("it contains a backslash");
  if (key.find('\0') != std::string_view::npos) fail("it contains a NUL character");
  size_t start = 0;
  while (true) {
    const size_t slash = key.find('/', start);
    const std::string_view segment = key.substr(start, slash == std::string_view::npos ? key.npos : slash - start);
    // For "a/" the start moves to the end of the key, so the last segment is empty and fails here.
    if (segment.empty()) fail("it has an empty path segment");
    if (segment == "..") fail("it has a '..' segment");
    if (segment == ".") fail("it has a '.' segment");
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
}

bool IsFileNameKey(std::string_view key) {
  // The length 3 keeps the NUL in the set. Unlike ValidateAssetKey, this refuses ".." inside a
  // name too, as in "a..b".
  return !key.empty() && key.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos &&
         key.find("..") == std::string_view::npos;
}

}  // namespace eng
