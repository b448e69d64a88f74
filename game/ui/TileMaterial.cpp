/*
 * Looks properties up with find rather than the index operator, so reading an unset one adds no
 * entry.
 */
#include "game/ui/TileMaterial.h"

eng::Vector2 TileMaterial::GetTextureOffset(const std::string& property) const {
  auto it = offsets_.find(property);
  return it == offsets_.end() ? eng::Vector2(0.f) : it->second;
}

eng::Vector4 TileMaterial::GetVector(const std::string& property) const {
  auto it = vectors_.find(property);
  return it == vectors_.end() ? eng::Vector4(0.f) : it->second;
}
