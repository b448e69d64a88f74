#pragma once
// The physics layers of the stage: "Enemy" (the ground), "Player" (the drill) and
// "CurrencyParticle" (collected pickups, effects, 3D icons), named when the game starts, with the
// drill colliding with the ground, and the pickups' layer ("Pickup", see DropPrefabs) passing
// through the drill and through other pickups, so that every thrown pickup falls onto a block.
class StageLayers {
 public:
  static constexpr const char* ENEMY = "Enemy";
  static constexpr const char* PLAYER = "Player";

  // Names the layers in the running engine (again: no change) and lets Player hit Enemy.
  static void Register();
};
