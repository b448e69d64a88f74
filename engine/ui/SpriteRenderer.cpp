/*
 * Holds the sprite as the pointer its key resolved to, but the sorting layer as a name that is
 * looked up again on each ID query.
 */
#include "engine/ui/SpriteRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/SortingLayer.h"
#include "engine/ui/SpriteRegistry.h"

#include <cmath>
#include <stdexcept>

namespace eng {

void SpriteRenderer::SetSpriteKey(std::string_view key) {
  if (key.empty())
    throw std::invalid_argument("SpriteRenderer::SetSpriteKey: the sprite key for \"" + GetGameObject().Name() +
                                "\" is empty");
  // Resolved once: a sprite registered under the key later is not picked up until this is called
  // again.
  sprite_ = SpriteRegistry::Get().Get(key);
}

void SpriteRenderer::SetSortingLayerName(const std::string& name) {
  if (SortingLayer::NameToID(name) < 0) {
    Log::Warning("[SpriteRenderer] Sorting layer \"{}\" is not defined; \"{}\" uses \"Default\"", name,
                 GetGameObject().Name());
    sortingLayerName_ = "Default";
    return;
  }
  sortingLayerName_ = name;
}

int SpriteRenderer::SortingLayerID() const {
  const int id = SortingLayer::NameToID(sortingLayerName_);
  return id < 0 ? SortingLayer::kDefaultId : id;
}

Vector2 SpriteRenderer::WorldSize() const {
  if (!sprite_) return Vector2(0.f);
  const Vector3 scale = GetTransform().LossyScale();
  // Mirroring by a negative scale must not give a negative size: 200 x 100 pixels at 100 per unit
  // with scale (-2, 1) gives 4 x 1.
  return sprite_->WorldSize() * Vector2(std::fabs(scale.x), std::fabs(scale.y));
}

}  // namespace eng
