#pragma once
// Where an asset stored under a key lives: its kind and its source (a file, or the code that
// builds it).
#include <string>

namespace eng {

enum class AssetKind { Prefab, Sprite, SpriteAtlas, AudioClip, Text };

const char* AssetKindName(AssetKind kind);

struct AssetLocation {
  std::string key;
  AssetKind kind = AssetKind::Prefab;
  std::string internalId;  // a file path, or "code:" + key for assets registered in code
  friend bool operator==(const AssetLocation&, const AssetLocation&) = default;
};

}  // namespace eng
