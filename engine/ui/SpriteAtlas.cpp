/*
 * Holds a list of sprites and finds one by a linear scan for its name.
 */
#include "engine/ui/SpriteAtlas.h"

#include <stdexcept>

namespace eng {

SpriteAtlas::SpriteAtlas(std::string name, std::vector<SpritePtr> sprites)
    : name_(std::move(name)), sprites_(std::move(sprites)) {
  if (name_.empty()) throw std::invalid_argument("SpriteAtlas: the atlas name is empty");
  // GetSprite reads each sprite's name without a null test, so no null may get in here.
  for (size_t i = 0; i < sprites_.size(); ++i)
    if (!sprites_[i])
      throw std::invalid_argument("SpriteAtlas \"" + name_ + "\": sprite " + std::to_string(i) + " is null");
}

SpritePtr SpriteAtlas::GetSprite(std::string_view name) const {
  // With duplicate names the first in the list wins.
  for (const auto& s : sprites_)
    if (s->name == name) return s;
  return nullptr;
}

}  // namespace eng
