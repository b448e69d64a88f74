#pragma once
// A jackpot's coin fountain: a burst of coins (a looping particle emitter on the object) that
// plays while the jackpot's win is shown. Play starts it; Stop ends the emission and lets the
// coins in the air finish.
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Kestrom {

class CoinsFountain : public eng::Component {
 public:
  ENG_CLONEABLE(CoinsFountain)
  CoinsFountain() = default;
  CoinsFountain(const CoinsFountain& other) : eng::Component(other), coins(other.coins) {}
  void RemapReferences(const eng::ObjectRemap& remap) override { remap.Remap(coins); }

  // The emitter; without one, Awake adds a stopped one to the object.
  eng::Ref<eng::ParticleSystem> coins;

  void Play();
  void Stop();
  bool IsPlaying() const;
  // Coins in the air now.
  int CoinCount() const;

 protected:
  void Awake() override;
};

}  // namespace Kestrom
