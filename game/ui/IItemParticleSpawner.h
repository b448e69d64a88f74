#pragma once
// The flight of a granted reward item to its counter on the HUD, for the popups of this layer
// (the reward popup flies each of its rows). The flying-icon service of the drops implements it;
// the composition root hands it to the popup layer (PopupManager::SetItemParticleSpawner).
#include "engine/core/Task.h"
#include "game/core/E_ItemType.h"

namespace eng {
class RectTransform;
}

class IItemParticleSpawner {
 public:
  virtual ~IItemParticleSpawner() = default;

  // Queues one flight of `count` icons of the item, from the element `from` (the centre of the
  // screen when null) to the item's HUD target. Completes when the request has had its turn in
  // the queue (its flight started and its pause passed), not when the icons arrive; fails when
  // the request failed.
  virtual eng::Task<void> SpawnItemParticle(E_ItemType itemType, int count, eng::RectTransform* from = nullptr) = 0;

 protected:
  IItemParticleSpawner() = default;
  IItemParticleSpawner(const IItemParticleSpawner&) = default;
  IItemParticleSpawner& operator=(const IItemParticleSpawner&) = default;
};
