#pragma once
// What the player-data service and the item resolution ask of the layers above core: the dice
// and shield caps and the coin value of a multiplier (balancing), starting a booster, the star
// track's stage-clear bonus and whether the card collection is open. Implemented over the
// balancing formulas, the boosters and the star track and connected by the composition root
// (CoreLinks::rules); while none is connected the caps are the defaults (30 dice, 1 die a
// recharge, 3 shields), a multiplier is worth its own amount in coins (a warning), a
// booster item starts nothing (a warning), the bonus is 0 and the collection counts as open.
#include "game/core/E_BoostType.h"
#include "game/core/LargeNumber.h"

class IPlayerRules {
 public:
  virtual ~IPlayerRules() = default;
  virtual int MaxDiceCount() = 0;
  // Dice regained for every whole 10 minutes of regeneration.
  virtual int RechargeDiceCount() = 0;
  virtual int MaxShieldCount() = 0;
  // multiplier x the current stage's coin unit.
  virtual LargeNumber CoinAmountFromMultiplier(const LargeNumber& multiplier) = 0;
  // Starts or extends the booster for the minutes (it saves and raises the activation).
  virtual void ActivateBooster(E_BoostType boostType, int durationMinutes) = 0;
  // The bonus the reached star rewards add to a stage-clear coin multiplier.
  virtual int StageClearRewardBonus() = 0;
  // The player's star count opens the card collection (card packs are not turned into dice).
  virtual bool IsCollectionUnlocked() = 0;
};
