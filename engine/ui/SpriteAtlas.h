#pragma once
// A sprite atlas: a named sheet of sprites, looked up by exact sprite name.
#include "engine/ui/Sprite.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class SpriteAtlas {
 public:
  // Throws std::invalid_argument for an empty name or a null sprite.
  SpriteAtlas(std::string name, std::vector<SpritePtr> sprites);

  const std::string& Name() const { return name_; }
  int SpriteCount() const { return static_cast<int>(sprites_.size()); }
  // Sprites in the atlas's own order.
  const std::vector<SpritePtr>& Sprites() const { return sprites_; }
  // The sprite with exactly this name, or null.
  SpritePtr GetSprite(std::string_view name) const;

 private:
  std::string name_;
  std::vector<SpritePtr> sprites_;
};

using SpriteAtlasPtr = std::shared_ptr<const SpriteAtlas>;

}  // namespace eng
