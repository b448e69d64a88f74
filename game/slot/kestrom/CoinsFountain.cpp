/*
 * Drives a particle emitter through a reference that may be empty: Awake keeps an assigned emitter
 * or adds one, and without one the other methods do nothing or answer false or 0.
 */
#include "game/slot/kestrom/CoinsFountain.h"

#include "engine/core/GameObject.h"

namespace Kestrom {

void CoinsFountain::Awake() {
  if (coins) return;
  eng::ParticleSystemSettings settings;
  settings.duration = 1;
  settings.loop = true;
  settings.startLifetime = 1.2;
  // With a 1.2 second lifetime, 40 coins a second keep about 48 in the air, under the cap of 80.
  settings.rateOverTime = 40;
  settings.maxParticles = 80;
  settings.playOnAwake = false;
  auto& system = GetGameObject().AddComponent<eng::ParticleSystem>(settings);
  system.SetRendererSortingOrder(40);
  coins = &system;
}

void CoinsFountain::Play() {
  if (eng::ParticleSystem* system = coins.TryGet()) system->Play();
}

void CoinsFountain::Stop() {
  if (eng::ParticleSystem* system = coins.TryGet()) system->Stop();
}

bool CoinsFountain::IsPlaying() const {
  const eng::ParticleSystem* system = coins.TryGet();
  return system && system->IsPlaying();
}

int CoinsFountain::CoinCount() const {
  const eng::ParticleSystem* system = coins.TryGet();
  return system ? system->ParticleCount() : 0;
}

}  // namespace Kestrom
