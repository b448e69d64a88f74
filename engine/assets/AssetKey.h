#pragma once
// Asset keys, labels and resource names are names, never paths into the file system.
#include <string_view>

namespace eng {

// Throws InvalidAssetKey, saying what is wrong, for an empty key, an absolute path ("/x", "C:x"),
// a backslash, a NUL, an empty segment ("a//b", "a/") or a "." or ".." segment. Names may hold
// "/" between segments ("Texts/NameList").
void ValidateAssetKey(std::string_view key, std::string_view what = "asset key");

// True for a key that may stand as one file's name in a folder of its own (art by key): not
// empty, no '/', '\\', NUL and no "..".
bool IsFileNameKey(std::string_view key);

}  // namespace eng
