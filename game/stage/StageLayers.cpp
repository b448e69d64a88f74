#include "game/stage/StageLayers.h"

#include "engine/camera/Layers.h"
#include "engine/physics/Physics.h"
#include "game/drops/UIParticleManager.h"

void StageLayers::Register() {
  eng::Layers::Register(UIParticleManager::PARTICLE_LAYER);
  const int enemy = eng::Layers::Register(ENEMY);
  const int player = eng::Layers::Register(PLAYER);
  eng::Physics::IgnoreLayerCollision(player, enemy, false);
}
