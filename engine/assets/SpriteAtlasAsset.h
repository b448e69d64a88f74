#pragma once
// A sheet of sprites under one name; sprites are found by their exact name.
#include "engine/assets/SpriteAsset.h"

#include <memory>
#include <string>
#include <vector>

namespace eng {

class SpriteAtlasAsset {
 public:
  // Throws std::invalid_argument when two sprites share a name.
  SpriteAtlasAsset(std::string name, std::vector<SpriteAsset> sprites);

  const std::string& Name() const { return name_; }
  int SpriteCount() const { return static_cast<int>(sprites_.size()); }
  // In the atlas's own order.
  const std::vector<std::shared_ptr<const SpriteAsset>>& Sprites() const { return sprites_; }
  // The sprite with exactly this name, or null.
  std::shared_ptr<const SpriteAsset> GetSprite(const std::string& name) const;

 private:
  std::string name_;
  std::vector<std::shared_ptr<const SpriteAsset>> sprites_;
};

}  // namespace eng
