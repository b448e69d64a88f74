/*
 * Turns a list of sprites into shared, immutable entries with unique names, and finds one by
 * scanning them in list order.
 */
#include "engine/assets/SpriteAtlasAsset.h"

#include <fmt/format.h>

#include <stdexcept>
#include <unordered_set>

namespace eng {

SpriteAtlasAsset::SpriteAtlasAsset(std::string name, std::vector<SpriteAsset> sprites) : name_(std::move(name)) {
  std::unordered_set<std::string> seen;
  for (auto& s : sprites) {
    // Has to run before the move below, which takes the key out of s.
    if (!seen.insert(s.key).second)
      throw std::invalid_argument(fmt::format("Sprite atlas '{}' holds two sprites named '{}'", name_, s.key));
    sprites_.push_back(std::make_shared<const SpriteAsset>(std::move(s)));
  }
}

std::shared_ptr<const SpriteAsset> SpriteAtlasAsset::GetSprite(const std::string& name) const {
  for (const auto& s : sprites_)
    if (s->key == name) return s;
  return nullptr;
}

}  // namespace eng
