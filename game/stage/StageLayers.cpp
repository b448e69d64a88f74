#include "game/stage/StageLayers.h"

#include "engine/camera/Layers.h"
#include "engine/physics/Physics.h"
#include "game/drops/DropPrefabs.h"
#include "game/drops/UIParticleManager.h"

void StageLayers::Register() {
  eng::Layers::Register(UIParticleManager::PARTICLE_LAYER);
  const int enemy = eng::Layers::Register(ENEMY);
  const int player = eng::Layers::Register(PLAYER);
  eng::Physics::IgnoreLayerCollision(player, enemy, false);
  // A pickup lands only on the ground: one that came to rest on the drill or on another pickup
  // would never touch a block and be granted unseen by its drop timeout.
  const int pickup = eng::Layers::Register(DropPrefabs::PICKUP_LAYER);
  eng::Physics::IgnoreLayerCollision(pickup, pickup);
  eng::Physics::IgnoreLayerCollision(pickup, player);
}
