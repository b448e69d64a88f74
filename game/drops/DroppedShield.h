#pragma once
// A shield pickup: grants shields up to the cap and the rest as dice (one die per shield), and
// flies the overflow dice (at most 40 icons) from the shield counter to the roll button.
#include "game/drops/BaseDroppable.h"

class DroppedShield : public BaseDroppable {
 public:
  ENG_CLONEABLE(DroppedShield)
  static constexpr int MAX_OVERFLOW_ICONS = 40;
  static constexpr const char* ITEM_SOUND = "sfx_item_get";

  void OnCollisionEnter(const eng::Collision& collision) override;

 protected:
  void OnCollected() override;
  void PlayCollectEffect(const eng::Vector3& position) override;

 private:
  void SpawnOverflowDiceParticle(int diceCount);
};
